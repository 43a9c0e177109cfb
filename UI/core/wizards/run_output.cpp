/*
 * One descriptor, opened in the constructor, carries the run: the test for a regular file, the
 * lock and the emptying happen on it in that order, so a run refused by the lock leaves the
 * contents as they were. checkFirstAppend reads back through the same descriptor, and
 * removeCancelled passes it along with path_, so that the removal can tell whether the path still
 * leads to that file. regular_, set once in the constructor, makes the check and the removal pass
 * over a device, though a cancel is still raised.
 */
#include "wizards/run_output.h"

#include <algorithm>

#include "failures/runtime_failure.h"
#include "filechooser/file_system_names.h"
#include "os/errors/system_error_text.h"
#include "os/files/file_status.h"
#include "os/files/output_file.h"
#include "wizards/run_progress.h"

namespace {

QString systemError() {
  return QString::fromLocal8Bit(engine::systemErrorText());
}

[[noreturn]] void notCreated(const QString& typed, const QString& why) {
  // Both texts go in with one arg call: a path such as "50%2.txt" is then not searched for
  // placeholders itself.
  throw RuntimeFailure(
      QStringLiteral("The output file %1 could not be created: %2").arg(typed, why));
}

// What to add to a cancelled run's description about its output file: "" where the file was left
// alone, as its path leads to another file by now.
QString removalNote(const QString& typed, const engine::RemovalOutcome& outcome) {
  switch (outcome.removal) {
    case engine::Removal::removed:
      return QStringLiteral("; the output file %1 was removed").arg(typed);
    case engine::Removal::failed:
      return QStringLiteral("; the output file %1 could not be removed: %2")
          .arg(typed, QString::fromLocal8Bit(outcome.why));
    case engine::Removal::replacedMeanwhile:
      return QStringLiteral("; the output file %1 was left: another file took its name meanwhile")
          .arg(typed);
    case engine::Removal::replacedAndSetAside:
      return QStringLiteral(
                 "; the output file %1 was left: another file took its name meanwhile and was "
                 "left as %2")
          .arg(typed, chooser::fromFsPath(outcome.setAside));
    case engine::Removal::notThere:
      break;
  }
  return {};
}

}  // namespace

RunOutput::RunOutput(const QString& typed, const QString& fileName)
    : typed_(typed), path_(chooser::toFsPath(fileName)) {
  bool pipeOrSocket = false;
  const int descriptor = engine::openOutputWithoutEmptying(path_, pipeOrSocket);
  // Tested before the descriptor, so that this reason is given and not a system error text.
  if (pipeOrSocket) notCreated(typed_, QStringLiteral("it is a pipe or a socket, not a file"));
  if (descriptor < 0) notCreated(typed_, systemError());
  // file_ closes the descriptor only once this open has succeeded, hence the close by hand on
  // failure. Any later throw leaves the closing, and with it the end of the lock, to file_'s
  // destructor.
  if (!file_.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered,
                  QFileDevice::AutoCloseHandle)) {
    engine::closeDescriptor(descriptor);
    notCreated(typed_, file_.errorString());
  }
  const std::optional<engine::FileStatus> status =
      engine::statusOfDescriptor(descriptor, engine::Times::skipped);
  if (!status) notCreated(typed_, systemError());
  // A device is written as it is, neither locked nor emptied.
  regular_ = status->regular();
  if (!regular_) return;
  if (!engine::lockAgainstOtherRuns(descriptor)) {
    throw RuntimeFailure(
        QStringLiteral("The output file %1 is being written by another run").arg(typed_));
  }
  if (!engine::emptyOpenFile(descriptor)) notCreated(typed_, systemError());
}

void RunOutput::checkFirstAppend() const {
  if (!regular_) return;
  // One token of the largest key has under 20,000 digits.
  const std::optional<std::string> held = engine::readOpenFileStart(file_.handle(), 32 * 1024);
  if (!held) return;  // the engine's checks stand alone
  // Counts the leading digits. "123+" has 3 digits and size 4, so it is one token; "12+34+" has 2
  // digits but size 6, so something else was appended and the run fails.
  const auto digits =
      std::find_if(held->cbegin(), held->cend(), [](char c) { return c < '0' || c > '9'; }) -
      held->cbegin();
  const auto size = static_cast<std::ptrdiff_t>(held->size());
  const bool oneToken = digits > 0 && digits + 1 == size && held->back() == '+';
  // Empty where a stand-in for the engine writes nothing.
  if (!oneToken && *held != "\r\n" && !held->empty()) {
    throw RuntimeFailure(
        QStringLiteral("The output file %1 was written to by another program as the run began")
            .arg(typed_));
  }
}

void RunOutput::removeCancelled(const RunCancelled& cancelled) {
  const QString left =
      regular_ ? removalNote(typed_, engine::removeOpenFile(path_, file_.handle())) : QString();
  // Raised as RunCancelled again, with the longer description, so that WizardFlow::step still
  // takes it for a cancel and not for an error.
  if (!left.isEmpty()) throw RunCancelled(cancelled.description() + left);
  throw cancelled;
}

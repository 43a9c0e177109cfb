#include "commands/file_commands.h"

#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "commands/engine_work.h"
#include "engine/engine_binding.h"
#include "failures/runtime_failure.h"
#include "terminal/standard_streams.h"
#include "terminal/stop_request.h"
#include "terminal/terminal_progress.h"
#include "wizards/decryption_run.h"
#include "wizards/encryption_run.h"
#include "wizards/wizard_paths.h"

namespace {

const QString standardOutputName = QStringLiteral("-");

// A run's progress on the terminal, and a stop request as the window's Cancel.
RunProgress terminalRunProgress(TerminalProgress& progress) {
  RunProgress run;
  run.report = [&progress](qint64 bytesRead, qint64 fileSize) {
    progress.report(static_cast<uint64_t>(bytesRead), static_cast<uint64_t>(fileSize));
  };
  run.cancelRequested = [] { return stopRequested(); };
  return run;
}

QString fileNameOf(const QString& path, const drives::DriveTable& table) {
  return QFileInfo(nativeFileName(path, table)).fileName();
}

void writeToStandardOutput(const QByteArray& bytes) {
  makeStandardOutputBinary();
  if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) !=
          static_cast<size_t>(bytes.size()) ||
      std::fflush(stdout) != 0) {
    throw RuntimeFailure(QStringLiteral("The standard output could not be written: %1")
                             .arg(QString::fromLocal8Bit(std::strerror(errno))));
  }
}

}  // namespace

void encryptCommand(CommandContext& context, const QStringList& arguments) {
  const EncryptionFiles files{arguments[0], arguments[1], arguments[2], arguments[3]};
  context.engine.resolve({"encryptmsg", "putenter"});
  context.engine.provides("releasefiles");
  TerminalProgress progress(
      context.showProgress,
      QStringLiteral("Encrypting %1").arg(fileNameOf(files.source, context.drives)),
      TerminalProgress::Figures::bytes);
  const RunProgress run = terminalRunProgress(progress);
  if (encryptFile(context.engine, context.drives, files, &run) == RunOutcome::engineFailure) {
    throw RuntimeFailure(
        engineFailure(QStringLiteral("Wrong file path"),
                      QStringLiteral("the engine could not encrypt %1 with %2 and %3 into %4")
                          .arg(files.source, files.eFile, files.nFile, files.output)));
  }
}

void decryptCommand(CommandContext& context, const QStringList& arguments) {
  const bool toStandardOutput = arguments[3] == standardOutputName;
  // To standard output, the run writes its output to the null device and hands the same bytes
  // over just before: the run's own checks and its one write at the end stay as they are.
  const DecryptionFiles files{arguments[0], arguments[1], arguments[2],
                              toStandardOutput ? QProcess::nullDevice() : arguments[3]};
  context.engine.resolve({"decryptmsg"});
  context.engine.provides("releasefiles");
  TerminalProgress progress(
      context.showProgress,
      QStringLiteral("Decrypting %1").arg(fileNameOf(files.source, context.drives)),
      TerminalProgress::Figures::bytes);
  const RunProgress run = terminalRunProgress(progress);
  const auto written = [toStandardOutput, &progress](const QByteArray& text) {
    if (!toStandardOutput) return;
    progress.erase();
    writeToStandardOutput(text);
  };
  if (decryptFile(context.engine, context.drives, files, written, &run) ==
      RunOutcome::engineFailure) {
    throw RuntimeFailure(
        engineFailure(QStringLiteral("Wrong file path"),
                      QStringLiteral("the engine could not decrypt %1 with %2 and %3")
                          .arg(files.source, files.dFile, files.nFile)));
  }
}

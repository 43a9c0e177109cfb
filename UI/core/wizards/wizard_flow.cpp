/*
 * Drives a wizard one step at a time: step() runs takeStep in the error trap, and a run-time
 * failure or a cancel becomes a box followed by a window reset. Steps 1 and 2 gather paths through
 * takeFile; step 3 puts the key paths into engine form, calls the derived wizard's run(), which
 * can use runLong, and reports the outcome. spellings_ links the two forms of a path: runStep3
 * fills it, ScreenFirst reads it by reference to reword texts, and step() clears it.
 */
#include "wizards/wizard_flow.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "engine/engine_binding.h"
#include "failures/error_trap.h"
#include "longwork/long_work_runner.h"
#include "outputs/output_folder.h"
#include "wizards/output_prompt.h"
#include "wizards/run_progress.h"
#include "wizards/wizard_paths.h"
#include "wizards/wizard_window.h"

void WizardFlow::ScreenFirst::showMessage(const QString& text, const QString& title,
                                          MessageIcon icon, const QString& informative) {
  QString shownText = text;
  QString cause = informative;
  // The longest first, so that a path that begins another is not taken for part of it.
  Spellings longestFirst = spellings_;
  // With "c:/a" and "c:/a/n" both listed, replacing the shorter first would turn "c:/a/n" into
  // "c:\a/n", which the longer entry no longer matches.
  std::sort(longestFirst.begin(), longestFirst.end(), [](const auto& one, const auto& other) {
    return one.first.size() > other.first.size();
  });
  for (const auto& [handed, spelled] : longestFirst) {
    shownText.replace(handed, spelled);
    cause.replace(handed, spelled);
  }
  parts_.window.showScreen();
  parts_.dialogs.showMessage(shownText, title, icon, cause);
}

QString WizardFlow::ScreenFirst::askText(const QString& prompt, const QString& title) {
  parts_.window.showScreen();
  return parts_.dialogs.askText(prompt, title);
}

// dialogs_ keeps references to this object's own parts_ and spellings_, so both must stay declared
// before it, and the flow cannot be copied.
WizardFlow::WizardFlow(const WizardParts& parts, NextSteps& next, WizardTexts texts)
    : parts_(parts), next_(next), texts_(std::move(texts)), dialogs_(parts_, spellings_) {}

void WizardFlow::step(short step) {
  // Cancel is no failure: the user asked for it, and is told under the wizard's own title.
  std::optional<QString> cancelled;
  const bool failed = trapFailure(dialogs_, texts_.errorTitle, MessageIcon::exclamation, [&] {
    // Caught inside the trap's function because RunCancelled is itself a RuntimeFailure: left to
    // the trap, a cancel would be shown as an error.
    try {
      takeStep(step);
    } catch (const RunCancelled& stop) {
      cancelled = stop.description();
    }
  });
  if (cancelled) dialogs_.showMessage(*cancelled, texts_.progressTitle, MessageIcon::information);
  // Only now, as the boxes above still look up the paths in it.
  spellings_.clear();
  if (failed || cancelled) parts_.window.reset();
  parts_.window.showScreen();
}

void WizardFlow::takeStep(short step) {
  switch (step) {
    case 0:
      paths_ = {};
      return;
    case 1:
      parts_.screen.decryptedTextShown = false;
      takeFile(paths_.srcfile, texts_.keyCaption, texts_.keyInstruction, nullptr,
               &NextSteps::step2);
      return;
    case 2:
      if (texts_.hidesTextAtEveryStep) parts_.screen.decryptedTextShown = false;
      takeFile(paths_.keyfile, QStringLiteral("Select file containing n"),
               QStringLiteral("Now select file containing n and click Next"), &NextSteps::step2,
               &NextSteps::step3);
      return;
    case 3:
      if (texts_.hidesTextAtEveryStep) parts_.screen.decryptedTextShown = false;
      runStep3();
      return;
    default:
      return;
  }
}

// The member pointers pick the buttons: step 2 passes step2 and step3, so the first goes off and
// the second on. An empty choice ends the step early, with caption and buttons as they were but
// `into` already empty.
void WizardFlow::takeFile(QString& into, const QString& caption, const QString& instruction,
                          bool NextSteps::*current, bool NextSteps::*leadsTo) {
  parts_.window.showScreen();
  into = parts_.window.chosenFile();
  if (into.isEmpty()) return;
  parts_.screen.caption = caption;
  dialogs_.showMessage(instruction, QStringLiteral("Instructions"), MessageIcon::information);
  if (current != nullptr) next_.*current = false;
  next_.*leadsTo = true;
  parts_.screen.goEnabled = false;
}

void WizardFlow::runStep3() {
  parts_.window.showScreen();
  paths_.nfile = parts_.window.chosenFile();
  if (paths_.nfile.isEmpty()) return;
  next_.step3 = false;
  const std::optional<QString> output = askOutput();
  if (!output) return;
  // Built before the two paths are overwritten below, while the user's spelling is still at hand.
  // The output goes to run() as typed; its engine form is listed here only for the wording of
  // boxes.
  spellings_ = {{enginePath(paths_.keyfile), paths_.keyfile},
                {enginePath(paths_.nfile), paths_.nfile},
                {enginePath(*output), *output}};
  paths_.keyfile = enginePath(paths_.keyfile);
  paths_.nfile = enginePath(paths_.nfile);
  const std::optional<RunOutcome> outcome = run(*output);
  // The program ended during the run: its window has gone, and a box would stand alone.
  if (!outcome) return;
  report(*outcome, *output);
}

std::optional<QString> WizardFlow::askOutput() {
  QString output = dialogs_.askText(outputPrompt, outputPromptTitle);
  // Under goesToTheRun an empty string is returned as a real answer, so callers must test for
  // nullopt and not for emptiness.
  if (output.isEmpty() && texts_.emptyOutput == EmptyOutput::endsTheStep) return std::nullopt;
  return output;
}

std::optional<RunOutcome> WizardFlow::runLong(std::initializer_list<const char*> entryPoints,
                                              const Work& work) {
  parts_.engine.resolve(entryPoints);
  // The answer is dropped: the call is made for the lookup, and an engine without this entry point
  // may still run.
  parts_.engine.provides("releasefiles");
  const drives::DriveTable table = parts_.driveTable;
  // Shows the file's name without its folders: "c:\docs\a.txt" gives "a.txt". The native form has
  // its backslashes turned into slashes, which QFileInfo splits at on every platform.
  const QString what =
      texts_.doing.arg(QFileInfo(nativeFileName(paths_.srcfile, table)).fileName());
  parts_.window.showScreen();
  std::optional<RunOutcome> outcome;
  const bool finished = parts_.runner.run(
      {texts_.progressTitle, what, ProgressShown::bytes, Stopping::cancellable},
      [&](ProgressSink& sink) {
        // Lives only as long as this call, and its functions hold the sink by reference, so `work`
        // must not keep the pointer after it returns.
        RunProgress progress;
        progress.report = [&sink](qint64 bytesRead, qint64 fileSize) {
          sink.reportBytes(static_cast<uint64_t>(bytesRead), static_cast<uint64_t>(fileSize));
        };
        progress.cancelRequested = [&sink] { return sink.cancelRequested(); };
        outcome = work(table, &progress);
      });
  // An unfinished run has no outcome for the caller, even if `work` had already stored one.
  if (!finished) return std::nullopt;
  return outcome;
}

void WizardFlow::showDecryptedOutput(const QByteArray& written) {
  // The bytes are captured by reference, which relies on onCallerThread returning only after the
  // function has run. Text and flag are set before showScreen, so that it shows both.
  parts_.runner.onCallerThread([&] {
    parts_.screen.decryptedOutput = written;
    parts_.screen.decryptedTextShown = true;
    parts_.window.showScreen();
  });
}

void WizardFlow::report(RunOutcome outcome, const QString& output) {
  // The engine's failure result arrives as a value, not an exception, so step() does not reset the
  // window: the wizard keeps its paths. Only a completed run goes home.
  if (outcome == RunOutcome::engineFailure) {
    dialogs_.showMessage(QStringLiteral("Wrong file path"), texts_.engineFailureTitle,
                         MessageIcon::information, parts_.engine.failureDescription());
    return;
  }
  dialogs_.showMessage(texts_.successText, texts_.successTitle, MessageIcon::information,
                       relativeOutputNote(output, parts_.driveTable));
  parts_.window.home();
}

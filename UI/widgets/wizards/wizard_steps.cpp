#include "wizards/wizard_steps.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>

#include "dialogs/dialogs.h"
#include "display/decrypted_text_view.h"
#include "engine/engine_binding.h"
#include "failures/error_trap.h"
#include "filechooser/file_chooser.h"
#include "longwork/long_work.h"
#include "wizards/wizard_paths.h"

void WizardSteps::trapped(const QString& title, const std::function<void()>& step) {
  if (trapFailure(context_.dialogs, title, MessageIcon::exclamation, step)) context_.reset();
}

bool WizardSteps::takeFile(QString& into, const QString& caption, const QString& instruction,
                           QPushButton* current, QPushButton* next) {
  into = context_.chooser.chosenFile();
  if (into.isEmpty()) return false;
  context_.frameselfile->setTitle(caption);
  context_.dialogs.showMessage(instruction, QStringLiteral("Instructions"),
                               MessageIcon::information);
  if (current != nullptr) current->hide();
  next->show();
  context_.cmdgo->setEnabled(false);
  return true;
}

std::optional<RunOutcome> WizardSteps::runLong(const QString& title, const QString& doing,
                                               const QString& source,
                                               std::initializer_list<const char*> entryPoints,
                                               const LongRun& run) {
  context_.engine.resolve(entryPoints);
  context_.engine.provides("releasefiles");
  const drives::DriveTable table = context_.driveTable;
  const QString what = doing.arg(QFileInfo(nativeFileName(source, table)).fileName());
  QWidget& window = *context_.frameselfile->window();
  const bool open = window.isVisible();
  // Input to the window is held back during the run, so only a close can hide it meanwhile.
  const auto closedMeanwhile = [&] { return open && !window.isVisible(); };
  std::optional<RunOutcome> outcome;
  try {
    outcome = runLongWork(window, {title, what, ProgressShown::bytes, Stopping::cancellable},
                          [&](ProgressSink& sink) {
                            RunProgress progress;
                            progress.report = [&sink](qint64 bytesRead, qint64 fileSize) {
                              sink.reportBytes(static_cast<uint64_t>(bytesRead),
                                               static_cast<uint64_t>(fileSize));
                            };
                            progress.cancelRequested = [&sink] { return sink.cancelRequested(); };
                            return run(table, &progress);
                          });
  } catch (...) {
    // A box after the window has gone would stand alone, and the program is ending.
    if (!closedMeanwhile()) throw;
  }
  if (closedMeanwhile()) return std::nullopt;
  return outcome;
}

void WizardSteps::reportRun(RunOutcome outcome, const QString& failureTitle,
                            const QString& successText, const QString& successTitle) {
  if (outcome == RunOutcome::engineFailure) {
    context_.dialogs.showMessage(QStringLiteral("Wrong file path"), failureTitle,
                                 MessageIcon::information);
    return;
  }
  context_.dialogs.showMessage(successText, successTitle, MessageIcon::information);
  context_.home();
}

void WizardSteps::hideDecryptedText() {
  context_.txtfile->hide();
  context_.framedecfile->hide();
}

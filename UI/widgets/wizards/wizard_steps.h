#pragma once
// What the two wizards share: the window's elements they drive, what they are given to use, and
// the moves that are the same in both.

#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

#include "drives/drive_table.h"
#include "wizards/run_outcome.h"
#include "wizards/run_progress.h"

class DecryptedTextView;
class Dialogs;
class EngineBinding;
class FileChooser;
class QGroupBox;
class QPushButton;

struct WizardContext {
  Dialogs& dialogs;
  EngineBinding& engine;
  const drives::DriveTable& driveTable;
  FileChooser& chooser;
  // The window's elements, owned by it.
  QGroupBox* frameselfile = nullptr;
  QPushButton* cmdgo = nullptr;
  DecryptedTextView* txtfile = nullptr;
  QGroupBox* framedecfile = nullptr;
  // The window's home state after a finished run (Form_Load), and Reset after a failure.
  std::function<void()> home;
  std::function<void()> reset;
};

// A wizard's two "Next >>" buttons.
struct NextButtons {
  QPushButton* step2 = nullptr;
  QPushButton* step3 = nullptr;
};

class WizardSteps {
 protected:
  explicit WizardSteps(const WizardContext& context) : context_(context) {}

  // Runs `step` in the error trap: a run-time failure is shown under `title` and Reset follows.
  void trapped(const QString& title, const std::function<void()>& step);

  // Takes the chooser's file into `into`; once there is one, the chooser's caption becomes
  // `caption`, `instruction` is shown, and `next` takes the place of `current` (none at the
  // first step) with Go disabled. False when no file was chosen.
  bool takeFile(QString& into, const QString& caption, const QString& instruction,
                QPushButton* current, QPushButton* next);

  // Step 3's run as long work of the window (longwork/): the window repaints and shows the busy
  // cursor while it runs; after a second the progress window says what is done, `doing` with the
  // name of `source` ("Encrypting notes.txt"), under `title`, with the bytes of `source` read,
  // and its Cancel ends the run with the run's failure. The engine's `entryPoints`, and
  // releasefiles where the engine has it, are resolved first, on the window's thread; `run` runs
  // on the worker with a copy of the drive table taken here, as the window's own may change
  // meanwhile. A failure of the run is raised here. nullopt when the window was closed during
  // the run: it has then gone, and the step ends with no box.
  using LongRun =
      std::function<RunOutcome(const drives::DriveTable& table, const RunProgress* progress)>;
  std::optional<RunOutcome> runLong(const QString& title, const QString& doing,
                                    const QString& source,
                                    std::initializer_list<const char*> entryPoints,
                                    const LongRun& run);

  // Reports a run's outcome under the wizard's titles; a completed run brings the window home.
  void reportRun(RunOutcome outcome, const QString& failureTitle, const QString& successText,
                 const QString& successTitle);

  // The decrypted-text frame hidden.
  void hideDecryptedText();

  WizardContext context_;
};

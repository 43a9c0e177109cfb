#pragma once
// A wizard's flow, the same for encryption and decryption: step 0 clears its paths, steps 1 and 2
// each take a file from the window's chooser and lead to the next step, and step 3 takes the n
// file, asks for the output path and runs through the runner of long work. What differs between
// the two wizards is their texts, their output rule and their run.

#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

#include "dialogs/dialogs.h"
#include "drives/drive_table.h"
#include "wizards/path_variables.h"
#include "wizards/run_outcome.h"
#include "wizards/run_progress.h"
#include "wizards/wizard_screen.h"

class EngineBinding;
class LongWorkRunner;
class WizardWindow;

// What both wizards are given to use, owned by their window.
struct WizardParts {
  Dialogs& dialogs;
  EngineBinding& engine;
  LongWorkRunner& runner;
  // The window's drives, which may change between steps; a run works on a copy.
  const drives::DriveTable& driveTable;
  WizardWindow& window;
  WizardScreen& screen;
};

// What an empty answer at the output prompt does.
enum class EmptyOutput {
  goesToTheRun,  // the run cannot create an output that "" names: the error trap reports it
  endsTheStep    // the step ends quietly, with nothing opened or created
};

// The texts and rules that tell one wizard from the other.
struct WizardTexts {
  QString errorTitle;      // the error trap's title: "Encryption error"
  QString keyCaption;      // the caption after step 1: "Select file containing encryption key"
  QString keyInstruction;  // step 1's box: "Now select file containing encryption key and ..."
  // Encryption hides the decrypted text at each of steps 1 to 3, decryption at step 1 only.
  bool hidesTextAtEveryStep = false;
  EmptyOutput emptyOutput = EmptyOutput::endsTheStep;
  QString progressTitle;       // the progress window's title: "Encryption"
  QString doing;               // what the run does, with the source's name: "Encrypting %1"
  QString engineFailureTitle;  // the title of "Wrong file path": "Encrypt message"
  QString successText;         // "File successfully encrypted"
  QString successTitle;        // "Encryption complete"
};

class WizardFlow {
 public:
  virtual ~WizardFlow() = default;
  WizardFlow(const WizardFlow&) = delete;
  WizardFlow& operator=(const WizardFlow&) = delete;

  // Step 0 forgets the choices; steps 1 to 3 take the next choice; any other step does nothing.
  // The whole step runs in the error trap: a run-time failure is shown under the wizard's error
  // title and Reset follows.
  void step(short step);

  // The wizard's "Next >>" buttons on show.
  const NextSteps& next() const { return next_; }
  // Its paths so far; the key file and the n file in engine form once step 3 has its output.
  const WizardPaths& paths() const { return paths_; }

 protected:
  // `next` is the wizard's own pair of "Next >>" buttons on the screen of `parts`.
  WizardFlow(const WizardParts& parts, NextSteps& next, WizardTexts texts);

  // Step 3's run over the wizard's paths, the key file and the n file in engine form, to `output`
  // as typed. nullopt when the program ended during the run.
  virtual std::optional<RunOutcome> run(const QString& output) = 0;

  // A run as long work: the engine's `entryPoints`, and releasefiles where the engine has it, are
  // resolved first, on this thread; `work` runs through the runner with a copy of the drive table
  // taken here, as the window's own may change meanwhile, and hears the runner's Cancel through
  // its progress. The progress display says `doing` with the name of the source. A failure of
  // the run is raised here; nullopt when the program ended during the run.
  using Work =
      std::function<RunOutcome(const drives::DriveTable& table, const RunProgress* progress)>;
  std::optional<RunOutcome> runLong(std::initializer_list<const char*> entryPoints,
                                    const Work& work);

  const WizardParts& parts() const { return parts_; }
  // The decrypted text's display, set from the run's thread through the runner.
  void showDecryptedOutput(const QByteArray& written);

 private:
  // The paths of step 3's run as the engine was handed them and as the user chose or typed them.
  using Spellings = QList<std::pair<QString, QString>>;

  // Boxes and prompts of the flow, each after the window has shown the screen as it is; a box
  // names the run's files as the user chose or typed them, not in the engine's form.
  class ScreenFirst : public Dialogs {
   public:
    ScreenFirst(const WizardParts& parts, const Spellings& spellings)
        : parts_(parts), spellings_(spellings) {}
    using Dialogs::showMessage;
    void showMessage(const QString& text, const QString& title, MessageIcon icon,
                     const QString& informative) override;
    QString askText(const QString& prompt, const QString& title) override;

   private:
    const WizardParts& parts_;
    const Spellings& spellings_;
  };

  void takeStep(short step);
  // Takes the chooser's file into `into`; once there is one, the chooser's caption becomes
  // `caption`, `instruction` is shown, and the "Next >>" button of step `leadsTo` takes the place
  // of `current` (none at the first step) with Go disabled.
  void takeFile(QString& into, const QString& caption, const QString& instruction,
                bool NextSteps::*current, bool NextSteps::*leadsTo);
  void runStep3();
  // The output path typed at the prompt, or nullopt when the step ends there.
  std::optional<QString> askOutput();
  // The run's box; a completed run to a relative `output` says where it went.
  void report(RunOutcome outcome, const QString& output);

  WizardParts parts_;
  WizardPaths paths_;
  NextSteps& next_;
  WizardTexts texts_;
  Spellings spellings_;
  ScreenFirst dialogs_;
};

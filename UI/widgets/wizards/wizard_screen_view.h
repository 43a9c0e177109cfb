#pragma once
// The main window's side of the wizards' flows: the wizards' screen shown on the window's
// elements, the file chooser's choice, and the window's home state and Reset.

#include <QByteArray>
#include <functional>

#include "wizards/wizard_screen.h"
#include "wizards/wizard_window.h"

class DecryptedTextView;
class FileChooser;
class QGroupBox;
class QPushButton;

class WizardScreenView : public WizardWindow {
 public:
  // The window's elements that show the screen, owned by it.
  struct Elements {
    QGroupBox* frameselfile = nullptr;
    QPushButton* cmdgo = nullptr;
    DecryptedTextView* txtfile = nullptr;
    QGroupBox* framedecfile = nullptr;
    QPushButton* cmdencstep2 = nullptr;
    QPushButton* cmdencstep3 = nullptr;
    QPushButton* cmddecstep2 = nullptr;
    QPushButton* cmddecstep3 = nullptr;
  };

  // `home` and `reset` are the window's Form_Load and Reset.
  WizardScreenView(const Elements& elements, const WizardScreen& screen, FileChooser& chooser,
                   std::function<void()> home, std::function<void()> reset);

  QString chosenFile() override;
  void showScreen() override;
  void home() override { home_(); }
  void reset() override { reset_(); }

 private:
  Elements elements_;
  const WizardScreen& screen_;
  FileChooser& chooser_;
  std::function<void()> home_;
  std::function<void()> reset_;
  // The decrypted output the display shows, so that it is handed over once.
  QByteArray shownOutput_;
};

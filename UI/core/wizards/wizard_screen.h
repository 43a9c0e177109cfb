#pragma once
// What the main window shows of the wizards: the "Next >>" buttons on show, whether Go can start a
// wizard, the file chooser's caption and the decrypted text. The wizards' flows change it and
// the window shows it, so a wizard's position is this state, not the visibility of widgets.

#include <QByteArray>
#include <QString>

// The file chooser's caption with no wizard under way.
inline const QString chooserHomeCaption = QStringLiteral("Select File to encrypt/decrypt");

// A wizard's two "Next >>" buttons, each on show or not: the step that each one leads to.
struct NextSteps {
  bool step2 = false;
  bool step3 = false;
};

struct WizardScreen {
  NextSteps encryption;
  NextSteps decryption;
  bool goEnabled = true;
  QString caption = chooserHomeCaption;
  bool decryptedTextShown = false;
  // What the last decryption wrote to its output file: the decrypted text and the final extra
  // CR LF, which the display leaves out. Shared with the output's bytes, not a copy; it stays when
  // the display is hidden, as the display keeps its text.
  QByteArray decryptedOutput;

  // The home state's part (Form_Load): no "Next >>" button, Go enabled, the home caption. The
  // decrypted text is left as it is.
  void home() {
    encryption = {};
    decryption = {};
    goEnabled = true;
    caption = chooserHomeCaption;
  }
};

#include "wizards/wizard_screen_view.h"

#include <QGroupBox>
#include <QPushButton>
#include <utility>

#include "display/decrypted_text_view.h"
#include "filechooser/file_chooser.h"

WizardScreenView::WizardScreenView(const Elements& elements, const WizardScreen& screen,
                                   FileChooser& chooser, std::function<void()> home,
                                   std::function<void()> reset)
    : elements_(elements),
      screen_(screen),
      chooser_(chooser),
      home_(std::move(home)),
      reset_(std::move(reset)) {}

QString WizardScreenView::chosenFile() {
  return chooser_.chosenFile();
}

void WizardScreenView::showScreen() {
  elements_.cmdencstep2->setVisible(screen_.encryption.step2);
  elements_.cmdencstep3->setVisible(screen_.encryption.step3);
  elements_.cmddecstep2->setVisible(screen_.decryption.step2);
  elements_.cmddecstep3->setVisible(screen_.decryption.step3);
  elements_.cmdgo->setEnabled(screen_.goEnabled);
  elements_.frameselfile->setTitle(screen_.caption);
  if (!screen_.decryptedOutput.isSharedWith(shownOutput_)) {
    shownOutput_ = screen_.decryptedOutput;
    // The output's final extra CR LF is no line of the text.
    elements_.txtfile->setText(shownOutput_, shownOutput_.size() - 2);
  }
  elements_.txtfile->setVisible(screen_.decryptedTextShown);
  elements_.framedecfile->setVisible(screen_.decryptedTextShown);
}

#pragma once
#include "dialogs/dialogs.h"

class QWidget;

// The real boxes and prompts: QMessageBox and QInputDialog, owned by the main window.
class QtDialogs : public Dialogs {
 public:
  void setOwner(QWidget* owner) { owner_ = owner; }
  using Dialogs::showMessage;
  void showMessage(const QString& text, const QString& title, MessageIcon icon,
                   const QString& informative) override;
  QString askText(const QString& prompt, const QString& title) override;

 private:
  QWidget* owner_ = nullptr;
};

#pragma once
// The Help window: the steps of encryption and decryption and the layout of the p,q file, read
// only. Modal and owned by the main window, which creates it at its first showing and keeps it;
// every showing loads it afresh.

#include <QDialog>

class DesignLayout;
class QPlainTextEdit;
class QPushButton;

class frmhelp : public QDialog {
  Q_OBJECT

 public:
  explicit frmhelp(QWidget* owner);

  // Controls, in tab order.
  QPushButton* cmdok = nullptr;
  QPlainTextEdit* txthelp = nullptr;

  // Runs before every showing: builds the help text into txthelp.
  void Form_Load();
  // "&Ok": unloads the window, as its title bar's close box does.
  void cmdok_Click();

  void setVisible(bool visible) override;

 private:
  DesignLayout* layout_ = nullptr;
};

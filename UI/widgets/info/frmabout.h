#pragma once
// The About window: the RSA picture beside the program's details. Modal and owned by the main
// window, which creates it at its first showing and keeps it; every showing loads it afresh, so
// what was typed into the details is gone next time.

#include <QDialog>

class DesignLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmabout : public QDialog {
  Q_OBJECT

 public:
  explicit frmabout(QWidget* owner);

  // Controls, in tab order.
  QPushButton* cmdok = nullptr;
  QLabel* picRSA = nullptr;
  QPlainTextEdit* txtdetails = nullptr;

  // Runs before every showing: builds the details text into txtdetails.
  void Form_Load();
  // "&Ok": unloads the window, as its title bar's close box does.
  void cmdok_Click();

  void setVisible(bool visible) override;

 private:
  void showPicture();

  DesignLayout* layout_ = nullptr;
};

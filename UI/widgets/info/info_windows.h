#pragma once
// About > "About &RSA" and "&Help": each opens its window modally, owned by the main window, and
// returns once it has closed. The window is created at its first showing and kept.

class QWidget;
class frmabout;
class frmhelp;

class InfoWindows {
 public:
  explicit InfoWindows(QWidget& owner) : owner_(owner) {}

  void showAbout();
  void showHelp();

 private:
  QWidget& owner_;
  // Children of the owner, which deletes them.
  frmabout* about_ = nullptr;
  frmhelp* help_ = nullptr;
};

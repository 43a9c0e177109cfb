#pragma once
// The main window: file chooser, choice of operation, the wizards' "Next >>" buttons, the display
// of decrypted text, Reset and Exit, and the menus. It owns the elements and the concerns; each
// handler hands the work to its concern: the file chooser (filechooser/), the wizards' flows
// of the core, whose screen the window shows (wizards/), the key tools of the core (keytools/) and
// the information windows (info/).

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>

#include "drives/drive_table.h"
#include "wizards/path_variables.h"
#include "wizards/wizard_screen.h"

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;
class DecryptedTextView;
class DriveList;
class DriveTableSource;
class FolderList;
class FileList;
class Dialogs;
class EngineBinding;
class DecryptionFlow;
class EncryptionFlow;
class FileChooser;
class InfoWindows;
class KeyTools;
class Twips;
class WindowWorkRunner;
class WizardScreenView;

class frmRSA : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and runs Form_Load, before it is first shown.
  frmRSA(Dialogs& dialogs, EngineBinding& engine, drives::DriveTable driveTable,
         QWidget* parent = nullptr);
  // The same on drives that follow `driveSource`, which must outlive the window.
  frmRSA(Dialogs& dialogs, EngineBinding& engine, DriveTableSource& driveSource,
         QWidget* parent = nullptr);
  ~frmRSA() override;

  // Each wizard's choices so far, which its flow keeps; only Reset clears them.
  const WizardPaths& encryptionPaths() const;
  const WizardPaths& decryptionPaths() const;
  // What the window shows of the wizards, as their flows have left it.
  const WizardScreen& wizardScreen() const { return screen_; }
  // The drives as the window sees them now; a copy, since the table follows the mounts.
  drives::DriveTable driveTable() const { return driveTable_; }

  // Main window (mainwindow/).
  void Form_Load();
  void cmdreset_Click();
  void cmdexit_Click();
  void mnufilereset_Click();
  void mnufileexit_Click();

  // File chooser (filechooser/).
  void drvlist_Change();
  void dirlist_Change();
  QString getfilename();

  // Wizards and the Go button (wizards/).
  void encstep(short step);
  void decstep(short step);
  void cmdgo_Click();
  void cmdencstep2_Click();
  void cmdencstep3_Click();
  void cmddecstep2_Click();
  void cmddecstep3_Click();
  void mnufileencrypt_Click();
  void mnufiledecrypt_Click();

  // Key tools (keytools/).
  void mnufilecalculaten_Click();
  void mnufilefinddfrome_Click();
  void mnufilegenerateprime_Click();

  // Information windows (info/).
  void mnuaboutaboutRSA_Click();
  void mnuabouthelp_Click();

 private:
  // The construction steps, in order.
  void buildElements(QWidget* client, const Twips& twips);
  void buildMenus();
  void buildConcerns();
  void connectElements();

  Dialogs& dialogs_;
  EngineBinding& engine_;
  drives::DriveTable driveTable_;
  WizardScreen screen_;

  // Elements, in tab order.
  DriveList* drvlist = nullptr;
  FolderList* dirlist = nullptr;
  FileList* filelist = nullptr;
  QGroupBox* frameselfile = nullptr;
  QGroupBox* frameencdec = nullptr;
  DecryptedTextView* txtfile = nullptr;
  std::array<QRadioButton*, 2> optencdec{};
  QPushButton* cmdgo = nullptr;
  QPushButton* cmddecstep2 = nullptr;
  QPushButton* cmddecstep3 = nullptr;
  QPushButton* cmdencstep2 = nullptr;
  QPushButton* cmdencstep3 = nullptr;
  QGroupBox* framedecfile = nullptr;
  QPushButton* cmdreset = nullptr;
  QPushButton* cmdexit = nullptr;
  QGroupBox* framemenu = nullptr;

  // Menus.
  QMenu* mnufile = nullptr;
  QAction* mnufileencrypt = nullptr;
  QAction* mnufiledecrypt = nullptr;
  QAction* mnufilefinddfrome = nullptr;
  QAction* mnufilegenerateprime = nullptr;
  QAction* mnufilecalculaten = nullptr;
  QAction* mnufilereset = nullptr;
  QAction* mnufileseparator = nullptr;
  QAction* mnufileexit = nullptr;
  QMenu* mnuabout = nullptr;
  QAction* mnuaboutaboutRSA = nullptr;
  QAction* mnuaboutseparator = nullptr;
  QAction* mnuabouthelp = nullptr;

  std::unique_ptr<FileChooser> chooser_;
  std::unique_ptr<WindowWorkRunner> runner_;
  std::unique_ptr<KeyTools> keyTools_;
  std::unique_ptr<WizardScreenView> screenView_;
  std::unique_ptr<EncryptionFlow> encryption_;
  std::unique_ptr<DecryptionFlow> decryption_;
  std::unique_ptr<InfoWindows> infoWindows_;
};

// The main window's construction: its elements and their layout, the menus, the concerns that
// the handlers hand their work to, and the connections.

#include "mainwindow/frmRSA.h"

#include <QAction>
#include <QGroupBox>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include "display/decrypted_text_view.h"
#include "filechooser/drive_list.h"
#include "filechooser/drive_table_source.h"
#include "filechooser/file_chooser.h"
#include "filechooser/file_list.h"
#include "filechooser/folder_list.h"
#include "info/info_windows.h"
#include "keyboard/keyboard_rules.h"
#include "keytools/key_tools.h"
#include "layout/twips.h"
#include "longwork/window_work_runner.h"
#include "wizards/decryption_flow.h"
#include "wizards/encryption_flow.h"
#include "wizards/wizard_screen_view.h"

namespace {

// The client area in twips.
constexpr int clientWidth = 7920;
constexpr int clientHeight = 6060;

}  // namespace

// Takes one reading of the source for the other constructor, which builds the whole window and
// runs Form_Load before the body here connects anything. A change signalled before that connection
// is not picked up until the next one.
frmRSA::frmRSA(Dialogs& dialogs, EngineBinding& engine, DriveTableSource& driveSource,
               QWidget* parent)
    : frmRSA(dialogs, engine, driveSource.read(), parent) {
  // With the window as context object, Qt drops this connection when the window is destroyed, so
  // the lambda cannot run on a dead window.
  connect(&driveSource, &DriveTableSource::changed, this, [this, &driveSource] {
    // The new table is stored before the drive list is told, so whatever the list triggers from
    // here on finds the current drives in driveTable_.
    driveTable_ = driveSource.read();
    drvlist->tableChanged();
  });
}

// Builds in a fixed order, as each step uses what the earlier ones made: the concerns take
// pointers to the elements, and the handlers reach the concerns through pointers that are null
// until buildConcerns has run.
frmRSA::frmRSA(Dialogs& dialogs, EngineBinding& engine, drives::DriveTable driveTable,
               QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), engine_(engine), driveTable_(std::move(driveTable)) {
  setObjectName(QStringLiteral("frmRSA"));
  setWindowTitle(QStringLiteral("RSA"));
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  setCentralWidget(client);
  // A twip is 1/1440 inch, so 7920 by 6060 twips is 5.5 by about 4.2 inches: 528 by 404 pixels at
  // 96 dpi.
  const Twips twips(screen());
  client->setFixedSize(twips.size(clientWidth, clientHeight));
  // Ties the window to its layout's size hint. The fixed size above covers only the client area;
  // the menu bar's height comes on top of it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // Nothing in the window follows its size: its minimum and maximum size are the same, and the
  // title bar offers no maximize button that could only do nothing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  buildElements(client, twips);
  buildMenus();
  buildConcerns();
  connectElements();

  // Needs chooser_ and screenView_, so it cannot move above buildConcerns. The lists are connected
  // by now, so a change they signal while the home state is set reaches its handler.
  Form_Load();
  drvlist->setFocus();
  applyWindowsKeyboardRules(*this);
}

// Defaulted here and not in the header, where the concerns are only forward declared: unique_ptr
// needs the complete types to delete them. The concerns go first, as members; the elements follow
// when the QWidget base deletes its children, so the concerns' element pointers stay valid until
// the end.
frmRSA::~frmRSA() = default;

// Makes every element a direct child of the client, which owns it; the members are plain pointers.
// Positions are therefore relative to the client even for what appears inside a frame: the file
// list spans 3000 to 4815 across, within the frame's 600 to 5055.
void frmRSA::buildElements(QWidget* client, const Twips& twips) {
  const auto place = [&](QWidget* element, const char* name, int left, int top, int width,
                         int height) {
    element->setObjectName(QString::fromLatin1(name));
    element->setGeometry(twips.rect(left, top, width, height));
  };
  // A frame is only a sibling drawn around other elements. Hiding or disabling it does not affect
  // what appears inside it.
  const auto frame = [&](const char* name, const char* caption, int left, int top, int width,
                         int height) {
    auto* box = new QGroupBox(QString::fromLatin1(caption), client);
    box->setFocusPolicy(Qt::NoFocus);
    place(box, name, left, top, width, height);
    return box;
  };
  const auto button = [&](const char* name, const char* caption, int left, int top, int width,
                          int height) {
    auto* command = new QPushButton(QString::fromLatin1(caption), client);
    command->setAutoDefault(false);
    command->setDefault(false);
    place(command, name, left, top, width, height);
    return command;
  };

  // Created in tab order, so that each one comes after the one before it in the focus chain.
  drvlist = new DriveList(driveTable_, client);
  place(drvlist, "drvlist", 840, 600, 2055, 315);
  drvlist->setAccessibleName(QStringLiteral("Drive"));
  drvlist->setAccessibleDescription(QStringLiteral("Drive of the file to choose"));
  dirlist = new FolderList(driveTable_, client);
  place(dirlist, "dirlist", 840, 1080, 2055, 1890);
  dirlist->setAccessibleName(QStringLiteral("Folders"));
  filelist = new FileList(driveTable_, client);
  place(filelist, "filelist", 3000, 600, 1815, 2430);
  filelist->setAccessibleName(QStringLiteral("Files"));
  frameselfile = frame("frameselfile", "Select File to encrypt/decrypt", 600, 240, 4455, 3015);
  frameencdec = frame("frameencdec", "Select operation", 5520, 240, 2055, 1335);
  txtfile = new DecryptedTextView(client);
  place(txtfile, "txtfile", 840, 3840, 6615, 1815);
  txtfile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtfile->setAccessibleName(QStringLiteral("Decrypted text"));
  // Hidden explicitly, as Qt otherwise shows a child together with its window. The frame around
  // it, framedecfile, needs the same.
  txtfile->hide();
  // The two radio buttons exclude each other because they share a parent; moving one into another
  // container would let both be checked. Index 0 is Encrypt and 1 is Decrypt.
  optencdec[0] = new QRadioButton(QStringLiteral("Encrypt"), client);
  place(optencdec[0], "optencdec(0)", 5640, 720, 1095, 195);
  optencdec[1] = new QRadioButton(QStringLiteral("Decrypt"), client);
  place(optencdec[1], "optencdec(1)", 5640, 1080, 1095, 315);
  cmdgo = button("cmdgo", "&Go", 6720, 840, 615, 375);
  // The four step buttons look alike, so the accessible description is what tells a screen
  // reader's user which step each one takes.
  cmddecstep2 = button("cmddecstep2", "&Next >>", 5520, 1800, 975, 375);
  cmddecstep2->setAccessibleDescription(QStringLiteral("Decryption: take the d file"));
  cmddecstep3 = button("cmddecstep3", "&Next >>", 5520, 1800, 975, 375);
  cmddecstep3->setAccessibleDescription(QStringLiteral("Decryption: take the n file"));
  cmdencstep2 = button("cmdencstep2", "&Next >>", 5520, 1800, 975, 375);
  cmdencstep2->setAccessibleDescription(QStringLiteral("Encryption: take the e file"));
  cmdencstep3 = button("cmdencstep3", "&Next >>", 5520, 1800, 975, 375);
  cmdencstep3->setAccessibleDescription(QStringLiteral("Encryption: take the n file"));
  framedecfile = frame("framedecfile", "Decrypted file", 600, 3480, 7095, 2415);
  framedecfile->hide();
  cmdreset = button("cmdreset", "&Reset", 5640, 2760, 855, 375);
  cmdexit = button("cmdexit", "E&xit", 6600, 2760, 855, 375);
  framemenu = frame("framemenu", "Menu", 5400, 2400, 2295, 855);

  // The four "Next >>" buttons share one rectangle; of the visible ones the highest is seen.
  for (QPushButton* next : {cmddecstep2, cmddecstep3, cmdencstep2, cmdencstep3}) next->raise();
  // Frames are drawn behind everything and own nothing.
  for (QGroupBox* box : {frameselfile, frameencdec, framedecfile, framemenu}) box->lower();

  // Links each element to the one before it; the first has none, so 13 elements give 12 links. A
  // new element that takes the focus needs its place in this list too.
  QWidget* previous = nullptr;
  // The list type is spelled out because the pointers are of different classes and a bare braced
  // list would have no common type to deduce.
  for (QWidget* element : std::initializer_list<QWidget*>{
           drvlist, dirlist, filelist, txtfile, optencdec[0], optencdec[1], cmdgo, cmddecstep2,
           cmddecstep3, cmdencstep2, cmdencstep3, cmdreset, cmdexit}) {
    if (previous != nullptr) setTabOrder(previous, element);
    previous = element;
  }
}

void frmRSA::buildMenus() {
  const auto item = [this](QMenu* menu, const char* name, const char* caption, Qt::Key key,
                           void (frmRSA::*handler)()) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    // Each key may be used once: Qt triggers neither of two enabled actions that share a shortcut
    // in the same window. Ctrl+R is About RSA, so Reset answers to Ctrl+T although its menu
    // mnemonic is R.
    action->setShortcut(QKeySequence(Qt::CTRL | key));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  mnufile = menuBar()->addMenu(QStringLiteral("&File"));
  mnufile->setObjectName(QStringLiteral("mnufile"));
  mnufileencrypt =
      item(mnufile, "mnufileencrypt", "&Encrypt", Qt::Key_E, &frmRSA::mnufileencrypt_Click);
  mnufiledecrypt =
      item(mnufile, "mnufiledecrypt", "&Decrypt", Qt::Key_D, &frmRSA::mnufiledecrypt_Click);
  mnufilefinddfrome = item(mnufile, "mnufilefinddfrome", "&Find d from e", Qt::Key_F,
                           &frmRSA::mnufilefinddfrome_Click);
  mnufilegenerateprime = item(mnufile, "mnufilegenerateprime", "Generate &prime", Qt::Key_P,
                              &frmRSA::mnufilegenerateprime_Click);
  mnufilecalculaten = item(mnufile, "mnufilecalculaten", "Calulate &n", Qt::Key_N,
                           &frmRSA::mnufilecalculaten_Click);
  mnufilereset = item(mnufile, "mnufilereset", "&Reset", Qt::Key_T, &frmRSA::mnufilereset_Click);
  mnufileseparator = mnufile->addSeparator();
  mnufileseparator->setObjectName(QStringLiteral("mnufileseparator"));
  mnufileexit = item(mnufile, "mnufileexit", "E&xit", Qt::Key_X, &frmRSA::mnufileexit_Click);
  mnuabout = menuBar()->addMenu(QStringLiteral("&About"));
  mnuabout->setObjectName(QStringLiteral("mnuabout"));
  mnuaboutaboutRSA =
      item(mnuabout, "mnuaboutaboutRSA", "About &RSA", Qt::Key_R, &frmRSA::mnuaboutaboutRSA_Click);
  mnuaboutseparator = mnuabout->addSeparator();
  mnuaboutseparator->setObjectName(QStringLiteral("mnuaboutseparator"));
  mnuabouthelp = item(mnuabout, "mnuabouthelp", "&Help", Qt::Key_H, &frmRSA::mnuabouthelp_Click);
}

// The order follows the references passed on: runner_ is dereferenced for the key tools and the
// flows, chooser_ for the screen view, and screenView_ for the flows.
void frmRSA::buildConcerns() {
  // The callback runs a full reset, which ends in encstep(0) and decstep(0). It must not be called
  // before both flows exist at the end of this method.
  chooser_ = std::make_unique<FileChooser>(FileChooser::Elements{drvlist, dirlist, filelist},
                                           dialogs_, [this] { cmdreset_Click(); });
  runner_ = std::make_unique<WindowWorkRunner>(*this);
  keyTools_ = std::make_unique<KeyTools>(dialogs_, engine_, *runner_, driveTable_);
  screenView_ = std::make_unique<WizardScreenView>(
      WizardScreenView::Elements{frameselfile, cmdgo, txtfile, framedecfile, cmdencstep2,
                                 cmdencstep3, cmddecstep2, cmddecstep3},
      screen_, *chooser_, [this] { Form_Load(); }, [this] { cmdreset_Click(); });
  // Both flows get the same runner, view and screen_, so what either one writes to screen_ is seen
  // by the other and by the view.
  const WizardParts parts{dialogs_, engine_, *runner_, driveTable_, *screenView_, screen_};
  encryption_ = std::make_unique<EncryptionFlow>(parts);
  decryption_ = std::make_unique<DecryptionFlow>(parts);
  infoWindows_ = std::make_unique<InfoWindows>(*this);
}

// Covers the buttons and lists; the menu items were connected as they were made. The radio buttons
// need no connection, as their state is read when Go is clicked.
void frmRSA::connectElements() {
  const auto onClick = [this](QPushButton* button, void (frmRSA::*handler)()) {
    connect(button, &QPushButton::clicked, this, handler);
  };
  onClick(cmdgo, &frmRSA::cmdgo_Click);
  onClick(cmddecstep2, &frmRSA::cmddecstep2_Click);
  onClick(cmddecstep3, &frmRSA::cmddecstep3_Click);
  onClick(cmdencstep2, &frmRSA::cmdencstep2_Click);
  onClick(cmdencstep3, &frmRSA::cmdencstep3_Click);
  onClick(cmdreset, &frmRSA::cmdreset_Click);
  onClick(cmdexit, &frmRSA::cmdexit_Click);
  // Direct connections: each list's handler runs inside the change that raised it.
  connect(drvlist, &DriveList::changed, this, &frmRSA::drvlist_Change, Qt::DirectConnection);
  connect(dirlist, &FolderList::changed, this, &frmRSA::dirlist_Change, Qt::DirectConnection);
}

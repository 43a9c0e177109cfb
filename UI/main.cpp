// The program: the main window, with the real dialogs, the engine next to the program or in the
// system's library folders, and the machine's drives, which follow its mounts. It ends when the
// window is closed.

#include <QApplication>

#include "dialogs/qt_dialogs.h"
#include "engine/engine_binding.h"
#include "filechooser/drive_table_source.h"
#include "mainwindow/frmRSA.h"
#include "os/libraries/shared_libraries.h"
#include "startup/command_line.h"
#include "startup/program_icon.h"

int main(int argc, char* argv[]) {
  engine::restrictLibrarySearch();
  answerCommandLine(argc, argv);
  QApplication application(argc, argv);
  // The application's icon: the desktop matches the windows to the menu entry by its name, and
  // window managers that do not read the entry show the icon itself, from the theme or the
  // program's own. No window but Help sets an icon of its own.
  QGuiApplication::setDesktopFileName(QStringLiteral(RSA_DESKTOP_ID));
  QApplication::setWindowIcon(programIcon(QStringLiteral(RSA_DESKTOP_ID)));
  QtDialogs dialogs;
  EngineBinding engine(QStringLiteral("encryptdecrypt"), QCoreApplication::applicationDirPath());
  const std::unique_ptr<DriveTableSource> drives = machineDriveSource();
  frmRSA window(dialogs, engine, *drives);
  dialogs.setOwner(&window);
  window.show();
  return QApplication::exec();
}

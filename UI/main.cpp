// The program: the main window, with the real dialogs, the engine next to the program and the
// machine's drives. It ends when the window is closed.

#include <QApplication>

#include "dialogs/qt_dialogs.h"
#include "drives/drive_table.h"
#include "engine/engine_binding.h"
#include "mainwindow/frmRSA.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QtDialogs dialogs;
  EngineBinding engine(QStringLiteral("encryptdecrypt"), QCoreApplication::applicationDirPath());
  frmRSA window(dialogs, engine, drives::DriveTable::system());
  dialogs.setOwner(&window);
  window.show();
  return QApplication::exec();
}

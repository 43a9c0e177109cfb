#include "support/chooser.h"

#include <QDir>
#include <QFileInfo>

#include "failures/runtime_failure.h"
#include "filechooser/file_list.h"
#include "filechooser/folder_list.h"
#include "mainwindow/frmRSA.h"

bool selectInChooser(frmRSA& window, const QString& nativeFilePath) {
  const QFileInfo file(nativeFilePath);
  // Drive "c:" is the root of the file system.
  const QString folder = QDir::cleanPath(file.absolutePath());
  QString shown = QStringLiteral("c:") + folder;
  shown.replace(u'/', u'\\');
  try {
    window.dirlist->setPath(shown);
  } catch (const RuntimeFailure&) {
    return false;
  }
  return window.filelist->selectFileName(file.fileName());
}

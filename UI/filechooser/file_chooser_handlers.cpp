// The file chooser's handlers: the folder list follows the drive list, the file list follows the
// folder list, and getfilename composes the selected file's full path.

#include <exception>

#include "dialogs/dialogs.h"
#include "failures/trap_failure.h"
#include "filechooser/drive_list.h"
#include "filechooser/file_list.h"
#include "filechooser/folder_list.h"
#include "mainwindow/frmRSA.h"

void frmRSA::drvlist_Change() {
  try {
    dirlist->setPath(drvlist->Drive());
  } catch (const std::exception&) {
    if (drvlist->Drive() == u"a:") {
      dialogs().showMessage(QStringLiteral("No formatted Disket on drive A:"), QString(),
                            MessageIcon::none);
    } else {
      dialogs().showMessage(QStringLiteral("No Disk was found on drive ") + drvlist->Drive(),
                            QString(), MessageIcon::none);
    }
    // Runs this handler once more, nested, which moves the lists to drive C.
    drvlist->setDrive(QStringLiteral("c:"));
  }
}

void frmRSA::dirlist_Change() {
  filelist->setPath(dirlist->Path());
}

QString frmRSA::getfilename() {
  QString path;
  const auto failure = trapFailure([&] {
    if (filelist->ListIndex() < 0) {
      dialogs().showMessage(QStringLiteral("No file was chosen"),
                            QStringLiteral("File not selected"), MessageIcon::information);
      return;
    }
    const QString folder = dirlist->Path();
    // A drive root ("c:\") already ends in "\".
    path =
        folder.size() >= 4 ? folder + u'\\' + filelist->FileName() : folder + filelist->FileName();
  });
  if (!failure) return path;
  dialogs().showMessage(*failure, QStringLiteral("Decryption error"), MessageIcon::exclamation);
  cmdreset_Click();
  return QString();
}

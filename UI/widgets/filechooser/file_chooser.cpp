/*
 * Keeps the drive, folder and file lists in step and builds the path of the chosen file. The drive
 * goes to the folder list, and the folder list's path to the file list. When the folder list
 * throws on a drive, a message is shown and the lists move to drive C.
 */
#include "filechooser/file_chooser.h"

#include <exception>

#include "dialogs/dialogs.h"
#include "failures/error_trap.h"
#include "filechooser/drive_list.h"
#include "filechooser/file_list.h"
#include "filechooser/folder_list.h"

FileChooser::FileChooser(const Elements& elements, Dialogs& dialogs, std::function<void()> reset)
    : elements_(elements), dialogs_(dialogs), reset_(std::move(reset)) {}

void FileChooser::showHome() {
  // Goes from drive to folder to files, as the file list takes its path from the folder list.
  elements_.drvlist->setDrive(QStringLiteral("c:"));
  elements_.dirlist->setPath(QStringLiteral("c:\\"));
  elements_.filelist->setPath(elements_.dirlist->Path());
}

void FileChooser::followDrive() {
  DriveList& drvlist = *elements_.drvlist;
  try {
    elements_.dirlist->setPath(drvlist.Drive());
  } catch (const std::exception&) {
    if (drvlist.Drive() == u"a:") {
      dialogs_.showMessage(QStringLiteral("No formatted Disket on drive A:"), QString(),
                           MessageIcon::none);
    } else {
      dialogs_.showMessage(QStringLiteral("No Disk was found on drive ") + drvlist.Drive(),
                           QString(), MessageIcon::none);
    }
    // Runs this handler once more, nested, which moves the lists to drive C.
    drvlist.setDrive(QStringLiteral("c:"));
  }
}

void FileChooser::followFolder() {
  elements_.filelist->setPath(elements_.dirlist->Path());
}

// Returns an empty path both when nothing is selected and when a step fails, but only a failure
// calls reset_: the early return just ends the lambda.
QString FileChooser::chosenFile() {
  QString path;
  const bool failed =
      trapFailure(dialogs_, QStringLiteral("Decryption error"), MessageIcon::exclamation, [&] {
        const FileList& filelist = *elements_.filelist;
        if (filelist.ListIndex() < 0) {
          dialogs_.showMessage(QStringLiteral("No file was chosen"),
                               QStringLiteral("File not selected"), MessageIcon::information);
          return;
        }
        const QString folder = elements_.dirlist->Path();
        // A drive root ("c:\") already ends in "\".
        path = folder.size() >= 4 ? folder + u'\\' + filelist.FileName()
                                  : folder + filelist.FileName();
      });
  if (!failed) return path;
  reset_();
  return QString();
}

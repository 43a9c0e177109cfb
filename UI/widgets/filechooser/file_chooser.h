#pragma once
// The file chooser: the folder list follows the drive list, the file list follows the folder
// list, and the selected file's full path is composed for the wizards.

#include <QString>
#include <functional>

class Dialogs;
class DriveList;
class FileList;
class FolderList;

class FileChooser {
 public:
  // The lists it drives, owned by the window.
  struct Elements {
    DriveList* drvlist = nullptr;
    FolderList* dirlist = nullptr;
    FileList* filelist = nullptr;
  };

  // `reset` asks the window for Reset after a failure while composing a path.
  FileChooser(const Elements& elements, Dialogs& dialogs, std::function<void()> reset);

  // Drive c: and its root, the file list following.
  void showHome();
  // The folder list moves to the chosen drive; a drive that cannot be read is reported and the
  // lists go back to drive c:.
  void followDrive();
  // The file list shows the folder list's folder.
  void followFolder();
  // The full path of the selected file; "" after telling the user that no file was chosen.
  QString chosenFile();

 private:
  Elements elements_;
  Dialogs& dialogs_;
  std::function<void()> reset_;
};

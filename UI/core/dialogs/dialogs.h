#pragma once
// Every message box and input prompt of the program goes through this interface, so that tests
// can script them.

#include <QString>

enum class MessageIcon { none, information, exclamation };

// The application title, shown by a box or prompt that names no title of its own.
inline const QString applicationTitle = QStringLiteral("RSA");

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A modal box with one OK button; an empty title shows the application title. `informative`,
  // where not empty, is shown under the text: why a fixed text came, in the engine's words or the
  // program's.
  virtual void showMessage(const QString& text, const QString& title, MessageIcon icon,
                           const QString& informative) = 0;
  void showMessage(const QString& text, const QString& title, MessageIcon icon) {
    showMessage(text, title, icon, QString());
  }
  // A modal one-line prompt with an empty field: the typed text, or "" when cancelled.
  virtual QString askText(const QString& prompt, const QString& title) = 0;
};

#pragma once
// The error trap of every command: runs the command and, when a run-time failure ends it, shows
// the failure's description under the command's title, and its cause, where it has one, under
// the description. Each caller decides what follows a
// failure (the wizards and the file chooser bring the window home with Reset).

#include <QString>
#include <exception>
#include <optional>

#include "dialogs/dialogs.h"
#include "failures/runtime_failure.h"

// True when `command` was ended by a run-time failure, which has then been shown.
template <typename Command>
bool trapFailure(Dialogs& dialogs, const QString& title, MessageIcon icon, Command&& command) {
  std::optional<QString> description;
  QString cause;
  try {
    command();
  } catch (const RuntimeFailure& failure) {
    description = failure.description();
    cause = failure.cause();
  } catch (const std::exception& failure) {
    description = QString::fromLocal8Bit(failure.what());
  }
  if (!description) return false;
  dialogs.showMessage(*description, title, icon, cause);
  return true;
}

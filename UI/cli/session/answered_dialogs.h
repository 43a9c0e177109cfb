#pragma once
// The dialogs of a flow run from the command line: each prompt is answered with the next of the
// command's arguments, in the order the flow asks, and each box is kept for the command to read
// its outcome from. The step's instructions are the window's alone and are dropped.

#include <QList>
#include <QStringList>

#include "dialogs/dialogs.h"

struct ShownBox {
  QString text;
  QString title;
  QString informative;  // "" for none
};

class AnsweredDialogs : public Dialogs {
 public:
  explicit AnsweredDialogs(QStringList answers) : answers_(std::move(answers)) {}

  using Dialogs::showMessage;
  void showMessage(const QString& text, const QString& title, MessageIcon icon,
                   const QString& informative) override;
  // The next answer; "" once there is none, as a Cancel gives.
  QString askText(const QString& prompt, const QString& title) override;

  // The boxes shown, in order, instructions left out.
  const QList<ShownBox>& boxes() const { return boxes_; }

 private:
  QStringList answers_;
  QList<ShownBox> boxes_;
};

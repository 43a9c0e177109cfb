/*
 * Answers a flow's prompts from a queue and records its boxes in order, since requireSuccess
 * judges the flow by the last one.
 */
#include "session/answered_dialogs.h"

void AnsweredDialogs::showMessage(const QString& text, const QString& title, MessageIcon,
                                  const QString& informative) {
  if (title == u"Instructions") return;
  boxes_.append({text, title, informative});
}

QString AnsweredDialogs::askText(const QString&, const QString&) {
  return answers_.isEmpty() ? QString() : answers_.takeFirst();
}

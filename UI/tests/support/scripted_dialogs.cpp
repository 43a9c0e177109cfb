#include "support/scripted_dialogs.h"

#include <QTest>

#include "support/invisible_characters.h"

namespace {

QString iconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::information:
      return QStringLiteral("information");
    case MessageIcon::exclamation:
      return QStringLiteral("exclamation");
    case MessageIcon::none:
      break;
  }
  return QStringLiteral("none");
}

// Fails the running test for each of `texts` that holds an invisible character.
void failOnInvisibleCharacters(const QString& what, std::initializer_list<const QString*> texts) {
  for (const QString* text : texts) {
    const QString found = invisibleCharacterOf(*text);
    if (found.isEmpty()) continue;
    QTest::qFail(
        qPrintable(
            QStringLiteral("%1 holds an invisible character (%2): %3").arg(what, found, *text)),
        __FILE__, __LINE__);
  }
}

}  // namespace

QString describe(const ShownMessage& message) {
  return message.text + QStringLiteral(" | ") + message.title + QStringLiteral(" | ") +
         iconName(message.icon);
}

QStringList shownMessages(const ScriptedDialogs& dialogs) {
  QStringList shown;
  for (const ShownMessage& message : dialogs.messages()) shown << describe(message);
  return shown;
}

QStringList takeMessages(ScriptedDialogs& dialogs) {
  QStringList shown = shownMessages(dialogs);
  dialogs.clear();
  return shown;
}

ScriptedDialogs::~ScriptedDialogs() {
  verifyAllAnswered();
}

void ScriptedDialogs::showMessage(const QString& text, const QString& title, MessageIcon icon,
                                  const QString& informative) {
  messages_.append({text, title, icon, informative});
  failOnInvisibleCharacters(QStringLiteral("a message box"), {&text, &title, &informative});
  if (messageLimit_ >= 0 && messages_.size() > messageLimit_) {
    QTest::qFail(
        qPrintable(QStringLiteral("unexpected message box: ") + describe(messages_.last())),
        __FILE__, __LINE__);
  }
}

QString ScriptedDialogs::askText(const QString& prompt, const QString& title) {
  prompts_.append({prompt, title});
  failOnInvisibleCharacters(QStringLiteral("a prompt"), {&prompt, &title});
  if (answers_.isEmpty()) {
    QTest::qFail(qPrintable(QStringLiteral("unexpected prompt: ") + prompt + " | " + title),
                 __FILE__, __LINE__);
    return QString();
  }
  return answers_.takeFirst();
}

void ScriptedDialogs::clear() {
  messages_.clear();
  prompts_.clear();
}

bool ScriptedDialogs::verifyAllAnswered() {
  if (answers_.isEmpty()) return true;
  const QString left = answers_.join(QStringLiteral("\", \""));
  answers_.clear();
  QTest::qFail(qPrintable(QStringLiteral("answers never asked for: \"") + left + "\""), __FILE__,
               __LINE__);
  return false;
}

#pragma once
// Dialogs for tests: records every box and answers every prompt from a script, in order. A box or
// prompt that the script did not expect, or an expected one that never came, fails the test.

#include <QList>
#include <QString>
#include <QStringList>

#include "dialogs/dialogs.h"

struct ShownMessage {
  QString text;
  QString title;  // as the program gave it: "" means the application title
  MessageIcon icon;
  QString informative;  // shown under the text; "" for none
};

struct AskedPrompt {
  QString prompt;
  QString title;
};

class ScriptedDialogs : public Dialogs {
 public:
  ScriptedDialogs() = default;
  ~ScriptedDialogs() override;

  // The answers of the prompts to come, in order.
  void answer(const QString& text) { answers_.append(text); }
  // Up to this many boxes may be shown; by default any number.
  void expectMessages(int count) { messageLimit_ = count; }

  using Dialogs::showMessage;
  void showMessage(const QString& text, const QString& title, MessageIcon icon,
                   const QString& informative) override;
  QString askText(const QString& prompt, const QString& title) override;

  const QList<ShownMessage>& messages() const { return messages_; }
  const QList<AskedPrompt>& prompts() const { return prompts_; }
  // Answers given but not yet asked for.
  int pendingAnswers() const { return static_cast<int>(answers_.size()); }
  // Forgets what was recorded; unanswered prompts stay a failure.
  void clear();

  // Fails the running test when an answer was never asked for; call at the end of each test.
  // The destructor checks it too.
  bool verifyAllAnswered();

 private:
  QList<QString> answers_;
  QList<ShownMessage> messages_;
  QList<AskedPrompt> prompts_;
  int messageLimit_ = -1;
};

// "text | title | icon" of a box, for readable comparisons in tests.
QString describe(const ShownMessage& message);

// Every box shown so far, described.
QStringList shownMessages(const ScriptedDialogs& dialogs);

// The same, then forgets what was recorded.
QStringList takeMessages(ScriptedDialogs& dialogs);

/*
 * Builds the fixed wording of the two windows, each as one string. Each function lists its lines,
 * and joinLines puts the separators between them, so the functions themselves hold no line breaks.
 */
#include "info/info_texts.h"

#include <QStringList>

namespace {

const QString authorEmail = QStringLiteral("orvast@example.com");

// Separators go only between entries: three entries give two CR LF pairs, and a list of one comes
// back unchanged.
QString joinLines(const QStringList& lines) {
  return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

QString aboutDetailsText() {
  return joinLines({
      QStringLiteral("Project:  RSA encryption/decryption supporting") +
          QStringLiteral(" big integer arithmetic"),
      QStringLiteral("Version: 1.0"),
      QStringLiteral("Creater: Orvast"),
      QStringLiteral("Advisor: Dr.Quennel"),
      QStringLiteral("Creation date: 23rd April 2002"),
  });
}

// Several lines are two pieces run together exactly as they stand: no blank is added between
// them, so "key" and "and" in the fourth line meet.
QString helpText() {
  // A comma starts a new line, while + carries the same line on, so swapping one for the other
  // changes the number of lines. An empty QString() entry gives the blank line between sections,
  // as it leaves two CR LF pairs in a row.
  return joinLines({
      QStringLiteral("Encryption steps:"),
      QStringLiteral("1. Select file to be encrypted."),
      QStringLiteral("2. Check radio button saying encryption and press Go") +
          QStringLiteral("(or select encrypt from File menu)"),
      QStringLiteral("3. Select file containing encryption key") + QStringLiteral("and press Next"),
      QStringLiteral("4. Select file containing n") + QStringLiteral("and press Next"),
      QStringLiteral("5. Give output file path where encrpted file is to be stored") +
          QStringLiteral("and press Ok"),
      QString(),
      QStringLiteral("Decryption steps:"),
      QStringLiteral("1. Follow steps similar to encryption selecting decryption radio button,") +
          QStringLiteral(" decryption key and file path to store decrypted file"),
      QString(),
      QStringLiteral("File containing P, Q: Store value of P followed by enter ") +
          QStringLiteral("and then write value of Q"),
      QStringLiteral("Preferably select small e to reduce encryption time"),
      QString(),
      QStringLiteral("Contact: Orvast: ") + authorEmail,
  });
}

#pragma once
// What the program says of itself: the usage, the whole help and each command's help. The manual
// page (packaging/rsa-cli.1.in) and the README say the same.

#include <QList>
#include <QString>
#include <QStringList>

struct CommandText {
  QString name;           // "encrypt"
  QStringList arguments;  // "TEXTFILE", "EFILE", ...
  QString options;        // "[--e E]", or empty
  QString summary;        // one line
  QString details;        // the command's help, lines of at most 79 characters
};

// Every command, in the order the help lists them.
const QList<CommandText>& commandTexts();
// The command called `name`, or nullptr.
const CommandText* commandText(const QString& name);

// "rsa-cli encrypt TEXTFILE EFILE NFILE CIPHERFILE".
QString synopsis(const CommandText& command);
// The usage: every command's synopsis, each on a line.
QString usageText();
// --help: what the program does, the usage, the commands, the options and the exit codes.
QString helpText();
// COMMAND --help.
QString commandHelpText(const CommandText& command);
// --version.
QString versionText();

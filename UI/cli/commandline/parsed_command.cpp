#include "commandline/parsed_command.h"

#include "commandline/command_texts.h"

namespace {

const QString eOption = QStringLiteral("--e");

}  // namespace

ParsedCommand parseCommandLine(const QStringList& arguments) {
  ParsedCommand parsed;
  bool help = false;
  bool version = false;
  QStringList words;
  for (qsizetype index = 0; index < arguments.size(); ++index) {
    const QString& argument = arguments[index];
    if (argument == u"--") {
      words += arguments.mid(index + 1);
      break;
    }
    if (argument == u"-h" || argument == u"--help") {
      help = true;
    } else if (argument == u"--version") {
      version = true;
    } else if (argument == u"-q" || argument == u"--quiet") {
      parsed.quiet = true;
    } else if (argument == eOption || argument.startsWith(eOption + u'=')) {
      if (argument == eOption && index + 1 == arguments.size()) {
        throw UsageError(QStringLiteral("--e needs a value"));
      }
      parsed.e = argument == eOption ? arguments[++index] : argument.mid(eOption.size() + 1);
    } else if (argument.startsWith(u'-') && argument != u"-") {
      // "-" alone is a path: decrypt's standard output.
      throw UsageError(QStringLiteral("unknown option %1").arg(argument));
    } else {
      words += argument;
    }
  }
  if (version) {
    parsed.answer = ParsedCommand::Answer::version;
    return parsed;
  }
  if (words.isEmpty()) {
    if (help) {
      parsed.answer = ParsedCommand::Answer::help;
      return parsed;
    }
    throw UsageError(QStringLiteral("no command given"));
  }
  parsed.command = words.takeFirst();
  const CommandText* command = commandText(parsed.command);
  if (command == nullptr) {
    throw UsageError(QStringLiteral("unknown command %1").arg(parsed.command));
  }
  if (help) {
    parsed.answer = ParsedCommand::Answer::commandHelp;
    return parsed;
  }
  if (words.size() != command->arguments.size()) {
    throw UsageError(QStringLiteral("%1 takes %2 arguments (%3), not %4")
                         .arg(parsed.command)
                         .arg(command->arguments.size())
                         .arg(command->arguments.join(u' '))
                         .arg(words.size()));
  }
  for (qsizetype index = 0; index < words.size(); ++index) {
    if (words[index].isEmpty()) {
      throw UsageError(
          QStringLiteral("%1 of %2 is empty").arg(command->arguments[index], parsed.command));
    }
  }
  if (parsed.e && command->options.isEmpty()) {
    throw UsageError(QStringLiteral("--e is an option of keys, not of %1").arg(parsed.command));
  }
  parsed.arguments = words;
  return parsed;
}

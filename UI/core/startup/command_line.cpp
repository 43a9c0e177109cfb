#include "startup/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The options that Qt's application objects and its X11 platform take from the command line in
// Qt 6: the program accepts them so that Qt can take them, and its help does not list them. Qt
// takes an option's value from the next argument ("-platform offscreen"); only the joined ones
// also after "=" ("-style=Fusion").
const QStringList windowSystemOptionsWithValue = {QStringLiteral("platform"),
                                                  QStringLiteral("platformpluginpath"),
                                                  QStringLiteral("platformtheme"),
                                                  QStringLiteral("plugin"),
                                                  QStringLiteral("qwindowgeometry"),
                                                  QStringLiteral("geometry"),
                                                  QStringLiteral("qwindowtitle"),
                                                  QStringLiteral("title"),
                                                  QStringLiteral("qwindowicon"),
                                                  QStringLiteral("icon"),
                                                  QStringLiteral("session"),
                                                  QStringLiteral("display"),
                                                  QStringLiteral("name"),
                                                  QStringLiteral("visual")};
const QStringList windowSystemOptionsWithJoinedValue = {
    QStringLiteral("style"), QStringLiteral("stylesheet"), QStringLiteral("qmljsdebugger")};
const QStringList windowSystemSwitches = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("qdevel"),
    QStringLiteral("qdebug"),  QStringLiteral("testability"), QStringLiteral("nograb"),
    QStringLiteral("dograb")};

void acceptWindowSystemOptions(QCommandLineParser& parser) {
  // Qt's options are words after one dash, or after two.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const auto accept = [&parser](const QStringList& names, const QString& valueName) {
    for (const QString& name : names) {
      QCommandLineOption option(name);
      option.setValueName(valueName);
      option.setFlags(QCommandLineOption::HiddenFromHelp);
      parser.addOption(option);
    }
  };
  accept(windowSystemOptionsWithValue, QStringLiteral("value"));
  accept(windowSystemOptionsWithJoinedValue, QStringLiteral("value"));
  accept(windowSystemSwitches, QString());
}

// The parser would take "-platform=offscreen" too, which Qt leaves untouched: the window would
// then start on the platform Qt chooses by itself. Refused as the unknown option it is to Qt.
void refuseValuesQtDoesNotTake(const QStringList& arguments) {
  for (qsizetype index = 1; index < arguments.size(); ++index) {
    const QString& argument = arguments[index];
    if (argument == u"--") return;
    if (!argument.startsWith(u'-')) continue;
    const QString word = argument.mid(argument.startsWith(u"--") ? 2 : 1);
    if (windowSystemOptionsWithValue.contains(word) ||
        windowSystemOptionsWithJoinedValue.contains(word)) {
      ++index;  // The value, whatever it looks like.
      continue;
    }
    const QString name = word.section(u'=', 0, 0);
    if (name != word && windowSystemOptionsWithValue.contains(name)) {
      std::fprintf(stderr, "rsa: Unknown option '%s': write -%s VALUE.\n", qPrintable(word),
                   qPrintable(name));
      std::exit(1);
    }
  }
}

void describeProgram(QCommandLineParser& parser) {
  QCoreApplication::setApplicationName(QStringLiteral("rsa"));
  QCoreApplication::setApplicationVersion(QStringLiteral(RSA_VERSION));
  parser.setApplicationDescription(
      QStringLiteral("Encrypts and decrypts text files with RSA, and prepares the keys: generates "
                     "primes, computes n from p and q and d from e. Every choice is made in the "
                     "window; key files and cipher files are plain text files that you choose "
                     "there."));
  parser.addHelpOption();
  parser.addVersionOption();
  acceptWindowSystemOptions(parser);
}

}  // namespace

void answerCommandLine(int argc, char* argv[]) {
  // The parser names the program in its usage line after the application's first argument. This
  // application object ends before the window system's one begins, and takes its own options
  // out of the list it is given: it gets a copy, so that the window system's one sees them all.
  std::vector<char*> arguments(argv, argv + argc);
  arguments.push_back(nullptr);
  int count = argc;
  QCoreApplication application(count, arguments.data());
  QCommandLineParser parser;
  describeProgram(parser);
  refuseValuesQtDoesNotTake(QCoreApplication::arguments());
  // Prints the usage or the version and ends the program; an unknown option ends it with the
  // parser's own message and exit code 1.
  parser.process(application);
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "rsa takes no arguments: %s\n\n",
                 qPrintable(parser.positionalArguments().join(u' ')));
    parser.showHelp(1);
  }
}

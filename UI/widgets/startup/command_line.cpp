#include "startup/command_line.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// The X11 platform plugin reads these itself when it starts, each value apart ("-display :0"), and
// Qt's application objects leave them: a look on another platform cannot tell them. The help does
// not list them.
const QStringList x11OptionsWithValue = {QStringLiteral("display"), QStringLiteral("name"),
                                         QStringLiteral("visual")};
const QStringList x11Switches = {QStringLiteral("nograb"), QStringLiteral("dograb")};

[[noreturn]] void refuse(const QString& message) {
  std::fprintf(stderr, "rsa: %s\n", qPrintable(message));
  std::exit(1);
}

// Restores an environment variable when the look at the arguments ends.
class EnvironmentRestorer {
 public:
  explicit EnvironmentRestorer(const char* name)
      : name_(name), was_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
  ~EnvironmentRestorer() {
    if (was_) {
      qputenv(name_, value_);
    } else {
      qunsetenv(name_);
    }
  }
  EnvironmentRestorer(const EnvironmentRestorer&) = delete;
  EnvironmentRestorer& operator=(const EnvironmentRestorer&) = delete;

 private:
  const char* name_;
  bool was_;
  QByteArray value_;
};

// The arguments that Qt's application objects leave, which are the program's to answer. Qt takes
// its options out of the list it is given, so a QApplication is made for that alone, on the
// offscreen platform, which needs no display; it sees a copy, and says nothing. Only the platform
// to start on is taken out before, as Qt takes it ("-platform NAME"), so that the look runs on
// offscreen whatever the window is to start on.
QStringList argumentsQtLeaves(int argc, char* argv[]) {
  std::vector<char*> look{argv[0]};
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "-platform" || argument == "--platform") {
      if (index + 1 == argc) refuse(QStringLiteral("Missing value after '%1'.").arg(argv[index]));
      ++index;
      continue;
    }
    look.push_back(argv[index]);
  }
  int count = static_cast<int>(look.size());
  look.push_back(nullptr);
  {
    EnvironmentRestorer platform("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    { QApplication qt(count, look.data()); }
    qInstallMessageHandler(previous);
  }
  QStringList left;
  for (int index = 0; index < count; ++index) left << QString::fromLocal8Bit(look[index]);
  return left;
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
  // Options are words after one dash, or after two, as Qt reads its own.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const QString& name : x11OptionsWithValue + x11Switches) {
    QCommandLineOption option(name);
    if (x11OptionsWithValue.contains(name)) option.setValueName(QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

// No option of the program's or of the X11 plugin's takes its value after "=", which the parser
// would read as the value ("-display=:0"): such a word is an option that nothing knows.
void refuseJoinedValues(const QStringList& arguments) {
  for (qsizetype index = 1; index < arguments.size(); ++index) {
    const QString& argument = arguments[index];
    if (argument == u"--") return;
    if (argument.startsWith(u'-') && argument.contains(u'=')) {
      refuse(QStringLiteral("Unknown option '%1'.")
                 .arg(argument.mid(argument.startsWith(u"--") ? 2 : 1)));
    }
  }
}

}  // namespace

void answerCommandLine(int argc, char* argv[]) {
  if (argc <= 1) return;
  const QStringList left = argumentsQtLeaves(argc, argv);
  // The parser names the program in its usage line after the application's first argument.
  std::vector<char*> first{argv[0], nullptr};
  int count = 1;
  QCoreApplication application(count, first.data());
  QCommandLineParser parser;
  describeProgram(parser);
  refuseJoinedValues(left);
  // Prints the usage or the version and ends the program; an unknown option ends it with the
  // parser's own message and exit code 1.
  parser.process(left);
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "rsa takes no arguments: %s\n\n",
                 qPrintable(parser.positionalArguments().join(u' ')));
    parser.showHelp(1);
  }
}

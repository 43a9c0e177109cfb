// The program's command line, run as a user runs it from a terminal with no window system at
// all: --version and --help answer on standard output, what the program does not take is refused
// before the window system is needed, and Qt's own window-system options still start the window.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

struct Run {
  int exitCode = -1;
  QByteArray output;
  QByteArray errors;
};

// Starts the built program with `arguments` and no display: the platform Qt would choose by
// itself cannot start, so a window system opened before the arguments are checked fails.
void startWithoutDisplay(QProcess& program, const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(name));
  }
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(RSA_PROGRAM), arguments);
}

// The line end of text a console program writes: CR LF on Windows.
#ifdef Q_OS_WIN
const QByteArray lineEnd = "\r\n";
#else
const QByteArray lineEnd = "\n";
#endif

Run runProgram(const QStringList& arguments) {
  QProcess program;
  startWithoutDisplay(program, arguments);
  Run run;
  if (!program.waitForFinished(10000)) {
    program.kill();
    program.waitForFinished();
    return run;
  }
  run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  run.output = program.readAllStandardOutput();
  run.errors = program.readAllStandardError();
  return run;
}

}  // namespace

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void versionNeedsNoDisplay_data();
  void versionNeedsNoDisplay();
  void helpNamesTheOptionsAndNeedsNoDisplay();
  void unknownInputIsRefused_data();
  void unknownInputIsRefused();
  void windowSystemOptionsStartTheWindow_data();
  void windowSystemOptionsStartTheWindow();
};

void CommandLineTest::versionNeedsNoDisplay_data() {
  QTest::addColumn<QString>("option");
  QTest::newRow("long") << QStringLiteral("--version");
  QTest::newRow("short") << QStringLiteral("-v");
}

void CommandLineTest::versionNeedsNoDisplay() {
  QFETCH(QString, option);
  const Run run = runProgram({option});
  QCOMPARE(run.exitCode, 0);
  QCOMPARE(run.output, QByteArray("rsa " RSA_VERSION) + lineEnd);
}

void CommandLineTest::helpNamesTheOptionsAndNeedsNoDisplay() {
  const Run run = runProgram({QStringLiteral("--help")});
  QCOMPARE(run.exitCode, 0);
  QVERIFY2(run.output.startsWith("Usage: "), run.output.constData());
  for (const char* option : {"-h, --help", "-v, --version", "RSA"}) {
    QVERIFY2(run.output.contains(option), run.output.constData());
  }
  // Qt's window-system options are taken but are not the program's to describe.
  QVERIFY2(!run.output.contains("platform"), run.output.constData());
}

void CommandLineTest::unknownInputIsRefused_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("message");
  QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")}
                                  << QByteArray("Unknown option 'bogus'");
  QTest::newRow("unknown single-dash word")
      << QStringList{QStringLiteral("-encrypt")} << QByteArray("Unknown option 'encrypt'");
  QTest::newRow("unknown option after a window-system one")
      << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                     QStringLiteral("--encrypt")}
      << QByteArray("Unknown option 'encrypt'");
  QTest::newRow("window-system option without its value")
      << QStringList{QStringLiteral("-platform")} << QByteArray("Missing value after '-platform'");
  QTest::newRow("value after = where Qt wants it apart")
      << QStringList{QStringLiteral("-platform=offscreen")}
      << QByteArray("Unknown option 'platform=offscreen'");
  QTest::newRow("the X11 plugin's option with its value after =")
      << QStringList{QStringLiteral("-display=:0")} << QByteArray("Unknown option 'display=:0'");
  QTest::newRow("an argument") << QStringList{QStringLiteral("extra_arg")}
                               << QByteArray("rsa takes no arguments: extra_arg");
  QTest::newRow("files after a window-system option")
      << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion"),
                     QStringLiteral("notes.txt"), QStringLiteral("key.txt")}
      << QByteArray("rsa takes no arguments: notes.txt key.txt");
}

void CommandLineTest::unknownInputIsRefused() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, message);
  const Run run = runProgram(arguments);
  QCOMPARE(run.exitCode, 1);
  QVERIFY2(run.errors.contains(message), run.errors.constData());
  QVERIFY2(!run.errors.contains("platform plugin"), run.errors.constData());
}

void CommandLineTest::windowSystemOptionsStartTheWindow_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::newRow("-platform") << QStringList{QStringLiteral("-platform"),
                                            QStringLiteral("offscreen")};
  QTest::newRow("--platform") << QStringList{QStringLiteral("--platform"),
                                             QStringLiteral("offscreen")};
  QTest::newRow("with style, direction and title") << QStringList{
      QStringLiteral("-platform"), QStringLiteral("offscreen"),     QStringLiteral("-style=Fusion"),
      QStringLiteral("-reverse"),  QStringLiteral("-qwindowtitle"), QStringLiteral("RSA")};
  QTest::newRow("the X11 plugin's own") << QStringList{
      QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-display"),
      QStringLiteral(":99"),       QStringLiteral("-name"),     QStringLiteral("rsa"),
      QStringLiteral("-nograb")};
  QTest::newRow("session, icon and widget count") << QStringList{
      QStringLiteral("-platform"),   QStringLiteral("offscreen"),    QStringLiteral("-session"),
      QStringLiteral("s1"),          QStringLiteral("-qwindowicon"), QStringLiteral("rsa.png"),
      QStringLiteral("-widgetcount")};
}

// The program keeps running with its window open until it is ended; a refusal or a window system
// that cannot start ends it at once.
void CommandLineTest::windowSystemOptionsStartTheWindow() {
  QFETCH(QStringList, arguments);
  QProcess program;
  startWithoutDisplay(program, arguments);
  QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
  const bool ended = program.waitForFinished(2000);
  const QByteArray errors = program.readAllStandardError();
  program.terminate();
  program.waitForFinished(10000);
  QVERIFY2(!ended, errors.constData());
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"

// rsa-cli.exe on a console, as a person runs it from cmd or PowerShell: Ctrl+C and Ctrl+Break
// during a key set stop it, leave nothing and exit with 130. The program shares this test's
// console, and each event is sent once the set's work folder shows that the work is under way.

#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Long enough for any run of the tests: a guard against a program that hangs, never a pace.
constexpr int hungAfterMs = 300000;

// The console's events reach every process on it, this one too, which goes on.
BOOL WINAPI goOn(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

class ConsoleRun {
 public:
  // Starts rsa-cli.exe with `arguments` in `folder`, on this process's console, in this
  // process's group or, with `ownGroup`, in a group of its own.
  ConsoleRun(const QString& arguments, const QString& folder, bool ownGroup) {
    std::wstring commandLine = (u'"' + QDir::toNativeSeparators(QStringLiteral(RSA_CLI_PROGRAM)) +
                                QStringLiteral("\" ") + arguments)
                                   .toStdWString();
    const std::wstring workingFolder = QDir::toNativeSeparators(folder).toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const DWORD flags = ownGroup ? CREATE_NEW_PROCESS_GROUP : 0;
    started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr,
                              workingFolder.c_str(), &startup, &process_) != 0;
  }
  ~ConsoleRun() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 1);
      WaitForSingleObject(process_.hProcess, INFINITE);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  ConsoleRun(const ConsoleRun&) = delete;
  ConsoleRun& operator=(const ConsoleRun&) = delete;

  bool started() const { return started_; }
  // The group of a program started in a group of its own.
  DWORD group() const { return process_.dwProcessId; }
  bool running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

  // The exit code once the program has ended by itself, or -1.
  int exitCode() const {
    DWORD code = 0;
    if (WaitForSingleObject(process_.hProcess, hungAfterMs) != WAIT_OBJECT_0 ||
        GetExitCodeProcess(process_.hProcess, &code) == 0) {
      return -1;
    }
    return static_cast<int>(code);
  }

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

// Waits on the file system's notices until the key set `set` has its work folder, made once the
// program has begun; false when the program ends first.
bool waitForWorkFolder(const QString& set, const ConsoleRun& run) {
  QFileSystemWatcher watcher({QFileInfo(set).path()});
  QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
  while (run.running()) {
    if (QFileInfo(set).isDir()) {
      watcher.addPath(set);
      if (!QDir(set)
               .entryList({QStringLiteral(".rsa-cli-keys-*")}, QDir::Dirs | QDir::Hidden)
               .isEmpty()) {
        return true;
      }
    }
    if (!changed.wait(hungAfterMs)) return false;
  }
  return false;
}

}  // namespace

class TestCliConsoleStop : public QObject {
  Q_OBJECT

  QTemporaryDir folder_;

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    // A console of this test's own, which the program inherits: a program that Wine starts from
    // a shell without a terminal has a stand-in that carries no events.
    FreeConsole();
    QVERIFY(AllocConsole());
    // Neither this process nor the program, which inherits it, ignores Ctrl+C.
    QVERIFY(SetConsoleCtrlHandler(nullptr, FALSE));
    QVERIFY(SetConsoleCtrlHandler(goOn, TRUE));
  }
  void aConsoleEventEndsTheWorkAndLeavesNothing_data();
  void aConsoleEventEndsTheWorkAndLeavesNothing();
};

void TestCliConsoleStop::aConsoleEventEndsTheWorkAndLeavesNothing_data() {
  QTest::addColumn<int>("event");
  // Ctrl+C goes to every process of the console (group 0); Ctrl+Break to a group, and a program
  // in a group of its own ignores Ctrl+C.
  QTest::addColumn<bool>("ownGroup");
  QTest::newRow("Ctrl+C") << static_cast<int>(CTRL_C_EVENT) << false;
  QTest::newRow("Ctrl+Break") << static_cast<int>(CTRL_BREAK_EVENT) << true;
}

void TestCliConsoleStop::aConsoleEventEndsTheWorkAndLeavesNothing() {
  QFETCH(int, event);
  QFETCH(bool, ownGroup);
  // Wine's console delivers Ctrl+C alone: it refuses to generate Ctrl+Break, for this process
  // too, which goes on after it where it is delivered.
  if (event == CTRL_BREAK_EVENT && GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0) == 0) {
    QSKIP("This system's console does not generate Ctrl+Break");
  }
  const QString folder =
      QDir(folder_.path()).filePath(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(QDir().mkpath(folder));
  const QString set = QDir(folder).filePath(QStringLiteral("set"));
  ConsoleRun run(QStringLiteral("keys 16384 set"), folder, ownGroup);
  QVERIFY(run.started());
  QVERIFY(waitForWorkFolder(set, run));
  QVERIFY(GenerateConsoleCtrlEvent(static_cast<DWORD>(event), ownGroup ? run.group() : 0));
  QCOMPARE(run.exitCode(), 130);
  QVERIFY(!QFileInfo::exists(set));
  QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList());
}

QTEST_GUILESS_MAIN(TestCliConsoleStop)
#include "test_cli_console_stop.moc"

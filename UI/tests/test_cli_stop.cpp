// rsa-cli on a terminal, as a person runs it: the progress line shows its figures, --quiet
// silences it, Ctrl+C or SIGTERM during the work stops it, leaves no file and exits with 130 or
// 143, and a run holds its output against a second run to the same file. The program runs on a
// pseudo-terminal, and each signal is sent once its progress line has shown that the work is
// under way.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <vector>

namespace {

// Long enough for any run of the tests: a guard against a program that hangs, never a pace.
constexpr int hungAfterMs = 300000;

class TerminalRun {
 public:
  // Starts rsa-cli with `arguments` in `folder`, its standard streams on a new terminal.
  TerminalRun(const QStringList& arguments, const QString& folder) {
    std::vector<QByteArray> words{QByteArray(RSA_CLI_PROGRAM)};
    for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray workingFolder = folder.toLocal8Bit();
    // Wide enough for the whole progress line: its figures and the time.
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 160;
    child_ = forkpty(&terminal_, nullptr, nullptr, &size);
    if (child_ == 0) {
      if (chdir(workingFolder.constData()) == 0) execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~TerminalRun() {
    if (child_ > 0 && !ended_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (terminal_ >= 0) close(terminal_);
  }
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  bool started() const { return child_ > 0; }

  // Reads what the program writes to its terminal until it holds `text`; false when the program
  // ends first.
  bool waitFor(const QByteArray& text) {
    while (!shown_.contains(text)) {
      if (!readSome()) return false;
    }
    return true;
  }

  void signal(int number) { kill(child_, number); }

  // Holds the program still, and returns once the system says it is (SIGSTOP takes effect after
  // kill() returns); false when it ended instead.
  bool holdStill() {
    kill(child_, SIGSTOP);
    int status = 0;
    return waitpid(child_, &status, WUNTRACED) == child_ && WIFSTOPPED(status);
  }

  // Reads to the end and returns the exit code, or -1 when the program did not exit by itself.
  int exitCode() {
    while (readSome()) {
    }
    int status = 0;
    if (waitpid(child_, &status, 0) != child_) return -1;
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const QByteArray& shown() const { return shown_; }

 private:
  bool readSome() {
    pollfd ready{terminal_, POLLIN, 0};
    if (poll(&ready, 1, hungAfterMs) <= 0) return false;
    char buffer[4096];
    const ssize_t count = read(terminal_, buffer, sizeof buffer);
    // EIO: the program has ended and closed the terminal's last descriptor.
    if (count <= 0) return false;
    shown_.append(buffer, count);
    return true;
  }

  int terminal_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  QByteArray shown_;
};

}  // namespace

class TestCliStop : public QObject {
  Q_OBJECT

  QTemporaryDir folder_;

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    QFile e(QDir(folder_.path()).filePath(QStringLiteral("e.txt")));
    QVERIFY(e.open(QIODevice::WriteOnly) && e.write("65537\n") == 6);
  }
  void aStopEndsTheWorkAndLeavesNoFile_data();
  void aStopEndsTheWorkAndLeavesNoFile();
  void quietShowsNothingOnATerminal();
  void aRunHoldsItsOutputAgainstASecondRun();
};

void TestCliStop::aStopEndsTheWorkAndLeavesNoFile_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("progress");  // what the progress line shows once work is under way
  QTest::addColumn<int>("signalNumber");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("made");  // what the command would have made
  // Searches long enough that no machine ends them before the stop: an 8192-bit prime can come
  // within a second on many idle processors.
  QTest::newRow("prime, Ctrl+C") << QStringList{"prime", "16384", "prime.txt"}
                                 << QByteArray("candidates tested, ") << SIGINT << 130
                                 << "prime.txt";
  QTest::newRow("prime, SIGTERM") << QStringList{"prime", "16384", "prime.txt"}
                                  << QByteArray("Generating a prime of 16384 bits [-") << SIGTERM
                                  << 143 << "prime.txt";
  // Find d from e cannot stop part way: the program ends without waiting for it.
  QTest::newRow("d, Ctrl+C") << QStringList{"d", CLI_TEST_DATA "/pq16000/pq.txt", "e.txt", "d.txt"}
                             << QByteArray("Calculating d from e, elapsed") << SIGINT << 130
                             << "d.txt";
  QTest::newRow("keys, Ctrl+C") << QStringList{"keys", "32766", "set"}
                                << QByteArray("p: Generating a prime of 16383 bits [-") << SIGINT
                                << 130 << "set";
}

void TestCliStop::aStopEndsTheWorkAndLeavesNoFile() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, progress);
  QFETCH(int, signalNumber);
  QFETCH(int, exitCode);
  QFETCH(QString, made);
  TerminalRun run(arguments, folder_.path());
  QVERIFY(run.started());
  QVERIFY2(run.waitFor(progress), run.shown().constData());
  run.signal(signalNumber);
  QCOMPARE(run.exitCode(), exitCode);
  QVERIFY2(!QFileInfo::exists(QDir(folder_.path()).filePath(made)), qPrintable(made));
  QCOMPARE(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList{"e.txt"});
}

void TestCliStop::quietShowsNothingOnATerminal() {
  TerminalRun run({"prime", "4096", "quiet-prime.txt", "--quiet"}, folder_.path());
  QVERIFY(run.started());
  QCOMPARE(run.exitCode(), 0);
  QCOMPARE(run.shown(), QByteArray());
  QVERIFY(QFileInfo::exists(QDir(folder_.path()).filePath(QStringLiteral("quiet-prime.txt"))));
  QVERIFY(QFile::remove(QDir(folder_.path()).filePath(QStringLiteral("quiet-prime.txt"))));
}

// The output is locked from the run's start to its end: a second run to it fails before it
// empties it. The first run is held still (SIGSTOP) once its progress shows the text being read,
// so that it is under way for as long as the second run takes.
void TestCliStop::aRunHoldsItsOutputAgainstASecondRun() {
  const QDir folder(folder_.path());
  QFile text(folder.filePath(QStringLiteral("long.txt")));
  QVERIFY(text.open(QIODevice::WriteOnly));
  const QByteArray line = QByteArray(78, 'x') + "\r\n";
  for (int count = 0; count < 50000; ++count) QCOMPARE(text.write(line), line.size());
  text.close();
  const QString key = QStringLiteral(CLI_TEST_DATA "/key2048/");
  const QStringList encrypt{"encrypt", "long.txt", key + "e.txt", key + "n.txt", "cipher.txt"};
  TerminalRun first(encrypt, folder_.path());
  QVERIFY(first.started());
  QVERIFY2(first.waitFor(" MB read"), first.shown().constData());
  QVERIFY(first.holdStill());
  const qint64 begun = QFileInfo(folder.filePath(QStringLiteral("cipher.txt"))).size();
  QVERIFY(begun > 0);

  QProcess second;
  second.setWorkingDirectory(folder_.path());
  second.start(QStringLiteral(RSA_CLI_PROGRAM), encrypt);
  QVERIFY(second.waitForFinished(hungAfterMs));
  QCOMPARE(second.exitCode(), 1);
  QCOMPARE(second.readAllStandardError(),
           QByteArray("rsa-cli encrypt: The output file cipher.txt is being written by another "
                      "run\n"));
  QCOMPARE(QFileInfo(folder.filePath(QStringLiteral("cipher.txt"))).size(), begun);

  first.signal(SIGCONT);
  first.signal(SIGINT);
  QCOMPARE(first.exitCode(), 130);
  QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("cipher.txt"))));
  QVERIFY(text.remove());
}

QTEST_GUILESS_MAIN(TestCliStop)
#include "test_cli_stop.moc"

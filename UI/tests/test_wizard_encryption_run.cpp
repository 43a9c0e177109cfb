// The encryption run without a window, against the recording engine: what the engine is handed,
// in which order, and how the run ends.

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/engine_binding.h"
#include "failures/runtime_failure.h"
#include "recording_engine.h"
#include "support/failure_of.h"
#include "support/file_changes.h"
#include "support/overlay_mount.h"
#include "support/progress_log.h"
#include "support/recorded_calls.h"
#include "support/system_encoding.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/textbook_key.h"
#include "wizards/encryption_run.h"

class TestWizardEncryptionRun : public QObject {
  Q_OBJECT

  QTemporaryDir folder_;
  EngineBinding engine_{QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR)};
  drives::DriveTable table_ = driveCOnly();

  QString native(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

  // The run over `text`, with the files chosen as "c:\..." paths, the key files in engine form
  // as the wizard hands them on.
  EncryptionFiles filesFor(const QByteArray& text) {
    writeFile(native("plain.txt"), text);
    writeFile(native("e.txt"), textbook::eFile);
    writeFile(native("n.txt"), textbook::nFile);
    return {driveC(native("plain.txt")), driveCForEngine(native("e.txt")),
            driveCForEngine(native("n.txt")), driveC(native("out.txt"))};
  }

  QString encryptCall(int code) const {
    return QStringLiteral("encryptmsg(%1|%2|%3|%4)")
        .arg(code)
        .arg(driveCForEngine(native("e.txt")), driveCForEngine(native("n.txt")),
             driveCForEngine(native("out.txt")));
  }
  QString putenterCall() const {
    return QStringLiteral("putenter(%1)").arg(driveCForEngine(native("out.txt")));
  }

  // The calls expected for lines of character codes, and the release of the files that ends
  // every run which reached the engine.
  QStringList callsFor(const QList<QList<int>>& lines) const {
    QStringList calls{releaseCall};
    for (const QList<int>& line : lines) {
      for (int code : line) calls << encryptCall(code);
      calls << putenterCall();
    }
    return calls << releaseCall;
  }
  const QString releaseCall = QStringLiteral("releasefiles()");

  QString failureOf(const EncryptionFiles& files) {
    return ::failureOf([&] { encryptFile(engine_, table_, files); });
  }

 private slots:
  void init() { recording_reset(); }

  void callsForEachCharacterAndLine_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QList<int>>>("lines");
    using Lines = QList<QList<int>>;
    QTest::newRow("empty file") << QByteArray() << Lines{};
    QTest::newRow("CR LF lines") << QByteArray("ab\r\nc\r\n") << Lines{{97, 98}, {99}};
    QTest::newRow("last line without terminator") << QByteArray("ab\r\nc") << Lines{{97, 98}, {99}};
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << Lines{{}, {}};
    QTest::newRow("lone CR ends a line") << QByteArray("a\rb") << Lines{{97}, {98}};
    QTest::newRow("lone LF is a character") << QByteArray("a\nb\r\n") << Lines{{97, 10, 98}};
    QTest::newRow("bytes are unsigned") << QByteArray("\xff\x80\x00", 3) << Lines{{255, 128, 0}};
    QTest::newRow("utf-8 bytes one by one") << QByteArray("\xc3\xa9") << Lines{{195, 169}};
  }

  void callsForEachCharacterAndLine() {
    QFETCH(QByteArray, text);
    QFETCH(QList<QList<int>>, lines);
    QCOMPARE(encryptFile(engine_, table_, filesFor(text)), RunOutcome::completed);
    QCOMPARE(recordedCalls(), callsFor(lines));
  }

  void outputIsCreatedEmptyUnderThePathAsTyped() {
    EncryptionFiles files = filesFor("a");
    writeFile(native("out.txt"), "old cipher text");
    QCOMPARE(encryptFile(engine_, table_, files), RunOutcome::completed);
    QCOMPARE(readFile(native("out.txt")), QByteArray());

    // A native path is used unchanged, by the run and by the engine.
    recording_reset();
    files.output = native("native-out.txt");
    QCOMPARE(encryptFile(engine_, table_, files), RunOutcome::completed);
    QCOMPARE(readFile(native("native-out.txt")), QByteArray());
    QCOMPARE(recordedCalls().sliced(recording_call_count() - 2),
             (QStringList{QStringLiteral("putenter(%1)").arg(files.output), releaseCall}));
  }

  void longestLineIsEncryptedAndALongerOneEndsTheRun() {
    const QByteArray longest(32767, 'x');
    QCOMPARE(encryptFile(engine_, table_, filesFor(longest + "\r\n")), RunOutcome::completed);
    QCOMPARE(recording_call_count(), 32770);
    QCOMPARE(recordedCalls().sliced(32768), (QStringList{putenterCall(), releaseCall}));

    // The earlier lines are written; nothing of the long line is.
    recording_reset();
    const QString failure = failureOf(filesFor("ab\r\n" + longest + "x\r\ncd\r\n"));
    QVERIFY2(failure.contains(QStringLiteral("line 2")), qPrintable(failure));
    QVERIFY2(failure.contains(QStringLiteral("32768")), qPrintable(failure));
    QCOMPARE(recordedCalls(), callsFor({{97, 98}}));
  }

  // A file without a carriage return (here 1 GiB, sparse) ends the run at the first line's
  // 32768th character, before any character is encrypted, without reading the file whole.
  void fileWithoutCarriageReturnStopsAtTheOverflow() {
    EncryptionFiles files = filesFor("");
    QFile plain(native("plain.txt"));
    QVERIFY(plain.resize(qint64(1) << 30));
    const QString failure = failureOf(files);
    QVERIFY2(failure.startsWith(QStringLiteral("Overflow: line 1 ")), qPrintable(failure));
    QVERIFY2(failure.contains(QStringLiteral("32768")), qPrintable(failure));
    QCOMPARE(recordedCalls(), (QStringList{releaseCall, releaseCall}));
  }

  void engineFailureStopsAtOnce() {
    recording_answer_next("encryptmsg", 0);
    recording_answer_next("encryptmsg", ENCRYPTDECRYPT_FAILED);
    QCOMPARE(encryptFile(engine_, table_, filesFor("abc\r\nd")), RunOutcome::engineFailure);
    QCOMPARE(recordedCalls(),
             (QStringList{releaseCall, encryptCall(97), encryptCall(98), releaseCall}));

    recording_reset();
    recording_answer_next("putenter", ENCRYPTDECRYPT_FAILED);
    QCOMPARE(encryptFile(engine_, table_, filesFor("a\r\nb")), RunOutcome::engineFailure);
    QCOMPARE(recordedCalls(),
             (QStringList{releaseCall, encryptCall(97), putenterCall(), releaseCall}));
  }

  // Any other answer than 1 is success.
  void otherAnswersAreSuccess() {
    recording_answer_always("encryptmsg", -1);
    recording_answer_always("putenter", 2);
    QCOMPARE(encryptFile(engine_, table_, filesFor("ab\r\nc")), RunOutcome::completed);
    QCOMPARE(recordedCalls(), callsFor({{97, 98}, {99}}));
  }

  // Whichever way a run that reached its files ends, the engine is asked once, last, to let go
  // of them, and the run itself holds none of them any more.
  void everyWayOutReleasesTheFiles_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("failingEntry");
    QTest::addColumn<bool>("trapped");
    QTest::newRow("completed") << QByteArray("ab\r\nc") << QString() << false;
    QTest::newRow("encryptmsg fails") << QByteArray("ab\r\nc") << "encryptmsg" << false;
    QTest::newRow("putenter fails") << QByteArray("ab\r\nc") << "putenter" << false;
    QTest::newRow("overflow") << QByteArray("ab\r\n") + QByteArray(40000, 'x') << QString() << true;
  }

  void everyWayOutReleasesTheFiles() {
    QFETCH(QByteArray, text);
    QFETCH(QString, failingEntry);
    QFETCH(bool, trapped);
    if (!failingEntry.isEmpty()) {
      recording_answer_always(qPrintable(failingEntry), ENCRYPTDECRYPT_FAILED);
    }
    const EncryptionFiles files = filesFor(text);
    QCOMPARE(failureOf(files).isEmpty(), !trapped);
    const QStringList calls = recordedCalls();
    QVERIFY(calls.size() > 1);
    QCOMPARE(calls.count(releaseCall), 2);
    QCOMPARE(calls.first(), releaseCall);
    QCOMPARE(calls.last(), releaseCall);
    QCOMPARE(descriptorsUnder(folder_.path()), QStringList{});
  }

  // On a thread of its own, with an observer that wants every step: one report before each
  // character, on that thread, of the bytes of the file before that character (its place, within
  // its line too) and the file's size.
  void progressIsReportedOnTheRunsThread() {
    const EncryptionFiles files = filesFor("ab\r\ncde");
    ProgressLog log;
    const RunProgress progress = log.everyStep();
    RunOutcome outcome = RunOutcome::engineFailure;
    const std::thread::id runOn =
        runOnOwnThread([&] { outcome = encryptFile(engine_, table_, files, &progress); });
    QCOMPARE(outcome, RunOutcome::completed);
    QCOMPARE(log.read, (QList<qint64>{0, 1, 4, 5, 6}));
    QCOMPARE(log.sizes, QList<qint64>(5, 7));
    QVERIFY(log.thread == runOn);
    QCOMPARE(recordedCalls(), callsFor({{97, 98}, {99, 100, 101}}));

    // A run that ends within the interval hears nothing.
    recording_reset();
    log.read.clear();
    RunProgress hourly = log.everyStep();
    hourly.interval = std::chrono::hours(1);
    QCOMPARE(encryptFile(engine_, table_, files, &hourly), RunOutcome::completed);
    QCOMPARE(log.read, QList<qint64>{});
  }

  // With pacing, the observer hears from a run of cheap steps about once an interval, neither
  // more often nor starved by the steps between two reads of the clock; a cancel ends it soon.
  void pacingReportsAboutOnceAnInterval() {
    using Clock = std::chrono::steady_clock;
    // Each report is known to fall within the step that made it: from just before the step to
    // just after it.
    struct Bracket {
      Clock::time_point before, after;
    };
    std::vector<Bracket> reports;
    int reported = 0;
    bool cancel = false;
    RunProgress progress;
    progress.interval = std::chrono::milliseconds(20);
    progress.report = [&](qint64, qint64) { ++reported; };
    progress.cancelRequested = [&] { return cancel; };
    ProgressPacer pacer(&progress, 100, QStringLiteral("stopped"));
    // Reports keep coming while the run steps, however the machine schedules it, and no two come
    // closer than the interval.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    qint64 steps = 0;
    while (reports.size() < 4 && Clock::now() < deadline) {
      const auto before = Clock::now();
      pacer.step(++steps);
      if (reported > static_cast<int>(reports.size())) reports.push_back({before, Clock::now()});
    }
    QCOMPARE(reports.size(), std::size_t{4});
    for (std::size_t i = 1; i < reports.size(); ++i) {
      QVERIFY2(reports[i].after - reports[i - 1].before >= progress.interval,
               qPrintable(
                   QStringLiteral("reports %1 and %2 closer than the interval").arg(i).arg(i + 1)));
    }

    cancel = true;
    const QString failure = ::failureOf([&] {
      const auto cancelled = std::chrono::steady_clock::now();
      while (std::chrono::steady_clock::now() - cancelled < std::chrono::seconds(5)) {
        pacer.step(++steps);
      }
    });
    QCOMPARE(failure, QStringLiteral("stopped"));
  }

  // A cancel ends the run before the next character, through the error trap, and the files are
  // let go as on every way out.
  void cancelEndsTheRunBeforeTheNextCharacter() {
    int asked = 0;
    RunProgress progress;
    progress.interval = std::chrono::milliseconds(0);
    progress.cancelRequested = [&] { return ++asked == 3; };
    const EncryptionFiles files = filesFor("abcd\r\n");
    const QString failure = ::failureOf([&] { encryptFile(engine_, table_, files, &progress); });
    QCOMPARE(failure,
             QStringLiteral("Encryption cancelled by the user; the output file %1 was removed")
                 .arg(files.output));
    QCOMPARE(recordedCalls(),
             (QStringList{releaseCall, encryptCall(97), encryptCall(98), releaseCall}));
    QCOMPARE(descriptorsUnder(folder_.path()), QStringList{});
    // The output the run made empty and filled in part has gone with it.
    QVERIFY(!QFileInfo::exists(native("out.txt")));
  }

  // A cancel removes only the file that the run created: a file that another program has put in
  // its place meanwhile stays.
  void cancelLeavesAFilePutInPlaceOfTheOutput() {
    const EncryptionFiles files = filesFor("abcd\r\n");
    int asked = 0;
    bool replaced = false;
    RunProgress progress;
    progress.interval = std::chrono::milliseconds(0);
    progress.cancelRequested = [&] {
      if (++asked == 1) {
        writeFile(native("other.txt"), "another program's file");
        replaced = ::rename(QFile::encodeName(native("other.txt")).constData(),
                            QFile::encodeName(native("out.txt")).constData()) == 0;
      }
      return asked == 2;
    };
    QCOMPARE(::failureOf([&] { encryptFile(engine_, table_, files, &progress); }),
             QStringLiteral("Encryption cancelled by the user"));
    QVERIFY(replaced);
    QCOMPARE(readFile(native("out.txt")), QByteArray("another program's file"));
  }

  // Another program of the user's exchanges the names of the output and of a precious file while
  // a cancelled run removes its output: the run removes only the file it holds, never the other,
  // whichever name that has by then.
  void cancelNeverRemovesAFileThatTookTheOutputsName() {
    const QByteArray out = QFile::encodeName(native("out.txt"));
    const QByteArray precious = QFile::encodeName(native("precious.txt"));
    for (int trial = 0; trial < 100; ++trial) {
      const EncryptionFiles files = filesFor("abcd\r\n");
      writeFile(native("precious.txt"), "precious");
      std::atomic<bool> exchanging{false};
      std::atomic<bool> done{false};
      std::thread exchanger([&] {
        while (!done) {
          if (exchanging) ::renameat2(AT_FDCWD, out, AT_FDCWD, precious, RENAME_EXCHANGE);
        }
      });
      RunProgress progress;
      progress.interval = std::chrono::milliseconds(0);
      progress.cancelRequested = [&] {
        exchanging = true;
        return true;
      };
      const QString failure = ::failureOf([&] { encryptFile(engine_, table_, files, &progress); });
      done = true;
      exchanger.join();
      QVERIFY2(failure.startsWith(QStringLiteral("Encryption cancelled by the user")),
               qPrintable(failure));
      int kept = 0;
      for (const QString& name : QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden)) {
        kept += readFile(folder_.filePath(name)) == "precious" ? 1 : 0;
      }
      QVERIFY2(kept == 1, qPrintable(QStringLiteral("trial %1: %2").arg(trial).arg(failure)));
      QFile::remove(native("out.txt"));
      QFile::remove(native("precious.txt"));
    }
  }

  // An output that is a pipe which nobody reads fails at once, naming it, before the engine is
  // called: the run would otherwise wait in its open for ever.
  void outputThatIsAPipeFailsAtOnce() {
    EncryptionFiles files = filesFor("abcd\r\n");
    QCOMPARE(::mkfifo(QFile::encodeName(native("pipe")).constData(), 0600), 0);
    files.output = driveC(native("pipe"));
    const QString failure = failureOf(files);
    QCOMPARE(failure, QStringLiteral("The output file %1 could not be created: it is a pipe or a "
                                     "socket, not a file")
                          .arg(files.output));
    QCOMPARE(recording_call_count(), 0);
  }

  // An output typed as a symbolic link is written through it; a cancel removes the file the run
  // wrote and leaves the link.
  void cancelThroughALinkRemovesTheFileItNames() {
    EncryptionFiles files = filesFor("abcd\r\n");
    QVERIFY(QFile::link(native("link target.txt"), native("output link.txt")));
    files.output = driveC(native("output link.txt"));
    int asked = 0;
    bool written = false;
    RunProgress progress;
    progress.interval = std::chrono::milliseconds(0);
    progress.cancelRequested = [&] {
      written = written || QFileInfo::exists(native("link target.txt"));
      return ++asked == 2;
    };
    QCOMPARE(::failureOf([&] { encryptFile(engine_, table_, files, &progress); }),
             QStringLiteral("Encryption cancelled by the user; the output file %1 was removed")
                 .arg(files.output));
    QVERIFY(written);
    QVERIFY(!QFileInfo::exists(native("link target.txt")));
    QCOMPARE(QFileInfo(native("output link.txt")).symLinkTarget(), native("link target.txt"));
  }

  // Another program appends to the output between the run's emptying of it and the engine's
  // first append, which would begin the engine's run on a file that is not the run's alone: the
  // run fails, naming the file, instead of saying it succeeded over a mix.
  void anAppendOfAnotherProgramAsTheRunBeginsFailsIt() {
    EngineBinding real(QStringLiteral("encryptdecrypt"), QStringLiteral(REAL_ENGINE_DIR));
    const EncryptionFiles files = filesFor("abc\r\n");
    RunProgress progress;
    progress.interval = std::chrono::milliseconds(0);
    int steps = 0;
    progress.cancelRequested = [&] {
      if (++steps == 1) appendTo(native("out.txt"), "1234+");
      return false;
    };
    QCOMPARE(::failureOf([&] { encryptFile(real, table_, files, &progress); }),
             QStringLiteral("The output file %1 was written to by another program as the run began")
                 .arg(files.output));
  }

  // The same through an overlay mount, which the lock cannot see through: run A writes the upper
  // folder's file, run B the merged view's, two files to the lock. A's engine fails once B has
  // emptied the file; an append of A's that lands as B begins fails B, naming its file.
  void aRunThroughAnOverlayIsNotMixedWithAnother() {
    const OverlayMount overlay(folder_.path());
    if (!overlay.mounted()) QSKIP(qPrintable(overlay.reason()));
    const QString out = QStringLiteral("out.txt");
    EngineBinding real(QStringLiteral("encryptdecrypt"), QStringLiteral(REAL_ENGINE_DIR));
    EncryptionFiles first = filesFor("UPPER CASE\r\n");
    first.output = driveC(overlay.upper(out));
    EncryptionFiles second = first;
    second.output = driveC(overlay.merged(out));
    QString secondFailure = QStringLiteral("<not run>");
    RunProgress racing;
    racing.interval = std::chrono::milliseconds(0);
    racing.cancelRequested = [&, steps = 0]() mutable {
      // As A's engine appends after B emptied the file, before B's first append.
      if (++steps == 1) appendTo(overlay.upper(out), "123456789+");
      return false;
    };
    RunProgress progress;
    progress.interval = std::chrono::milliseconds(0);
    int steps = 0;
    progress.cancelRequested = [&] {
      // On a thread of its own, as runs of two programs are: the engine's runs are the thread's.
      if (++steps == 3) {
        std::thread([&] {
          secondFailure = ::failureOf([&] { encryptFile(real, table_, second, &racing); });
        }).join();
      }
      return false;
    };
    QCOMPARE(encryptFile(real, table_, first, &progress), RunOutcome::engineFailure);
    QCOMPARE(secondFailure,
             QStringLiteral("The output file %1 was written to by another program as the run began")
                 .arg(second.output));
  }

  // A second run to the cipher file of a run under way, as from a second instance of the program,
  // fails in the trap naming the file before it empties anything, and so before it touches the
  // engine; the first run, whose engine appends to the file it holds locked, writes exactly the
  // cipher file of its own text.
  void secondRunToTheSameOutputFails() {
    EngineBinding real(QStringLiteral("encryptdecrypt"), QStringLiteral(REAL_ENGINE_DIR));
    const EncryptionFiles first = filesFor("UPPER CASE\r\nLINES\r\n");
    writeFile(native("lower.txt"), "lower case\r\nlines\r\n");
    EncryptionFiles second = first;
    second.source = driveC(native("lower.txt"));
    QString secondFailure = QStringLiteral("<not run>");
    int steps = 0;
    RunProgress progress;
    progress.interval = std::chrono::milliseconds(0);
    progress.cancelRequested = [&] {
      if (++steps == 5) secondFailure = ::failureOf([&] { encryptFile(real, table_, second); });
      return false;
    };
    QCOMPARE(encryptFile(real, table_, first, &progress), RunOutcome::completed);
    QCOMPARE(
        secondFailure,
        QStringLiteral("The output file %1 is being written by another run").arg(first.output));
    const QByteArray written = readFile(native("out.txt"));
    EncryptionFiles alone = first;
    alone.output = driveC(native("alone.txt"));
    QCOMPARE(encryptFile(real, table_, alone), RunOutcome::completed);
    QCOMPARE(written, readFile(native("alone.txt")));
  }

  // Another process holding the output file (flock(1) takes the same lock as a run) keeps a run
  // from it: the run fails naming the file, and the file keeps what it held.
  void outputHeldByAnotherProcessIsLeftAsItWas() {
    const EncryptionFiles files = filesFor("abc\r\n");
    writeFile(native("out.txt"), "being written");
    QProcess holder;
    holder.start(QStringLiteral("flock"),
                 {QStringLiteral("--exclusive"), native("out.txt"), QStringLiteral("--command"),
                  QStringLiteral("echo locked; read line")});
    QVERIFY2(holder.waitForStarted(), "flock(1) could not be started");
    QVERIFY(holder.waitForReadyRead(60000));
    QCOMPARE(holder.readLine(), QByteArray("locked\n"));
    const QString failure = failureOf(files);
    holder.write("\n");
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(60000));
    QCOMPARE(
        failure,
        QStringLiteral("The output file %1 is being written by another run").arg(files.output));
    QCOMPARE(readFile(native("out.txt")), QByteArray("being written"));
    QCOMPARE(recording_call_count(), 0);
  }

  // Another program changing the file to encrypt under the run (down to saving it over in place
  // at its own size, or only touching it) ends it in the error trap, naming the file, once the read
  // is over: what the engine was handed is part of the file, or of two versions of it.
  void sourceChangedUnderTheRunEndsIt_data() { addFileChangeRows(); }

  void sourceChangedUnderTheRunEndsIt() {
    QFETCH(FileChange, change);
    const EncryptionFiles files = filesFor("Hi\r\nyou\r\n");
    const RunProgress progress = changingAtStep(2, native("plain.txt"), change);
    const QString failure = ::failureOf([&] { encryptFile(engine_, table_, files, &progress); });
    QVERIFY2(failure.startsWith(
                 QStringLiteral("The file %1 changed while it was being read: ").arg(files.source)),
             qPrintable(failure));
    const QString described = describedChange(change);
    QVERIFY2(described.isEmpty() || failure.endsWith(described), qPrintable(failure));
    // A grown file is read on to its new end, and only there found changed.
    const QList<QList<int>> lines{{72, 105}, {121, 111, 117}};
    QCOMPARE(recordedCalls(), callsFor(change == FileChange::grown ? lines + lines : lines));
    QCOMPARE(descriptorsUnder(folder_.path()), QStringList{});
  }

  void noOutputPathCreatesNothing() {
    EncryptionFiles files = filesFor("a");
    files.output.clear();
    QVERIFY(!failureOf(files).isEmpty());
    QCOMPARE(recording_call_count(), 0);
  }

  void outputThatNamesAnInputIsRefused_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("spelling");
    // The same file by another spelling: a detour through a sub-folder, a native path, a link.
    QTest::newRow("file to encrypt") << "plain.txt"
                                     << "detour";
    QTest::newRow("e file") << "e.txt"
                            << "native";
    QTest::newRow("n file") << "n.txt"
                            << "link";
  }

  void outputThatNamesAnInputIsRefused() {
    QFETCH(QString, input);
    QFETCH(QString, spelling);
    EncryptionFiles files = filesFor("secret");
    const QString target = folder_.filePath(input);
    const QByteArray before = readFile(target);
    if (spelling == u"detour") {
      QVERIFY(QDir(folder_.path()).mkpath(QStringLiteral("sub")));
      files.output = driveC(folder_.filePath(QStringLiteral("sub"))) + "\\..\\" + input;
    } else if (spelling == u"native") {
      files.output = target;
    } else {
      QVERIFY(QFile::link(target, folder_.filePath(QStringLiteral("link.txt"))));
      files.output = driveC(folder_.filePath(QStringLiteral("link.txt")));
    }
    const QString failure = failureOf(files);
    QVERIFY2(failure.contains(files.output), qPrintable(failure));
    QCOMPARE(readFile(target), before);
    QCOMPARE(recording_call_count(), 0);
  }

  // A key file or an output that the engine could not be told the name of: the run is refused,
  // saying so, before it makes any file. The source, which the program reads itself, may have any
  // name.
  // An output that names an input is refused naming the file once, as it was typed; the input's
  // own path follows only where it is another name for that file.
  void outputOverAnInputNamesTheFileOnce_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    const QString destroys =
        QStringLiteral("; writing it would destroy that file. Choose another output file.");
    QTest::newRow("the e file with backslashes")
        << "e" << driveC(native("e.txt"))
        << "The output file " + driveC(native("e.txt")) + " is the file holding e" + destroys;
    QTest::newRow("the n file with a \".\" step")
        << "n" << driveC(native(".")) + "\\.\\n.txt"
        << "The output file " + driveC(native(".")) + "\\.\\n.txt is the file holding n" + destroys;
    QTest::newRow("the file to encrypt through a link")
        << "source" << driveC(native("link.txt"))
        << "The output file " + driveC(native("link.txt")) + " is the file to encrypt (" +
               driveC(native("plain.txt")) + ")" + destroys;
  }
  void outputOverAnInputNamesTheFileOnce() {
    QFETCH(QString, which);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    EncryptionFiles files = filesFor("a");
    QFile::remove(native("link.txt"));
    QVERIFY(QFile::link(native("plain.txt"), native("link.txt")));
    files.output = typed;
    QCOMPARE(failureOf(files), refusal);
    QCOMPARE(recording_call_count(), 0);
    QCOMPARE(readFile(native(which == u"e"   ? "e.txt"
                             : which == u"n" ? "n.txt"
                                             : "plain.txt")),
             which == u"e"   ? textbook::eFile
             : which == u"n" ? textbook::nFile
                             : QByteArray("a"));
  }

  void pathTheEngineCannotBeToldIsRefusedBeforeAnyFile_data() {
    QTest::addColumn<QString>("which");
    QTest::newRow("e file") << "e";
    QTest::newRow("n file") << "n";
    QTest::newRow("output") << "output";
  }
  void pathTheEngineCannotBeToldIsRefusedBeforeAnyFile() {
    QFETCH(QString, which);
    EncryptionFiles files = filesFor("a");
    const QString lacking = driveC(native("out")) + lackingInTheSystemEncoding() + ".txt";
    QString& path = which == u"e" ? files.eFile : which == u"n" ? files.nFile : files.output;
    path = lacking;
    const QStringList before = QDir(folder_.path()).entryList(QDir::Files);
    const QString failure = failureOf(files);
    QVERIFY2(failure.contains(lacking) && failure.contains("cannot be handed to the engine"),
             qPrintable(failure));
    QCOMPARE(recording_call_count(), 0);
    QCOMPARE(QDir(folder_.path()).entryList(QDir::Files), before);
  }

  void unreadableSourceIsARunTimeFailure() {
    EncryptionFiles files = filesFor("a");
    files.source = driveC(native("missing.txt"));
    const QString failure = failureOf(files);
    QVERIFY2(failure.contains(files.source), qPrintable(failure));
    QCOMPARE(recording_call_count(), 0);
  }

  void missingEngineIsARunTimeFailure() {
    EngineBinding none(QStringLiteral("nosuchengine"), folder_.path());
    try {
      encryptFile(none, table_, filesFor("a"));
      QFAIL("a run without an engine completed");
    } catch (const RuntimeFailure& failure) {
      QVERIFY(failure.description().contains(QStringLiteral("nosuchengine")));
    }
  }
};

QTEST_GUILESS_MAIN(TestWizardEncryptionRun)
#include "test_wizard_encryption_run.moc"

// The decryption run without a window, against the recording engine: the tokens the engine is
// handed, the text built from its answers, and what reaches the output file on each way out.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/engine_binding.h"
#include "recording_engine.h"
#include "support/failure_of.h"
#include "support/file_changes.h"
#include "support/overlay_mount.h"
#include "support/progress_log.h"
#include "support/recorded_calls.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/textbook_key.h"
#include "wizards/decryption_run.h"

class TestWizardDecryptionRun : public QObject {
  Q_OBJECT

  QTemporaryDir folder_;
  EngineBinding engine_{QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR)};
  drives::DriveTable table_ = driveCOnly();
  std::optional<QByteArray> shown_;

  QString native(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

  DecryptionFiles filesFor(const QByteArray& cipher) {
    writeFile(native("cipher.txt"), cipher);
    writeFile(native("d.txt"), textbook::dFile);
    writeFile(native("n.txt"), textbook::nFile);
    writeFile(native("out.txt"), "left from before");
    // The key files in engine form, as the wizard hands them on.
    return {driveC(native("cipher.txt")), driveCForEngine(native("d.txt")),
            driveCForEngine(native("n.txt")), driveC(native("out.txt"))};
  }

  RunOutcome run(const DecryptionFiles& files) {
    return decryptFile(engine_, table_, files,
                       [this](const QByteArray& written) { shown_ = written.chopped(2); });
  }

  QString failureOf(const DecryptionFiles& files) {
    return ::failureOf([&] { run(files); });
  }

  QString decryptionFailureOf(const DecryptionFiles& files, const RunProgress& progress) {
    return ::failureOf([&] {
      decryptFile(
          engine_, table_, files,
          [this](const QByteArray& written) { shown_ = written.chopped(2); }, &progress);
    });
  }

  // The tokens handed to the engine, in order; the run that reached the engine ends by the
  // release of its files, once.
  QStringList tokensHanded() const {
    QStringList calls = recordedCalls();
    if (calls.isEmpty() || calls.takeLast() != u"releasefiles()") return {"files not released"};
    QStringList tokens;
    const QString keys = QStringLiteral("|%1|%2)").arg(driveCForEngine(native("d.txt")),
                                                       driveCForEngine(native("n.txt")));
    for (const QString& call : calls) {
      if (!call.startsWith(u"decryptmsg(") || !call.endsWith(keys)) return {"unexpected " + call};
      tokens << call.mid(11, call.size() - 11 - keys.size());
    }
    return tokens;
  }

 private slots:
  void init() {
    recording_reset();
    shown_.reset();
  }

  void tokensAndText_data() {
    QTest::addColumn<QByteArray>("cipher");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty file") << QByteArray() << QStringList{} << QByteArray();
    QTest::newRow("two tokens") << QByteArray("72+105+\r\n") << QStringList{"72", "105"}
                                << QByteArray("Hi\r\n");
    QTest::newRow("empty line makes no call")
        << QByteArray("65+\r\n\r\n66+\r\n") << QStringList{"65", "66"}
        << QByteArray("A\r\n\r\nB\r\n");
    QTest::newRow("lone CR and no last terminator")
        << QByteArray("65+\r66+") << QStringList{"65", "66"} << QByteArray("A\r\nB\r\n");
    QTest::newRow("bytes above 127 and zero")
        << QByteArray("255+0+128+\r\n") << QStringList{"255", "0", "128"}
        << QByteArray("\xff\x00\x80\r\n", 5);
  }

  void tokensAndText() {
    QFETCH(QByteArray, cipher);
    QFETCH(QStringList, tokens);
    QFETCH(QByteArray, text);
    QCOMPARE(run(filesFor(cipher)), RunOutcome::completed);
    QCOMPARE(tokensHanded(), tokens);
    QVERIFY(shown_.has_value());
    QCOMPARE(*shown_, text);
    QCOMPARE(readFile(native("out.txt")), text + "\r\n");
  }

  void emptyTokensAreHandedOnAsEmptyText() {
    recording_answer_next("decryptmsg", 'x');
    recording_answer_next("decryptmsg", 'y');
    recording_answer_next("decryptmsg", 'z');
    QCOMPARE(run(filesFor("+7++\r\n")), RunOutcome::completed);
    QCOMPARE(tokensHanded(), (QStringList{"", "7", ""}));
    QCOMPARE(readFile(native("out.txt")), QByteArray("xyz\r\n\r\n"));
  }

  void cipherLineLongerThan32767IsDecryptedInFull() {
    QByteArray cipher;
    for (int i = 0; i < 12000; ++i) cipher += "65+";
    QCOMPARE(run(filesFor(cipher + "\r\n")), RunOutcome::completed);
    QCOMPARE(recording_call_count(), 12001);
    QCOMPARE(readFile(native("out.txt")), QByteArray(12000, 'A') + "\r\n\r\n");
  }

  // Text without a "+" after it ends the run after the earlier tokens were decrypted; nothing is
  // shown or written.
  void textWithoutPlusEndsTheRun_data() {
    QTest::addColumn<QByteArray>("cipher");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<QString>("place");
    QTest::newRow("space after the last plus")
        << QByteArray("65+\r\n66+67+ \r\n") << QStringList{"65", "66", "67"}
        << QStringLiteral("Line 2");
    QTest::newRow("line without plus")
        << QByteArray("65+\r\n6566\r\n") << QStringList{"65"} << QStringLiteral("Line 2");
    // Lines ended by LF alone are one line: the LF starts the next token, and the last LF is text
    // after the last "+".
    QTest::newRow("LF line ends") << QByteArray("65+\n66+\n") << QStringList{"65", "\n66"}
                                  << QStringLiteral("Line 1");
  }

  void textWithoutPlusEndsTheRun() {
    QFETCH(QByteArray, cipher);
    QFETCH(QStringList, tokens);
    QFETCH(QString, place);
    recording_answer_always("decryptmsg", 'A');
    const QString failure = failureOf(filesFor(cipher));
    QVERIFY2(failure.contains(place), qPrintable(failure));
    QCOMPARE(tokensHanded(), tokens);
    QVERIFY(!shown_.has_value());
    QCOMPARE(readFile(native("out.txt")), QByteArray());
  }

  // A token that does not decrypt, or text after the last "+", is described by its likely cause:
  // line breaks of LF alone, an empty token, a token that is no decimal number, and only otherwise
  // a key that does not match.
  void failuresNameTheirCause_data() {
    QTest::addColumn<QByteArray>("cipher");
    QTest::addColumn<QString>("description");
    QTest::newRow("LF line break in a token")
        << QByteArray("65+\n66+\n")
        << QStringLiteral(
               "Token 2 of line 1 of %1 (from character 4) holds a line "
               "feed: the cipher file's line breaks are not CR LF");
    QTest::newRow("LF after the last plus")
        << QByteArray("65+\r\n66+\n")
        << QStringLiteral(
               "Line 2 of %1 has a line feed after its last \"+\" (from character 4): "
               "the cipher file's line breaks are not CR LF");
    QTest::newRow("two plus in a row")
        << QByteArray("65+\r\n65++66+\r\n")
        << QStringLiteral(
               "Token 2 of line 2 of %1 (from character 4) is empty: two \"+\" stand "
               "together, or one begins the line");
    QTest::newRow("plus that begins the line")
        << QByteArray("+65+\r\n")
        << QStringLiteral(
               "Token 1 of line 1 of %1 (from character 1) is empty: two \"+\" stand "
               "together, or one begins the line");
    QTest::newRow("a number not below n")
        << QByteArray("65+\r\n65+999+\r\n")
        << QStringLiteral(
               "Token 2 of line 2 of %1 (from character 4) is a decimal number not below n: the "
               "key does not match the cipher file, or the file is damaged");
    QTest::newRow("blank inside a token")
        << QByteArray("65+\r\n16 32+x7+\r\n")
        << QStringLiteral("Token 1 of line 2 of %1 (from character 1) is not a decimal number");
  }

  void failuresNameTheirCause() {
    QFETCH(QByteArray, cipher);
    QFETCH(QString, description);
    const DecryptionFiles files = filesFor(cipher);
    QCOMPARE(failureOf(files), description.arg(files.source));
    QCOMPARE(readFile(native("out.txt")), QByteArray());
  }

  // An output that names no file is refused before anything is opened or decrypted.
  void unnamedOutputIsRefused() {
    DecryptionFiles files = filesFor("65+\r\n");
    files.output.clear();
    QCOMPARE(failureOf(files),
             QStringLiteral("The output file could not be created: no path was given"));
    QCOMPARE(recordedCalls(), QStringList{});
    QVERIFY(!shown_);
  }

  // The engine answers "not a decimal number below n" for any token it cannot read as a number
  // smaller than n: the run tells by the token's form whether the file holds something else than
  // numbers, or numbers that this key cannot have written.
  void refusedTokenIsDescribedByItsForm_data() {
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("description");
    const QString notDecimal = QStringLiteral("is not a decimal number");
    const QString notBelowN = QStringLiteral(
        "is a decimal number not below n: the key does not match the cipher file, or the file "
        "is damaged");
    const QString noCharacter =
        QStringLiteral("does not decrypt to a character: the key does not match the cipher file");
    const int badToken = ENCRYPTDECRYPT_BAD_TOKEN;
    QTest::newRow("leading blank") << QByteArray(" 2790") << badToken << notDecimal;
    QTest::newRow("trailing blank") << QByteArray("2790 ") << badToken << notDecimal;
    QTest::newRow("letter after digits") << QByteArray("12a") << badToken << notDecimal;
    QTest::newRow("leading zero") << QByteArray("02790") << badToken << notDecimal;
    QTest::newRow("zero alone before digits") << QByteArray("00") << badToken << notDecimal;
    QTest::newRow("sign") << QByteArray("-5") << badToken << notDecimal;
    QTest::newRow("digit beyond ASCII") << QByteArray("1\xd9\xa3") << badToken << notDecimal;
    QTest::newRow("number at or above n") << QByteArray("2790") << badToken << notBelowN;
    QTest::newRow("zero not below n") << QByteArray("0") << badToken << notBelowN;
    QTest::newRow("decrypts above 255")
        << QByteArray("2790") << int(ENCRYPTDECRYPT_NOT_A_CHARACTER) << noCharacter;
  }

  void refusedTokenIsDescribedByItsForm() {
    QFETCH(QByteArray, token);
    QFETCH(int, answer);
    QFETCH(QString, description);
    recording_answer_next("decryptmsg", 'A');
    recording_answer_next("decryptmsg", static_cast<int16_t>(answer));
    const DecryptionFiles files = filesFor("65+" + token + "+66+\r\n");
    QCOMPARE(failureOf(files), QStringLiteral("Token 2 of line 1 of %1 (from character 4) %2")
                                   .arg(files.source, description));
    QCOMPARE(tokensHanded(), (QStringList{"65", QString::fromUtf8(token)}));
    QVERIFY(!shown_.has_value());
    QCOMPARE(readFile(native("out.txt")), QByteArray());
  }

  void engineFailureLeavesTheOutputEmpty() {
    recording_answer_next("decryptmsg", 'A');
    recording_answer_next("decryptmsg", ENCRYPTDECRYPT_KEY_UNREADABLE);
    QCOMPARE(run(filesFor("65+66+67+\r\n68+\r\n")), RunOutcome::engineFailure);
    QCOMPARE(tokensHanded(), (QStringList{"65", "66"}));
    QVERIFY(!shown_.has_value());
    QCOMPARE(readFile(native("out.txt")), QByteArray());
  }

  // A result that is no character code means the key does not fit the file: the run names the
  // line and the token.
  void resultAbove255EndsTheRun_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("not a number below n") << int(ENCRYPTDECRYPT_BAD_TOKEN);
    QTest::newRow("decrypts above 255") << int(ENCRYPTDECRYPT_NOT_A_CHARACTER);
    QTest::newRow("far above") << 30000;
  }

  void resultAbove255EndsTheRun() {
    QFETCH(int, answer);
    recording_answer_next("decryptmsg", 'A');
    recording_answer_next("decryptmsg", 'B');
    recording_answer_next("decryptmsg", static_cast<int16_t>(answer));
    const QString failure = failureOf(filesFor("65+\r\n66+67+68+\r\n"));
    QVERIFY2(failure.contains(QStringLiteral("Token 2 of line 2")), qPrintable(failure));
    QVERIFY2(failure.contains(QStringLiteral("from character 4")), qPrintable(failure));
    QVERIFY2(failure.contains(QStringLiteral("key does not match")), qPrintable(failure));
    QCOMPARE(tokensHanded(), (QStringList{"65", "66", "67"}));
    QCOMPARE(readFile(native("out.txt")), QByteArray());
  }

  void negativeResultOtherThanFailureEndsTheRun() {
    recording_answer_next("decryptmsg", -2);
    const QString failure = failureOf(filesFor("65+\r\n"));
    QVERIFY2(failure.contains(QStringLiteral("-2")), qPrintable(failure));
    QVERIFY(!shown_.has_value());
  }

  // A zero byte cannot travel in a C string: the token is refused as no decimal number, never
  // handed on as a shorter one.
  void tokenWithZeroByteIsNoDecimalNumber() {
    const QString failure =
        failureOf(filesFor(QByteArray("65+6\x00"
                                      "6+\r\n",
                                      9)));
    QVERIFY2(failure.contains(QStringLiteral("Token 2 of line 1")), qPrintable(failure));
    QVERIFY2(failure.endsWith(QStringLiteral("is not a decimal number")), qPrintable(failure));
    QCOMPARE(tokensHanded(), QStringList{"65"});
  }

  // Whichever way a run that reached its files ends, the engine is asked once, last, to let go
  // of them, and the run itself holds none of them any more.
  void everyWayOutReleasesTheFiles_data() {
    QTest::addColumn<QByteArray>("cipher");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("trapped");
    QTest::newRow("completed") << QByteArray("65+66+\r\n67+") << 0 << false;
    QTest::newRow("key unreadable") << QByteArray("65+66+\r\n") << -1 << false;
    QTest::newRow("no character") << QByteArray("65+66+\r\n") << 300 << true;
    QTest::newRow("stray text") << QByteArray("65+66") << 0 << true;
    QTest::newRow("overlong token") << QByteArray("65+") + QByteArray(40000, '1') + "+\r\n"
                                    << 0 << true;
  }

  void everyWayOutReleasesTheFiles() {
    QFETCH(QByteArray, cipher);
    QFETCH(int, answer);
    QFETCH(bool, trapped);
    if (answer != 0) {
      recording_answer_next("decryptmsg", 'A');
      recording_answer_next("decryptmsg", static_cast<int16_t>(answer));
    }
    QCOMPARE(failureOf(filesFor(cipher)).isEmpty(), !trapped);
    const QStringList calls = recordedCalls();
    QVERIFY(calls.size() > 1);
    QCOMPARE(calls.count(u"releasefiles()"_qs), 1);
    QCOMPARE(calls.last(), u"releasefiles()"_qs);
    QCOMPARE(descriptorsUnder(folder_.path()), QStringList{});
  }

  // On a thread of its own, with an observer that wants every step: one report before each
  // token, on that thread, of the bytes read so far and the file's size.
  void progressIsReportedOnTheRunsThread() {
    const DecryptionFiles files = filesFor("65+66+\r\n67+");
    ProgressLog log;
    const RunProgress progress = log.everyStep();
    RunOutcome outcome = RunOutcome::engineFailure;
    const std::thread::id runOn =
        runOnOwnThread([&] { outcome = decryptFile(engine_, table_, files, {}, &progress); });
    QCOMPARE(outcome, RunOutcome::completed);
    QCOMPARE(log.read, (QList<qint64>{3, 6, 11}));
    QCOMPARE(log.sizes, QList<qint64>(3, 11));
    QVERIFY(log.thread == runOn);
    QCOMPARE(tokensHanded(), (QStringList{"65", "66", "67"}));
    QCOMPARE(readFile(native("out.txt")), QByteArray("AB\r\nC\r\n\r\n"));
  }

  // A cancel ends the run before the next token, through the error trap: nothing is shown, the
  // files are let go as on every way out, and the output file, which the run emptied, is removed.
  void cancelEndsTheRunBeforeTheNextToken() {
    int asked = 0;
    RunProgress progress;
    progress.interval = std::chrono::milliseconds(0);
    progress.cancelRequested = [&] { return ++asked == 2; };
    const DecryptionFiles files = filesFor("65+66+67+\r\n");
    const QString failure = decryptionFailureOf(files, progress);
    QCOMPARE(failure,
             QStringLiteral("Decryption cancelled by the user; the output file %1 was removed")
                 .arg(files.output));
    QCOMPARE(tokensHanded(), QStringList{"65"});
    QVERIFY(!shown_.has_value());
    QVERIFY(!QFile::exists(native("out.txt")));
    QCOMPARE(descriptorsUnder(folder_.path()), QStringList{});
  }

  // A second run to the output file of a run under way, as from a second instance of the program,
  // fails in the trap naming the file, before it empties it or calls the engine; the first run's
  // file holds exactly the first run's text.
  void secondRunToTheSameOutputFails() {
    const DecryptionFiles first = filesFor("72+105+\r\n33+\r\n");
    writeFile(native("other.cipher"), "65+\r\n");
    DecryptionFiles second = first;
    second.source = driveC(native("other.cipher"));
    QString secondFailure = QStringLiteral("<not run>");
    const RunProgress progress = actingAtStep(2, [&] { secondFailure = failureOf(second); });
    QCOMPARE(decryptionFailureOf(first, progress), QString());
    QCOMPARE(
        secondFailure,
        QStringLiteral("The output file %1 is being written by another run").arg(first.output));
    QCOMPARE(tokensHanded(), (QStringList{"72", "105", "33"}));
    QCOMPARE(readFile(native("out.txt")), QByteArray("Hi\r\n!\r\n\r\n"));
  }

  // Another program writes to the output that the run emptied at its start: the run fails at its
  // one write, naming the file, instead of reporting a file that holds another's text too as its
  // own; it writes nothing over the other program's text.
  void aWriteOfAnotherProgramDuringTheRunFailsIt() {
    const DecryptionFiles files = filesFor("72+105+\r\n33+\r\n");
    const RunProgress progress =
        actingAtStep(2, [&] { appendTo(native("out.txt"), "another program's text"); });
    QCOMPARE(decryptionFailureOf(files, progress),
             QStringLiteral("The output file %1 was written to by another program during the run")
                 .arg(files.output));
    QCOMPARE(readFile(native("out.txt")), QByteArray("another program's text"));
  }

  // Two runs through an overlay mount, which the lock cannot see through: run A writes the upper
  // folder's file, run B, begun and ended during A, the merged view's, two files to the lock. B's
  // file holds exactly B's text, and A fails at its write, naming its file, rather than write its
  // text over B's.
  void aRunThroughAnOverlayIsNotMixedWithAnother() {
    const OverlayMount overlay(folder_.path());
    if (!overlay.mounted()) QSKIP(qPrintable(overlay.reason()));
    const QString out = QStringLiteral("out.txt");
    DecryptionFiles first = filesFor("72+105+\r\n33+\r\n");
    first.output = driveC(overlay.upper(out));
    writeFile(native("other.cipher"), "65+\r\n");
    DecryptionFiles second = first;
    second.source = driveC(native("other.cipher"));
    second.output = driveC(overlay.merged(out));
    QString secondFailure = QStringLiteral("<not run>");
    const RunProgress progress = actingAtStep(2, [&] { secondFailure = failureOf(second); });
    QCOMPARE(decryptionFailureOf(first, progress),
             QStringLiteral("The output file %1 was written to by another program during the run")
                 .arg(first.output));
    QCOMPARE(secondFailure, QString());
    QCOMPARE(readFile(overlay.merged(out)), QByteArray("A\r\n\r\n"));
  }

  // Another program changing the cipher file under the run (down to saving it over in place at its
  // own size, or only touching it) ends it in the error trap, naming the file: what was read is
  // part of the file, or of two versions of it, not the text to show. Nothing is shown or written.
  void cipherFileChangedUnderTheRunEndsIt_data() { addFileChangeRows(); }

  void cipherFileChangedUnderTheRunEndsIt() {
    QFETCH(FileChange, change);
    const DecryptionFiles files = filesFor("72+105+\r\n33+\r\n");
    const RunProgress progress = changingAtStep(2, native("cipher.txt"), change);
    const QString failure = decryptionFailureOf(files, progress);
    QVERIFY2(failure.startsWith(
                 QStringLiteral("The file %1 changed while it was being read: ").arg(files.source)),
             qPrintable(failure));
    const QString described = describedChange(change);
    QVERIFY2(described.isEmpty() || failure.endsWith(described), qPrintable(failure));
    // A grown file is read on to its new end, and only there found changed.
    const QStringList tokens{"72", "105", "33"};
    QCOMPARE(tokensHanded(), change == FileChange::grown ? tokens + tokens : tokens);
    QVERIFY(!shown_.has_value());
    QCOMPARE(readFile(native("out.txt")), QByteArray());
    QCOMPARE(descriptorsUnder(folder_.path()), QStringList{});
  }

  // A cipher file of more than one read block, cut to half while the run is in its first block:
  // the read ends early, inside a token, and the run says that the file changed rather than
  // decrypt the part it got or blame the cut line.
  void cipherFileCutInItsFirstBlockEndsTheRun() {
    const QByteArray line = QByteArray("65+").repeated(100) + "\r\n";
    const DecryptionFiles files = filesFor(line.repeated(1000));
    const RunProgress progress = changingAtStep(1, native("cipher.txt"), FileChange::cutToHalf);
    QCOMPARE(decryptionFailureOf(files, progress),
             QStringLiteral("The file %1 changed while it was being read: it held 302000 bytes "
                            "when the run began, 262144 bytes were read, and it holds 151000 "
                            "bytes now")
                 .arg(files.source));
    QVERIFY(!shown_.has_value());
    QCOMPARE(readFile(native("out.txt")), QByteArray());
  }

  void outputThatNamesAnInputIsRefused_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("cipher file") << "cipher.txt";
    QTest::newRow("d file") << "d.txt";
    QTest::newRow("n file") << "n.txt";
  }

  void outputThatNamesAnInputIsRefused() {
    QFETCH(QString, input);
    DecryptionFiles files = filesFor("65+\r\n");
    const QString target = folder_.filePath(input);
    const QByteArray before = readFile(target);
    // Another spelling of the same file: "/" between the folders, and a detour.
    files.output = driveCForEngine(folder_.path()) + "/./" + input;
    const QString failure = failureOf(files);
    QVERIFY2(failure.contains(files.output), qPrintable(failure));
    QCOMPARE(readFile(target), before);
    QCOMPARE(recording_call_count(), 0);
  }

  void unreadableCipherFileCreatesNoOutput() {
    DecryptionFiles files = filesFor("65+\r\n");
    files.source = driveC(native("missing.txt"));
    files.output = driveC(native("new-out.txt"));
    const QString failure = failureOf(files);
    QVERIFY2(failure.contains(files.source), qPrintable(failure));
    QVERIFY(!QFile::exists(native("new-out.txt")));
  }

  // A write that the file system refuses names its cause: a full device, and a file that may grow
  // no further (its first write is cut short, so only the next one tells why).
  void failedWriteNamesItsCause_data() {
    QTest::addColumn<bool>("sizeLimit");
    QTest::newRow("full device") << false;
    QTest::newRow("file size limit") << true;
  }

  void failedWriteNamesItsCause() {
    QFETCH(bool, sizeLimit);
    QByteArray cipher;
    for (int i = 0; i < 3000; ++i) cipher += "65+";
    DecryptionFiles files = filesFor(cipher + "\r\n");
    QString cause;
    if (sizeLimit) {
      cause = QString::fromLocal8Bit(std::strerror(EFBIG));
      rlimit before{};
      QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
      rlimit limit = before;
      limit.rlim_cur = 1000;
      const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
      QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
      const QString failure = failureOf(files);
      setrlimit(RLIMIT_FSIZE, &before);
      signal(SIGXFSZ, oldHandler);
      QVERIFY2(failure.contains(cause), qPrintable(failure));
      QVERIFY2(failure.contains(files.output), qPrintable(failure));
      QCOMPARE(readFile(native("out.txt")).size(), qsizetype(1000));
    } else {
      if (!QFile::exists(QStringLiteral("/dev/full"))) QSKIP("this system has no /dev/full");
      files.output = QStringLiteral("/dev/full");
      cause = QString::fromLocal8Bit(std::strerror(ENOSPC));
      const QString failure = failureOf(files);
      QVERIFY2(failure.contains(cause), qPrintable(failure));
    }
  }

  // An output that is a pipe which nobody reads fails at once, naming it, before the engine is
  // called, whether someone reads the pipe or not.
  void outputThatIsAPipeFailsAtOnce() {
    DecryptionFiles files = filesFor("65+\r\n");
    QCOMPARE(::mkfifo(QFile::encodeName(native("pipe")).constData(), 0600), 0);
    files.output = driveC(native("pipe"));
    const QString expected =
        QStringLiteral(
            "The output file %1 could not be created: it is a pipe or a socket, not a "
            "file")
            .arg(files.output);
    QCOMPARE(failureOf(files), expected);
    const int reader = ::open(QFile::encodeName(native("pipe")).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    QCOMPARE(failureOf(files), expected);
    ::close(reader);
    QCOMPARE(recording_call_count(), 0);
  }

  // An output typed as a link that another user planted in a sticky folder that everyone may
  // write to, leading to a file of the caller's: the run writes through it exactly where the
  // kernel follows it for this process. Under fs.protected_symlinks=1 (Debian's setting) it fails
  // before any work, naming the output, and the file the link leads to keeps what it held; with
  // the setting off the link is followed. The link is another user's by lchown, which needs root,
  // and the setting is the whole machine's, put back afterwards.
  void outputThroughAnotherUsersLinkGoesWhereTheKernelFollows() {
    if (::geteuid() != 0) QSKIP("a link of another user's needs root");
    const QString setting = QStringLiteral("/proc/sys/fs/protected_symlinks");
    const QByteArray before = readFile(setting);
    const auto restore = qScopeGuard([&] { writeFile(setting, before); });
    const QString shared = native("shared");
    QVERIFY(QDir().mkpath(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QByteArray link = QFile::encodeName(shared + QStringLiteral("/planted.txt"));
    QCOMPARE(::symlink(QFile::encodeName(native("precious.txt")).constData(), link.constData()), 0);
    QCOMPARE(::lchown(link.constData(), 12345, 12345), 0);
    for (const char* protectedLinks : {"1", "0"}) {
      QFile written(setting);
      if (!written.open(QIODevice::WriteOnly) || written.write(protectedLinks) != 1) {
        QSKIP("fs.protected_symlinks cannot be set here");
      }
      written.close();
      writeFile(native("precious.txt"), "precious");
      DecryptionFiles files = filesFor("65+\r\n");
      files.output = driveC(QFile::decodeName(link));
      recording_reset();
      const QString failure = failureOf(files);
      if (protectedLinks == std::string_view("1")) {
        QCOMPARE(failure, QStringLiteral("The output file %1 could not be created: %2")
                              .arg(files.output, QString::fromLocal8Bit(std::strerror(EACCES))));
        QCOMPARE(readFile(native("precious.txt")), QByteArray("precious"));
        QCOMPARE(recording_call_count(), 0);
      } else {
        QCOMPARE(failure, QString());
        QCOMPARE(readFile(native("precious.txt")), QByteArray("A\r\n\r\n"));
      }
      QVERIFY(QFileInfo(QFile::decodeName(link)).isSymLink());
    }
  }

  void uncreatableOutputIsARunTimeFailure() {
    DecryptionFiles files = filesFor("65+\r\n");
    files.output = driveC(native("no-such-folder/out.txt"));
    const QString failure = failureOf(files);
    QVERIFY2(failure.contains(files.output), qPrintable(failure));
    QCOMPARE(recording_call_count(), 0);
  }
};

QTEST_GUILESS_MAIN(TestWizardDecryptionRun)
#include "test_wizard_decryption_run.moc"

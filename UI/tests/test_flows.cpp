// The wizards' and key tools' flows of the core with no window at all (a QCoreApplication, no
// widget): a window double that chooses files from a list and writes down every screen it is
// asked to show, scripted dialogs, a runner that runs the work on the spot, and the recording
// engine. What a flow shows, and in which order, is one log.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "engine/engine_binding.h"
#include "keytools/key_tools.h"
#include "longwork/long_work_runner.h"
#include "recording_engine.h"
#include "support/recorded_calls.h"
#include "support/scripted_dialogs.h"
#include "support/system_encoding.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/textbook_key.h"
#include "wizards/decryption_flow.h"
#include "wizards/encryption_flow.h"
#include "wizards/wizard_paths.h"
#include "wizards/wizard_window.h"

namespace {

QString describeScreen(const WizardScreen& screen) {
  QStringList parts;
  if (screen.encryption.step2) parts << QStringLiteral("cmdencstep2");
  if (screen.encryption.step3) parts << QStringLiteral("cmdencstep3");
  if (screen.decryption.step2) parts << QStringLiteral("cmddecstep2");
  if (screen.decryption.step3) parts << QStringLiteral("cmddecstep3");
  parts << (screen.goEnabled ? QStringLiteral("go enabled") : QStringLiteral("go disabled"))
        << screen.caption
        << (screen.decryptedTextShown ? QStringLiteral("text shown")
                                      : QStringLiteral("text hidden"));
  return QStringLiteral("screen: ") + parts.join(QStringLiteral(" | "));
}

// Every box and prompt written into the log, then answered by the script.
class LoggedDialogs : public Dialogs {
 public:
  explicit LoggedDialogs(QStringList& log) : log_(log) {}
  using Dialogs::showMessage;
  void showMessage(const QString& text, const QString& title, MessageIcon icon,
                   const QString& informative) override {
    script.showMessage(text, title, icon, informative);
    log_ << QStringLiteral("box: ") + describe(script.messages().constLast());
  }
  QString askText(const QString& prompt, const QString& title) override {
    log_ << QStringLiteral("prompt: ") + prompt + QStringLiteral(" | ") + title;
    return script.askText(prompt, title);
  }

  ScriptedDialogs script;

 private:
  QStringList& log_;
};

// The window's side: files chosen from a list ("" for none), every change of the screen shown
// written into the log, and home and Reset as the main window has them.
class ScriptedWindow : public WizardWindow {
 public:
  ScriptedWindow(WizardScreen& screen, QStringList& log) : screen_(screen), log_(log) {}

  QStringList chosen;
  // Step 0 of both wizards, run by Reset.
  std::function<void()> clearPaths;

  QString chosenFile() override {
    if (chosen.isEmpty()) {
      QTest::qFail("a file was asked for that the test did not choose", __FILE__, __LINE__);
      return {};
    }
    log_ << QStringLiteral("chosen: ") + chosen.constFirst();
    return chosen.takeFirst();
  }
  void showScreen() override {
    const QString shown = describeScreen(screen_);
    if (shown != lastShown_) log_ << shown;
    lastShown_ = shown;
  }
  void home() override {
    log_ << QStringLiteral("home");
    screen_.home();
    showScreen();
  }
  void reset() override {
    log_ << QStringLiteral("reset");
    screen_.home();
    screen_.decryptedTextShown = false;
    showScreen();
    clearPaths();
  }

 private:
  WizardScreen& screen_;
  QStringList& log_;
  QString lastShown_ = describeScreen(WizardScreen{});
};

// Runs the work on the spot, on the caller's thread.
class InlineRunner : public LongWorkRunner {
 public:
  explicit InlineRunner(QStringList& log) : log_(log) {}

  bool cancelAtOnce = false;
  bool programEndsDuringTheWork = false;

  bool run(const LongWork& description, const std::function<void(ProgressSink&)>& work) override {
    log_ << QStringLiteral("work: ") + description.title + QStringLiteral(" | ") + description.what;
    ProgressSink sink;
    if (cancelAtOnce) sink.requestCancel();
    work(sink);
    return !programEndsDuringTheWork;
  }
  void onCallerThread(const std::function<void()>& call) override { call(); }

 private:
  QStringList& log_;
};

const QString homeScreen =
    QStringLiteral("screen: go enabled | Select File to encrypt/decrypt | text hidden");
const QString outputPrompt = QStringLiteral(
    "prompt: Enter the output file path to store encrypted file\r\nEx. c:\\zeblo\\output.txt | "
    "Output file path");

}  // namespace

class TestFlows : public QObject {
  Q_OBJECT

  QTemporaryDir folder_;
  EngineBinding engine_{QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR)};
  drives::DriveTable table_ = driveCOnly();

  QStringList log_;
  LoggedDialogs dialogs_{log_};
  WizardScreen screen_;
  ScriptedWindow window_{screen_, log_};
  InlineRunner runner_{log_};
  const WizardParts parts_{dialogs_, engine_, runner_, table_, window_, screen_};
  EncryptionFlow encryption_{parts_};
  DecryptionFlow decryption_{parts_};

  QString typed(const char* name) const { return driveC(folder_.filePath(QLatin1String(name))); }
  QString forEngine(const char* name) const {
    return driveCForEngine(folder_.filePath(QLatin1String(name)));
  }

  WizardFlow& flow(const QString& wizard) {
    return wizard == u"encryption" ? static_cast<WizardFlow&>(encryption_) : decryption_;
  }
  // The wizard's three files chosen for steps 1 to 3 and its output answered; the cipher file is
  // two tokens on one line.
  void chooseFiles(const QString& wizard, const QString& output) {
    const bool encrypting = wizard == u"encryption";
    window_.chosen = {typed(encrypting ? "plain.txt" : "cipher.txt"),
                      typed(encrypting ? "e.txt" : "d.txt"), typed("n.txt")};
    dialogs_.script.answer(output);
  }
  void runAllSteps(const QString& wizard) {
    for (short step = 1; step <= 3; ++step) flow(wizard).step(step);
  }

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    textbook::writeKeyFiles(folder_.path());
    writeFile(folder_.filePath(QStringLiteral("plain.txt")), "Hi");
    writeFile(folder_.filePath(QStringLiteral("cipher.txt")), "72+105+\r\n");
    window_.clearPaths = [this] {
      encryption_.step(0);
      decryption_.step(0);
    };
  }
  void init() {
    recording_reset();
    QFile::remove(folder_.filePath(QStringLiteral("out.txt")));
    screen_ = WizardScreen{};
    encryption_.step(0);
    decryption_.step(0);
    log_.clear();
    dialogs_.script.clear();
    runner_.cancelAtOnce = false;
    runner_.programEndsDuringTheWork = false;
  }
  void cleanup() {
    QVERIFY(window_.chosen.isEmpty());
    QVERIFY(dialogs_.script.verifyAllAnswered());
  }

  // Every step of a completed run: each box after the screen it belongs to, the output prompt
  // after the "Next >>" button has gone, the decrypted text shown before the final box, and the
  // home state at the end.
  void completedRunShowsEachStepInOrder_data() {
    QTest::addColumn<QString>("wizard");
    QTest::addColumn<QStringList>("expected");
    const QString eCaption = QStringLiteral("Select file containing encryption key");
    const QString dCaption = QStringLiteral("Select file containing decryption key");
    const QString nCaption = QStringLiteral("Select file containing n");
    const auto steps12 = [&](const QString& source, const QString& keyFile,
                             const QString& keyCaption, const QString& keyWord,
                             const QString& next2, const QString& next3) {
      return QStringList{
          "chosen: " + source,
          "screen: go enabled | " + keyCaption + " | text hidden",
          "box: Now select file containing " + keyWord +
              " and click Next | Instructions | "
              "information",
          "screen: " + next2 + " | go disabled | " + keyCaption + " | text hidden",
          "chosen: " + keyFile,
          "screen: " + next2 + " | go disabled | " + nCaption + " | text hidden",
          "box: Now select file containing n and click Next | Instructions | information",
          "screen: " + next3 + " | go disabled | " + nCaption + " | text hidden",
          "chosen: " + typed("n.txt"),
          "screen: go disabled | " + nCaption + " | text hidden",
          outputPrompt};
    };
    QTest::newRow("encryption")
        << QStringLiteral("encryption")
        << steps12(typed("plain.txt"), typed("e.txt"), eCaption, QStringLiteral("encryption key"),
                   QStringLiteral("cmdencstep2"), QStringLiteral("cmdencstep3")) +
               QStringList{"work: Encryption | Encrypting plain.txt",
                           "box: File successfully encrypted | Encryption complete | information",
                           "home", homeScreen};
    QTest::newRow("decryption")
        << QStringLiteral("decryption")
        << steps12(typed("cipher.txt"), typed("d.txt"), dCaption, QStringLiteral("decryption key"),
                   QStringLiteral("cmddecstep2"), QStringLiteral("cmddecstep3")) +
               QStringList{"work: Decryption | Decrypting cipher.txt",
                           "screen: go disabled | " + nCaption + " | text shown",
                           "box: File successfully decrypted | Decryption complete | information",
                           "home",
                           "screen: go enabled | Select File to encrypt/decrypt | text shown"};
  }
  void completedRunShowsEachStepInOrder() {
    QFETCH(QString, wizard);
    QFETCH(QStringList, expected);
    chooseFiles(wizard, typed("out.txt"));
    runAllSteps(wizard);
    QCOMPARE(log_, expected);
  }

  // The engine gets the key files in engine form, which the wizard keeps; the source keeps the
  // path as chosen; the output is the run's.
  void completedRunHandsTheEngineItsPathsInEngineForm_data() {
    QTest::addColumn<QString>("wizard");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QByteArray>("output");
    const QString encrypt = "encryptmsg(%1|" + forEngine("e.txt") + "|" + forEngine("n.txt") + "|" +
                            forEngine("out.txt") + ")";
    QTest::newRow("encryption")
        << QStringLiteral("encryption")
        << QStringList{"releasefiles()", encrypt.arg(72), encrypt.arg(105),
                       "putenter(" + forEngine("out.txt") + ")", "releasefiles()"}
        << QStringList{typed("plain.txt"), forEngine("e.txt"), forEngine("n.txt")}
        // The recording engine writes nothing; the run created the output empty.
        << QByteArray();
    const QString decrypt = "decryptmsg(%1|" + forEngine("d.txt") + "|" + forEngine("n.txt") + ")";
    QTest::newRow("decryption") << QStringLiteral("decryption")
                                << QStringList{decrypt.arg(72), decrypt.arg(105), "releasefiles()"}
                                << QStringList{typed("cipher.txt"), forEngine("d.txt"),
                                               forEngine("n.txt")}
                                << QByteArray("Hi\r\n\r\n");
  }
  void completedRunHandsTheEngineItsPathsInEngineForm() {
    QFETCH(QString, wizard);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, variables);
    QFETCH(QByteArray, output);
    chooseFiles(wizard, typed("out.txt"));
    runAllSteps(wizard);
    QCOMPARE(recordedCalls(), calls);
    const WizardPaths& paths = flow(wizard).paths();
    QCOMPARE((QStringList{paths.srcfile, paths.keyfile, paths.nfile}), variables);
    QCOMPARE(readFile(folder_.filePath(QStringLiteral("out.txt"))), output);
    if (wizard == u"decryption") QCOMPARE(screen_.decryptedOutput, output);
  }

  // The one rule for an empty answer at the output prompt: encryption's run cannot create its
  // output and ends in the trap with Reset, decryption ends the step quietly; neither calls the
  // engine or creates a file.
  void emptyOutputAnswer_data() {
    QTest::addColumn<QString>("wizard");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("screen");
    const QString stopped =
        QStringLiteral("screen: go disabled | Select file containing n | text hidden");
    QTest::newRow("encryption")
        << QStringLiteral("encryption")
        << QStringList{"work: Encryption | Encrypting plain.txt",
                       "box: The output file could not be created: no path was given | "
                       "Encryption error | exclamation",
                       "reset", homeScreen}
        << homeScreen;
    QTest::newRow("decryption") << QStringLiteral("decryption") << QStringList{} << stopped;
  }
  void emptyOutputAnswer() {
    QFETCH(QString, wizard);
    QFETCH(QStringList, after);
    QFETCH(QString, screen);
    chooseFiles(wizard, QString());
    runAllSteps(wizard);
    QCOMPARE(log_.mid(log_.indexOf(outputPrompt) + 1), after);
    QCOMPARE(describeScreen(screen_), screen);
    QCOMPARE(recordedCalls(), QStringList{});
    QVERIFY(!QFile::exists(folder_.filePath(QStringLiteral("out.txt"))));
    const bool reset = wizard == u"encryption";
    QCOMPARE(flow(wizard).paths().srcfile.isEmpty(), reset);
  }

  // The engine's failure answer: "Wrong file path" under the wizard's title, and the window is
  // left with no "Next >>" button and Go disabled, neither home nor reset; decryption shows no
  // text.
  void engineFailureLeavesTheWizardStopped_data() {
    QTest::addColumn<QString>("wizard");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("box");
    QTest::newRow("encryptmsg") << QStringLiteral("encryption") << QStringLiteral("encryptmsg") << 1
                                << QStringLiteral("Encrypt message");
    QTest::newRow("putenter") << QStringLiteral("encryption") << QStringLiteral("putenter") << 1
                              << QStringLiteral("Encrypt message");
    QTest::newRow("decryptmsg") << QStringLiteral("decryption") << QStringLiteral("decryptmsg")
                                << -1 << QStringLiteral("Decrypt message");
  }
  void engineFailureLeavesTheWizardStopped() {
    QFETCH(QString, wizard);
    QFETCH(QString, entry);
    QFETCH(int, answer);
    QFETCH(QString, box);
    recording_answer_always(entry.toLatin1().constData(), static_cast<int16_t>(answer));
    chooseFiles(wizard, typed("out.txt"));
    runAllSteps(wizard);
    QCOMPARE(log_.mid(log_.indexOf(outputPrompt) + 2),
             (QStringList{"box: Wrong file path | " + box + " | information"}));
    QCOMPARE(describeScreen(screen_),
             QStringLiteral("screen: go disabled | Select file containing n | text hidden"));
    QVERIFY(screen_.decryptedOutput.isEmpty());
  }

  // Every fixed failure box keeps the Part's text and title, and shows the engine's cause under
  // it; an error trap over the engine's answer shows it too. An engine that says nothing leaves
  // the box as it was.
  void fixedFailureBoxesShowTheEnginesCauseUnderThem_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("box");
    const QString wrongPath = QStringLiteral("Wrong file path | ");
    QTest::newRow("encryptmsg") << "encryption"
                                << "encryptmsg" << 1 << wrongPath + "Encrypt message | information";
    QTest::newRow("putenter") << "encryption"
                              << "putenter" << 1 << wrongPath + "Encrypt message | information";
    QTest::newRow("decryptmsg") << "decryption"
                                << "decryptmsg" << -1
                                << wrongPath + "Decrypt message | information";
    QTest::newRow("decryptmsg, a token not below n")
        << "decryption"
        << "decryptmsg" << 256
        << QStringLiteral(
               "Token 1 of line 1 of %1 (from character 1) is a decimal number not "
               "below n: the key does not match the cipher file, or the file is "
               "damaged | Decryption error | exclamation")
               .arg(typed("cipher.txt"));
    QTest::newRow("calcn") << "n"
                           << "calcn" << 1 << wrongPath + "n not calculated | information";
    QTest::newRow("calcdfrome") << "d"
                                << "calcdfrome" << 1
                                << "Wrong choice of p/q/e or wrong filepath | Calculate d from e | "
                                   "exclamation";
    QTest::newRow("findprimeprogress")
        << "prime"
        << "findprimeprogress" << 1 << "Wrong output file path | Prime not generated | information";
  }
  void fixedFailureBoxesShowTheEnginesCauseUnderThem() {
    QFETCH(QString, command);
    QFETCH(QString, entry);
    QFETCH(int, answer);
    QFETCH(QString, box);
    const QStringList answers = command == u"n"       ? QStringList{"pq.txt", "n.txt"}
                                : command == u"d"     ? QStringList{"e.txt", "pq.txt", "d.txt"}
                                : command == u"prime" ? QStringList{"16", "p.txt"}
                                                      : QStringList{};
    for (const QString& cause : {QStringLiteral("The e file \"c:/k/e.txt\" has on line 1 "
                                                "\"abc\", which is not a number."),
                                 QString()}) {
      recording_reset();
      recording_answer_always(entry.toLatin1().constData(), static_cast<int16_t>(answer));
      recording_describe_failure(cause.toUtf8().constData());
      dialogs_.script.clear();
      if (answers.isEmpty()) {
        chooseFiles(command, typed("out.txt"));
        runAllSteps(command);
        window_.reset();
      } else {
        for (const QString& typedAnswer : answers) dialogs_.script.answer(typedAnswer);
        KeyTools tools(dialogs_, engine_, runner_, table_);
        if (command == u"n") tools.calculateN();
        if (command == u"d") tools.findDFromE();
        if (command == u"prime") tools.generatePrime();
      }
      const ShownMessage last = dialogs_.script.messages().constLast();
      QCOMPARE(describe(last), box);
      QCOMPARE(last.informative, cause);
    }
  }

  // The engine names the files as it was handed them, "/" for "\\"; the box names them as they
  // were chosen and typed, each once.
  void causeNamesTheFilesAsChosenAndTyped_data() {
    QTest::addColumn<QString>("wizard");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("answer");
    QTest::newRow("encryption") << "encryption"
                                << "encryptmsg" << 1;
    QTest::newRow("decryption, a token not below n") << "decryption"
                                                     << "decryptmsg" << 256;
  }
  void causeNamesTheFilesAsChosenAndTyped() {
    QFETCH(QString, wizard);
    QFETCH(QString, entry);
    QFETCH(int, answer);
    const QString output = folder_.filePath(QStringLiteral("out\\mixed/out.txt"));
    QVERIFY(QDir(folder_.path()).mkpath(QStringLiteral("out/mixed")));
    const QString said = QStringLiteral("The n file \"%1\" and the output \"%2\" disagree.");
    recording_reset();
    recording_answer_always(entry.toLatin1().constData(), static_cast<int16_t>(answer));
    recording_describe_failure(
        said.arg(forEngine("n.txt"), enginePath(output)).toUtf8().constData());
    dialogs_.script.clear();
    chooseFiles(wizard, output);
    runAllSteps(wizard);
    window_.reset();
    QCOMPARE(dialogs_.script.messages().constLast().informative, said.arg(typed("n.txt"), output));
  }

  // The program's own refusal of a key file that the engine could not be told names it as chosen.
  void refusalNamesTheKeyFileAsChosen() {
    const QString unnamable = typed("e ") + lackingInTheSystemEncoding() + QStringLiteral(".txt");
    recording_reset();
    dialogs_.script.clear();
    chooseFiles(QStringLiteral("encryption"), typed("out.txt"));
    window_.chosen[1] = unnamable;
    runAllSteps(QStringLiteral("encryption"));
    const ShownMessage trap = dialogs_.script.messages().constLast();
    QVERIFY2(trap.text.startsWith(
                 QStringLiteral("The path %1 cannot be handed to the engine").arg(unnamable)),
             qPrintable(trap.text));
    QCOMPARE(recording_call_count(), 0);
  }

  // A run during which the program ends (its window closed) says nothing more and goes nowhere.
  void programEndingDuringTheRunEndsTheStepQuietly_data() {
    QTest::addColumn<QString>("wizard");
    QTest::addColumn<QStringList>("fromTheWork");
    QTest::newRow("encryption") << QStringLiteral("encryption")
                                << QStringList{"work: Encryption | Encrypting plain.txt"};
    QTest::newRow("decryption")
        << QStringLiteral("decryption")
        << QStringList{"work: Decryption | Decrypting cipher.txt",
                       "screen: go disabled | Select file containing n | text shown"};
  }
  void programEndingDuringTheRunEndsTheStepQuietly() {
    QFETCH(QString, wizard);
    QFETCH(QStringList, fromTheWork);
    runner_.programEndsDuringTheWork = true;
    chooseFiles(wizard, typed("out.txt"));
    runAllSteps(wizard);
    QCOMPARE(log_.mid(log_.indexOf(fromTheWork.constFirst())), fromTheWork);
  }

  // No file chosen at step 2 leaves the step as it was: the same "Next >>" button is there to try
  // again, and the next choice goes on normally.
  void noFileAtStep2KeepsItsButton() {
    window_.chosen = {typed("plain.txt"), QString(), typed("e.txt")};
    encryption_.step(1);
    const WizardScreen atStep2 = screen_;
    encryption_.step(2);
    QCOMPARE(describeScreen(screen_), describeScreen(atStep2));
    QVERIFY(screen_.encryption.step2);
    encryption_.step(2);
    QVERIFY(!screen_.encryption.step2);
    QVERIFY(screen_.encryption.step3);
    QCOMPARE(encryption_.paths().keyfile, typed("e.txt"));
  }

  // The key tools with no window: their prompts, engine calls and boxes; a call during which the
  // program ends and a search the user cancels say nothing.
  void keyToolsRunThroughTheRunner_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("programEnds");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("boxes");
    const QStringList nAnswers{QStringLiteral("c:\\k\\pq.txt"), QStringLiteral("c:\\k\\n.txt")};
    QTest::newRow("calculate n") << QStringLiteral("n") << nAnswers << false
                                 << QStringList{QStringLiteral("calcn(c:\\k\\pq.txt|c:\\k\\n.txt)")}
                                 << QStringList{QStringLiteral(
                                        "n successfully calculated and stored | n calculated | "
                                        "information")};
    QTest::newRow("calculate n, program ends")
        << QStringLiteral("n") << nAnswers << true
        << QStringList{QStringLiteral("calcn(c:\\k\\pq.txt|c:\\k\\n.txt)")} << QStringList{};
    QTest::newRow("find d from e")
        << QStringLiteral("d")
        << QStringList{QStringLiteral("e.txt"), QStringLiteral("pq.txt"), QStringLiteral("d.txt")}
        << false << QStringList{QStringLiteral("calcdfrome(pq.txt|e.txt|d.txt)")}
        << QStringList{QStringLiteral("d successfully calculated and stored | d calculation "
                                      "complete | information")};
    QTest::newRow("generate prime")
        << QStringLiteral("prime") << QStringList{QStringLiteral("16"), QStringLiteral("p.txt")}
        << false << QStringList{QStringLiteral("findprimeprogress(16|p.txt)")}
        << QStringList{QStringLiteral("Prime number successfully generated and stored | Prime "
                                      "generated | information")};
    QTest::newRow("generate prime, program ends")
        << QStringLiteral("prime") << QStringList{QStringLiteral("16"), QStringLiteral("p.txt")}
        << true << QStringList{QStringLiteral("findprimeprogress(16|p.txt)")} << QStringList{};
  }
  void keyToolsRunThroughTheRunner() {
    QFETCH(QString, command);
    QFETCH(QStringList, answers);
    QFETCH(bool, programEnds);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, boxes);
    for (const QString& answer : answers) dialogs_.script.answer(answer);
    runner_.programEndsDuringTheWork = programEnds;
    KeyTools tools(dialogs_, engine_, runner_, table_);
    if (command == u"n") tools.calculateN();
    if (command == u"d") tools.findDFromE();
    if (command == u"prime") tools.generatePrime();
    QCOMPARE(recordedCalls(), calls);
    QCOMPARE(shownMessages(dialogs_.script), boxes);
    QCOMPARE(describeScreen(screen_), homeScreen);
  }

  // As for a wizard's run: an information box under the tool's title, no failure.
  void cancelledPrimeSearchSaysSo() {
    dialogs_.script.answer(QStringLiteral("16"));
    dialogs_.script.answer(QStringLiteral("p.txt"));
    runner_.cancelAtOnce = true;
    KeyTools(dialogs_, engine_, runner_, table_).generatePrime();
    QCOMPARE(recordedCalls(), QStringList{QStringLiteral("findprimeprogress(16|p.txt)")});
    QCOMPARE(shownMessages(dialogs_.script),
             QStringList{QStringLiteral("Prime search cancelled by the user; no prime file was "
                                        "written | Generate prime | information")});
  }
};

QTEST_GUILESS_MAIN(TestFlows)
#include "test_flows.moc"

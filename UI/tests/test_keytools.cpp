// The three key tools against scripted dialogs and the recording engine: every prompt in its
// order, every way a command ends, the arguments the engine gets, and the window left alone.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/dialogs.h"
#include "display/decrypted_text_view.h"
#include "engine/engine_binding.h"
#include "filechooser/drive_list.h"
#include "filechooser/file_list.h"
#include "filechooser/folder_list.h"
#include "mainwindow/frmRSA.h"
#include "recording_engine.h"
#include "support/chooser.h"
#include "support/recorded_calls.h"
#include "support/scripted_dialogs.h"
#include "support/system_encoding.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/window_elements.h"
#include "support/wizard_state.h"

namespace {

// The drive table is rooted at the folder of temporary files, so a folder that QTemporaryDir makes
// there can be written as a drive path. successBoxSaysWhereARelativeOutputWent relies on this when
// it builds its expected folder name.
drives::DriveTable keyToolsDriveTable() {
  return testDriveTable(QDir::tempPath());
}

// Everything of the window that a command could change, one line each.
QString describeWindowState(const frmRSA& window) {
  const WindowElements e = elementsOf(window);
  QStringList lines;
  // The tests compare this text from before and after a command, so a part of the window with no
  // line here could change without a test noticing. When a command gains something new to touch,
  // add its line here.
  lines << "cmdencstep2 " + shownOrHidden(e.cmdencstep2)
        << "cmdencstep3 " + shownOrHidden(e.cmdencstep3)
        << "cmddecstep2 " + shownOrHidden(e.cmddecstep2)
        << "cmddecstep3 " + shownOrHidden(e.cmddecstep3)
        << QStringLiteral("cmdgo ") + (e.cmdgo->isEnabled() ? "enabled" : "disabled")
        << "frameselfile " + e.frameselfile->title()
        << "txtfile " + shownOrHidden(e.txtfile) + " " + e.txtfile->toPlainText()
        << "framedecfile " + shownOrHidden(e.framedecfile)
        << "encryption's paths " + encryptionVariables(window).join(u'|')
        << "decryption's paths " + decryptionVariables(window).join(u'|')
        << "drvlist " + e.drvlist->Drive() << "dirlist " + e.dirlist->Path()
        << "filelist " + e.filelist->Path()
        << QStringLiteral("filelist index %1 ").arg(e.filelist->ListIndex()) +
               e.filelist->FileName();
  return lines.join(u'\n');
}

// An empty title counts as the application's own, so the expected texts below name the title the
// user would see. Both promptsShown and messagesShown go through here.
QString effectiveTitle(const QString& title) {
  return title.isEmpty() ? applicationTitle : title;
}

// Gives each prompt as "text | title" in the order asked, the form of the prompt constants below.
// Comparing the whole list therefore checks the wording, the titles and the order at once.
QStringList promptsShown(const ScriptedDialogs& dialogs) {
  QStringList shown;
  for (const AskedPrompt& prompt : dialogs.prompts())
    shown << prompt.prompt + QStringLiteral(" | ") + effectiveTitle(prompt.title);
  return shown;
}

// Gives each message box in the form of the message constants below, "text | title | icon", in the
// order shown.
QStringList messagesShown(const ScriptedDialogs& dialogs) {
  QStringList shown;
  for (const ShownMessage& message : dialogs.messages()) {
    // The recorded message is const, so its title is filled in on a copy; the record in the
    // dialogs stays as the window gave it.
    ShownMessage seen = message;
    seen.title = effectiveTitle(message.title);
    shown << describe(seen);
  }
  return shown;
}

// Maps the "command" column of the data tables to its menu item. A name other than the first two
// gives the prime command, so a new command needs its own line here before a row can use it.
QAction* menuItem(frmRSA& window, const QString& command) {
  const WindowElements e = elementsOf(window);
  if (command == u"calculaten") return e.mnufilecalculaten;
  if (command == u"finddfrome") return e.mnufilefinddfrome;
  return e.mnufilegenerateprime;
}

// The prompts as promptsShown writes them. A change of wording or title in the window has to be
// made here too, since they are compared letter by letter.
const QString pqPrompt =
    QStringLiteral("Enter path of the file containing p and q | Input p, q file");
const QString nPrompt =
    QStringLiteral("Enter path of the file in which n is to be stored | Input n file");
const QString ePrompt = QStringLiteral("Enter path of the file containing e | Input e file");
const QString dPrompt =
    QStringLiteral("Enter path of the file in which d is to be stored | Input d file");
const QString bitsPrompt =
    QStringLiteral("Enter order of prime(number of bits in the prime) | RSA");
const QString primePrompt = QStringLiteral(
    "Enter path of the file in which prime number is to be stored | Input prime file");

// One box for success and one for failure of each command, then the box for a number of bits that
// is zero or below. The icon belongs to the text: the failure of "find d" is an exclamation, the
// other failures are information.
const QString nDone =
    QStringLiteral("n successfully calculated and stored | n calculated | information");
const QString nFailed = QStringLiteral("Wrong file path | n not calculated | information");
const QString dDone =
    QStringLiteral("d successfully calculated and stored | d calculation complete | information");
const QString dFailed =
    QStringLiteral("Wrong choice of p/q/e or wrong filepath | Calculate d from e | exclamation");
const QString primeDone = QStringLiteral(
    "Prime number successfully generated and stored | Prime generated | information");
const QString primeFailed =
    QStringLiteral("Wrong output file path | Prime not generated | information");
const QString zeroBits =
    QStringLiteral("Number of bits in prime cannot be <= 0 | Zero bits | information");

}  // namespace

// Each test builds its own dialogs, engine binding and window, so what the rows could share is the
// recording engine's state, which init clears. Most tests follow one pattern: queue the answers,
// trigger a menu item, then compare prompts, engine calls and messages.
class KeyToolsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before every data row, not just once for each test function. Without it the
  // calls recorded in one row would still be in recordedCalls() in the next.
  void init() { recording_reset(); }

  void commandRunsAsScripted_data();
  void commandRunsAsScripted();
  void numberOfBitsThatIsNoNumberGoesToTheTrap_data();
  void numberOfBitsThatIsNoNumberGoesToTheTrap();
  void numberOfBitsPastTheRangeSaysWhatAPrimeCanHave_data();
  void numberOfBitsPastTheRangeSaysWhatAPrimeCanHave();
  void missingEngineLibraryGoesToTheTrap_data();
  void missingEngineLibraryGoesToTheTrap();
  void successBoxSaysWhereARelativeOutputWent_data();
  void successBoxSaysWhereARelativeOutputWent();
  void engineWithoutItsCauseGivesTheFixedBoxAlone_data();
  void engineWithoutItsCauseGivesTheFixedBoxAlone();
  void keyToolsBetweenTwoWizardStepsLeaveTheWizardWhereItWas();
};

// Each row is one run of a command: what the user answers, what the engine returns, and then the
// prompts, engine calls and messages expected. An empty "calls" list says that the command must
// end before it reaches the engine, whatever engineResult holds.
void KeyToolsTest::commandRunsAsScripted_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<int>("engineResult");
  QTest::addColumn<QStringList>("prompts");
  QTest::addColumn<QStringList>("calls");
  QTest::addColumn<QStringList>("messages");

  const QString pq = QStringLiteral("c:\\keys\\pq.txt");
  const QString n = QStringLiteral("c:\\keys\\n.txt");
  const QString e = QStringLiteral("c:\\keys\\e.txt");
  const QString d = QStringLiteral("c:\\keys\\d.txt");
  const QString prime = QStringLiteral("c:\\keys\\prime.txt");

  QTest::newRow("calculate n") << "calculaten" << QStringList{pq, n} << 0
                               << QStringList{pqPrompt, nPrompt}
                               << QStringList{"calcn(" + pq + "|" + n + ")"} << QStringList{nDone};
  QTest::newRow("calculate n, engine fails")
      << "calculaten" << QStringList{pq, n} << 1 << QStringList{pqPrompt, nPrompt}
      << QStringList{"calcn(" + pq + "|" + n + ")"} << QStringList{nFailed};
  // Together with the row above, which answers 1, this fixes that a negative result is a failure
  // as well as a positive one; a test for "greater than 0" in the window would fail here.
  QTest::newRow("calculate n, engine answers -3")
      << "calculaten" << QStringList{pq, n} << -3 << QStringList{pqPrompt, nPrompt}
      << QStringList{"calcn(" + pq + "|" + n + ")"} << QStringList{nFailed};
  // The blank before and after the first path, the tab after the second and the forward slash all
  // reach the engine as typed. Blanks are trimmed from the number of bits only, never from these
  // paths.
  QTest::newRow("calculate n, paths untrimmed, slashes kept")
      << "calculaten" << QStringList{" c:\\my keys\\pq.txt ", "relative/n.txt\t"} << 0
      << QStringList{pqPrompt, nPrompt}
      << QStringList{"calcn( c:\\my keys\\pq.txt |relative/n.txt\t)"} << QStringList{nDone};
  // An empty answer is a cancel: the second prompt is not asked, the engine is not called and no
  // box appears.
  QTest::newRow("calculate n, no p,q file")
      << "calculaten" << QStringList{""} << 0 << QStringList{pqPrompt} << QStringList{}
      << QStringList{};
  QTest::newRow("calculate n, no n file")
      << "calculaten" << QStringList{pq, ""} << 0 << QStringList{pqPrompt, nPrompt} << QStringList{}
      << QStringList{};

  // A path that would reach the engine as another name is refused as a wrong one, uncalled.
  const QString lacking = QStringLiteral("c:\\keys\\") + lackingInTheSystemEncoding();
  // The engine would answer 0 here, so the failure box can only come from the window's own refusal
  // of the path. All prompts are still asked first.
  QTest::newRow("calculate n, a path the system's encoding lacks")
      << "calculaten" << QStringList{pq, lacking} << 0 << QStringList{pqPrompt, nPrompt}
      << QStringList{} << QStringList{nFailed};
  QTest::newRow("find d, a path the system's encoding lacks")
      << "finddfrome" << QStringList{lacking, pq, d} << 0 << QStringList{ePrompt, pqPrompt, dPrompt}
      << QStringList{} << QStringList{dFailed};
  QTest::newRow("prime, a path the system's encoding lacks")
      << "generateprime" << QStringList{"64", lacking} << 0 << QStringList{bitsPrompt, primePrompt}
      << QStringList{} << QStringList{primeFailed};

  QTest::newRow("find d, p,q file first to the engine")
      << "finddfrome" << QStringList{e, pq, d} << 0 << QStringList{ePrompt, pqPrompt, dPrompt}
      << QStringList{"calcdfrome(" + pq + "|" + e + "|" + d + ")"} << QStringList{dDone};
  // The letters show the change of order: the user gives e as A, the p,q file as B and the d file
  // as C, and the engine gets B, A, C. Paths swapped by mistake would show at once.
  QTest::newRow("find d, engine fails")
      << "finddfrome" << QStringList{"A", "B", "C"} << 1 << QStringList{ePrompt, pqPrompt, dPrompt}
      << QStringList{"calcdfrome(B|A|C)"} << QStringList{dFailed};
  QTest::newRow("find d, no e file") << "finddfrome" << QStringList{""} << 0 << QStringList{ePrompt}
                                     << QStringList{} << QStringList{};
  QTest::newRow("find d, no p,q file")
      << "finddfrome" << QStringList{e, ""} << 0 << QStringList{ePrompt, pqPrompt} << QStringList{}
      << QStringList{};
  QTest::newRow("find d, no d file")
      << "finddfrome" << QStringList{e, pq, ""} << 0 << QStringList{ePrompt, pqPrompt, dPrompt}
      << QStringList{} << QStringList{};

  QTest::newRow("prime") << "generateprime" << QStringList{"512", prime} << 0
                         << QStringList{bitsPrompt, primePrompt}
                         << QStringList{"findprimeprogress(512|" + prime + ")"}
                         << QStringList{primeDone};
  QTest::newRow("prime, engine fails")
      << "generateprime" << QStringList{"64", prime} << 1 << QStringList{bitsPrompt, primePrompt}
      << QStringList{"findprimeprogress(64|" + prime + ")"} << QStringList{primeFailed};
  // Only a search stopped by the user ends quietly; a stop nobody asked for is a failure.
  QTest::newRow("prime, engine stopped without Cancel")
      << "generateprime" << QStringList{"64", prime} << 2 << QStringList{bitsPrompt, primePrompt}
      << QStringList{"findprimeprogress(64|" + prime + ")"} << QStringList{primeFailed};
  // An empty answer ends the command quietly, while a typed zero or a lone blank each bring up a
  // box; the three cases must stay apart.
  QTest::newRow("prime, no number of bits")
      << "generateprime" << QStringList{""} << 0 << QStringList{bitsPrompt} << QStringList{}
      << QStringList{};
  // Unlike the output paths of the other two commands, an empty prime path is no cancel: the
  // engine is called with it, and its result, 1 here, gives the failure box.
  QTest::newRow("prime, no prime file is handed on")
      << "generateprime" << QStringList{"64", ""} << 1 << QStringList{bitsPrompt, primePrompt}
      << QStringList{"findprimeprogress(64|)"} << QStringList{primeFailed};
  // 32767 is the largest signed 16-bit number. One more, 32768, goes to the trap instead, as the
  // tests further down check.
  QTest::newRow("prime, largest number of bits")
      << "generateprime" << QStringList{"32767", prime} << 0 << QStringList{bitsPrompt, primePrompt}
      << QStringList{"findprimeprogress(32767|" + prime + ")"} << QStringList{primeDone};
  // Blanks and tabs around the number, a plus sign and leading zeros are all accepted: " \t+0064
  // " reaches the engine as 64.
  QTest::newRow("prime, blanks and sign around the number")
      << "generateprime" << QStringList{" \t+0064  ", prime} << 0
      << QStringList{bitsPrompt, primePrompt} << QStringList{"findprimeprogress(64|" + prime + ")"}
      << QStringList{primeDone};
  // The window refuses 0 and below but not 1; whether a prime of one bit can be made is left to
  // the engine, whose scripted 1 gives the failure box.
  QTest::newRow("prime, one bit goes to the engine")
      << "generateprime" << QStringList{"1", prime} << 1 << QStringList{bitsPrompt, primePrompt}
      << QStringList{"findprimeprogress(1|" + prime + ")"} << QStringList{primeFailed};
  // These are numbers within the 16-bit range, down to its lower end -32768, so they get the "Zero
  // bits" box and not the trap. The path prompt is not asked after them.
  for (const char* none : {"0", "-5", " -0 ", "-32768"}) {
    // The quotes in the row's name keep the blanks of " -0 " visible in the test output.
    QTest::newRow(qPrintable(QStringLiteral("prime, zero bits from \"%1\"").arg(none)))
        << "generateprime" << QStringList{none} << 0 << QStringList{bitsPrompt} << QStringList{}
        << QStringList{zeroBits};
  }
}

// Runs one row of the table. The engine's result and the user's answers must be set before the
// trigger, because the command runs to its end inside trigger().
void KeyToolsTest::commandRunsAsScripted() {
  QFETCH(QString, command);
  QFETCH(QStringList, answers);
  QFETCH(int, engineResult);
  QFETCH(QStringList, prompts);
  QFETCH(QStringList, calls);
  QFETCH(QStringList, messages);

  ScriptedDialogs dialogs;
  EngineBinding engine(QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR));
  frmRSA window(dialogs, engine, keyToolsDriveTable());
  window.show();
  const QString before = describeWindowState(window);

  // The engine's result is set for one entry by name, so the name must match the function the
  // command calls. The prime command uses findprimeprogress.
  const QString entry = command == u"calculaten"   ? QStringLiteral("calcn")
                        : command == u"finddfrome" ? QStringLiteral("calcdfrome")
                                                   : QStringLiteral("findprimeprogress");
  recording_answer_next(entry.toLatin1().constData(), static_cast<int16_t>(engineResult));
  for (const QString& answer : answers) dialogs.answer(answer);

  menuItem(window, command)->trigger();

  // A failed QCOMPARE leaves the function, so the checks follow the order of the command: a wrong
  // prompt is reported before the engine call or message that it spoils.
  QCOMPARE(promptsShown(dialogs), prompts);
  QCOMPARE(recordedCalls(), calls);
  QCOMPARE(messagesShown(dialogs), messages);
  QVERIFY(dialogs.verifyAllAnswered());
  // This holds for every row: success, failure and cancel alike leave the chooser, the wizard
  // buttons and the chosen paths as they were.
  QCOMPARE(describeWindowState(window), before);
}

void KeyToolsTest::numberOfBitsThatIsNoNumberGoesToTheTrap_data() {
  QTest::addColumn<QString>("typed");
  // Besides text that is no decimal number, the list holds the first values outside the 16-bit
  // range on each side, 32768 and -32769, and one with far too many digits. The lone blank differs
  // from an empty answer, which would end the command with no box.
  for (const char* typed : {"abc", "12abc", "6 4", "1.5", "0x40", "&H40", "1e3", "+", "-", " ",
                            "--5", "32768", "-32769", "99999999999999999999999999"}) {
    QTest::newRow(typed) << QString::fromLatin1(typed);
  }
  // Digits of another script are no decimal digits.
  QTest::newRow("arabic-indic digits") << QStringLiteral("\u0666\u0664");
}

// One prompt, no engine call and one box titled after the command. The text is checked only for
// the user's input, because the wording differs between input that is no number and a number out
// of range.
void KeyToolsTest::numberOfBitsThatIsNoNumberGoesToTheTrap() {
  QFETCH(QString, typed);

  ScriptedDialogs dialogs;
  EngineBinding engine(QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR));
  frmRSA window(dialogs, engine, keyToolsDriveTable());
  dialogs.answer(typed);

  elementsOf(window).mnufilegenerateprime->trigger();

  QCOMPARE(promptsShown(dialogs), QStringList{bitsPrompt});
  QCOMPARE(recordedCalls(), QStringList{});
  QCOMPARE(dialogs.messages().size(), 1);
  const ShownMessage& trap = dialogs.messages().first();
  QCOMPARE(trap.title, QStringLiteral("Generate prime"));
  QCOMPARE(trap.icon, MessageIcon::information);
  // The quotes are part of what is looked for. Without them, input such as "-", "+" or a blank
  // could be found by chance elsewhere in the message.
  QVERIFY2(trap.text.contains(u'"' + typed + u'"'), qPrintable(trap.text));
}

void KeyToolsTest::numberOfBitsPastTheRangeSaysWhatAPrimeCanHave_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("text");
  QTest::newRow("40000") << "40000"
                         << "A prime can have at most 32767 bits; \"40000\" is too many";
  // The range is judged with the blank left out, yet the message quotes the input with its blank,
  // just as it was typed.
  QTest::newRow("32768") << " 32768"
                         << "A prime can have at most 32767 bits; \" 32768\" is too many";
  // A hundred digits fit no built-in integer type, so a plain conversion fails just as it does for
  // "abc". The message must still say "too many" and not that the input is no number.
  QTest::newRow("a hundred digits")
      << QString(100, u'9')
      << "A prime can have at most 32767 bits; \"" + QString(100, u'9') + "\" is too many";
  // Below -32768 the message names the lower limit of 1 bit, while -32768 itself still gives the
  // "Zero bits" box.
  QTest::newRow("-40000") << "-40000"
                          << "A prime has at least 1 bit; \"-40000\" is too few";
}

// Past the 16-bit range the trap says what a prime can have; within it, 0 and below still give
// the "Zero bits" box (the prime rows of the outcome table).
void KeyToolsTest::numberOfBitsPastTheRangeSaysWhatAPrimeCanHave() {
  QFETCH(QString, typed);
  QFETCH(QString, text);
  ScriptedDialogs dialogs;
  EngineBinding engine(QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR));
  frmRSA window(dialogs, engine, keyToolsDriveTable());
  dialogs.answer(typed);

  elementsOf(window).mnufilegenerateprime->trigger();

  // The range is refused before the engine is involved. Here the whole text is compared, unlike in
  // the test above, so the limit and the quoted input must both be right.
  QCOMPARE(recordedCalls(), QStringList{});
  QCOMPARE(shownMessages(dialogs),
           QStringList{text + QStringLiteral(" | Generate prime | information")});
}

// The output path has a column of its own and is left out of "answers"; the test adds it as the
// last answer, since each command asks for its output last.
void KeyToolsTest::successBoxSaysWhereARelativeOutputWent_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<QString>("output");  // as typed; "%1" is the working folder as a drive path
  QTest::addColumn<QString>("note");
  QTest::newRow("n, in the working folder")
      << "calculaten" << QStringList{"pq.txt"} << "n.txt"
      << "The output file n.txt was written to the folder %1, the program's working folder.";
  // "%1" stands twice in this note and arg() replaces both. With a working folder d:\work the note
  // names d:\work\keys first and d:\work after it.
  QTest::newRow("d, in a folder below it")
      << "finddfrome" << QStringList{"e.txt", "pq.txt"} << "keys\\d.txt"
      << "The output file keys\\d.txt was written to the folder %1\\keys, reached from the "
         "program's working folder %1.";
  // A path that carries its drive already says where the file went, so the box must have no note
  // at all.
  QTest::newRow("prime, a path with its drive")
      << "generateprime" << QStringList{"16"} << "c:\\p.txt"
      << "";
}

// The key tools' outputs, typed without their folder, go to the program's working folder, which
// the success box names as the windows name folders.
void KeyToolsTest::successBoxSaysWhereARelativeOutputWent() {
  QFETCH(QString, command);
  QFETCH(QStringList, answers);
  QFETCH(QString, output);
  QFETCH(QString, note);
  // The folder is made inside the one that the drive table shows as a drive; elsewhere the
  // expected "d:\" path would not hold. Qt replaces the XXXXXX with random characters.
  QTemporaryDir working(QDir::tempPath() + QStringLiteral("/working-XXXXXX"));
  QVERIFY(working.isValid());
  // The current folder belongs to the whole process, so the old one is kept to be put back after
  // the command.
  const QString before = QDir::currentPath();
  QVERIFY(QDir::setCurrent(working.path()));
  ScriptedDialogs dialogs;
  EngineBinding engine(QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR));
  frmRSA window(dialogs, engine, keyToolsDriveTable());
  for (const QString& answer : answers + QStringList{output}) dialogs.answer(answer);
  menuItem(window, command)->trigger();
  // Put back before the comparisons: a failed one leaves the function at once, and later tests
  // would then run in a folder that QTemporaryDir has deleted.
  QVERIFY(QDir::setCurrent(before));
  QCOMPARE(dialogs.messages().size(), 1);
  // "d:" is the folder of temporary files, which holds the working folder.
  const QString workingFolder = QStringLiteral("d:\\") + QFileInfo(working.path()).fileName();
  // An empty note takes its own branch because arg() on a text without a place marker prints a Qt
  // warning.
  QCOMPARE(dialogs.messages().constFirst().informative,
           note.isEmpty() ? QString() : note.arg(workingFolder));
}

void KeyToolsTest::engineWithoutItsCauseGivesTheFixedBoxAlone_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<QString>("box");
  QTest::newRow("calculate n") << "calculaten" << QStringList{"pq.txt", "n.txt"}
                               << "Wrong file path | n not calculated | information";
  QTest::newRow("find d from e") << "finddfrome" << QStringList{"e.txt", "pq.txt", "d.txt"}
                                 << dFailed;
}

// An engine from before lastfailure, whose calls all fail: each fixed box as it always was, with
// nothing under it.
void KeyToolsTest::engineWithoutItsCauseGivesTheFixedBoxAlone() {
  QFETCH(QString, command);
  QFETCH(QStringList, answers);
  QFETCH(QString, box);
  ScriptedDialogs dialogs;
  EngineBinding engine(QStringLiteral("partialengine"), QStringLiteral(PARTIAL_ENGINE_DIR));
  // Guards the ground of the test: with an engine that does provide lastfailure, the checks below
  // would be about another case.
  QVERIFY(!engine.provides("lastfailure"));
  frmRSA window(dialogs, engine, keyToolsDriveTable());
  for (const QString& answer : answers) dialogs.answer(answer);
  menuItem(window, command)->trigger();
  QCOMPARE(shownMessages(dialogs), QStringList{box});
  // The informative text is the smaller text under the box's main one. The list of shown messages
  // is compared apart from it, so it needs this check of its own.
  QCOMPARE(dialogs.messages().constFirst().informative, QString());
}

void KeyToolsTest::missingEngineLibraryGoesToTheTrap_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<QString>("trapTitle");
  QTest::newRow("calculate n") << "calculaten" << QStringList{"pq.txt", "n.txt"} << "Calculate n";
  QTest::newRow("find d from e") << "finddfrome" << QStringList{"e.txt", "pq.txt", "d.txt"}
                                 << "Calulate d from e";
  QTest::newRow("generate prime") << "generateprime" << QStringList{"64", "prime.txt"}
                                  << "Generate prime";
}

// The engine library is looked for in an empty folder, so it cannot be found. Building the binding
// and the window must still work; the failure comes up only when a command needs the engine, and
// it ends in a box.
void KeyToolsTest::missingEngineLibraryGoesToTheTrap() {
  QFETCH(QString, command);
  QFETCH(QStringList, answers);
  QFETCH(QString, trapTitle);

  const QTemporaryDir emptyFolder;
  QVERIFY(emptyFolder.isValid());
  ScriptedDialogs dialogs;
  EngineBinding engine(QStringLiteral("nosuchengine"), emptyFolder.path());
  frmRSA window(dialogs, engine, keyToolsDriveTable());
  window.show();
  const QString before = describeWindowState(window);
  for (const QString& answer : answers) dialogs.answer(answer);

  menuItem(window, command)->trigger();

  // All the questions are asked before the missing library is noticed: three prompts for "find d",
  // two for each of the others.
  QCOMPARE(dialogs.prompts().size(), answers.size());
  QCOMPARE(dialogs.messages().size(), 1);
  const ShownMessage& trap = dialogs.messages().first();
  QCOMPARE(trap.title, trapTitle);
  QCOMPARE(trap.icon, MessageIcon::information);
  // The user must be able to see which file was looked for, so the box has to name it.
  QVERIFY2(trap.text.contains(engine.libraryFileName()), qPrintable(trap.text));
  QCOMPARE(describeWindowState(window), before);
  // The trap ends the command only: the next run asks every question again.
  for (const QString& answer : answers) dialogs.answer(answer);
  menuItem(window, command)->trigger();
  // The dialogs keep the records of both runs, so the counts are totals: for "find d" 3 prompts
  // become 6, and 1 message becomes 2.
  QCOMPARE(dialogs.prompts().size(), 2 * answers.size());
  QCOMPARE(dialogs.messages().size(), 2);
}

// Checks that the key tools keep their paths to themselves: three of them run in the middle of an
// encryption, which then has to finish with the files chosen earlier.
void KeyToolsTest::keyToolsBetweenTwoWizardStepsLeaveTheWizardWhereItWas() {
  const QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const QString plain = folder.filePath(QStringLiteral("plain.txt"));
  const QString efile = folder.filePath(QStringLiteral("e.txt"));
  const QString nfile = folder.filePath(QStringLiteral("n.txt"));
  // The plain text starts with the character 7, whose code is 55. That is the number looked for in
  // the encryptmsg call at the end.
  for (const QString& path : {plain, efile, nfile}) writeFile(path, "7\r\n");
  ScriptedDialogs dialogs;
  EngineBinding engine(QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR));
  frmRSA window(dialogs, engine, keyToolsDriveTable());
  window.show();
  const WindowElements e = elementsOf(window);

  // The encryption wizard at its second step: text file and e file chosen, "Next >>" to the n
  // file showing, and the e file still selected in the chooser.
  QVERIFY(selectInChooser(window, plain));
  // Each wizard step takes the file that is selected in the chooser at that moment, so every
  // selection has to come before its trigger or click.
  e.mnufileencrypt->trigger();
  QVERIFY(selectInChooser(window, efile));
  e.cmdencstep2->click();
  QVERIFY(e.cmdencstep3->isVisibleTo(&window));
  QCOMPARE(encryptionVariables(window).at(1), driveC(efile));
  // Drops the instructions the wizard has shown so far; otherwise they would stand before the
  // three messages compared below.
  dialogs.clear();
  const QString midway = describeWindowState(window);

  // One queue serves three commands: the first two answers go to "calculate n", the next three to
  // "find d" and the last two to "generate prime". The triggers below must keep this order.
  for (const char* answer :
       {"pq.txt", "n-out.txt", "e.txt", "pq.txt", "d-out.txt", "16", "prime.txt"}) {
    dialogs.answer(answer);
  }
  e.mnufilecalculaten->trigger();
  e.mnufilefinddfrome->trigger();
  e.mnufilegenerateprime->trigger();
  QCOMPARE(messagesShown(dialogs), (QStringList{nDone, dDone, primeDone}));
  QCOMPARE(describeWindowState(window), midway);

  // The wizard goes on from where it was, with the files chosen before the key tools ran.
  recording_reset();
  // The n file is selected only now, after the key tools have run, and the step takes it together
  // with the text and e file from before.
  QVERIFY(selectInChooser(window, nfile));
  dialogs.answer(driveC(folder.filePath(QStringLiteral("cipher.txt"))));
  e.cmdencstep3->click();
  // The run's first call after the release that begins it.
  const QStringList calls = recordedCalls();
  // Makes sure there is a second call before calls[1] is read.
  QVERIFY(calls.size() > 1);
  QCOMPARE(calls.first(), QStringLiteral("releasefiles()"));
  // Only the start of the call is compared, up to the n file; the "|" after it makes sure the path
  // ends there and is not just the beginning of a longer one.
  QVERIFY2(calls[1].startsWith(QStringLiteral("encryptmsg(55|") + driveCForEngine(efile) + u'|' +
                               driveCForEngine(nfile) + u'|'),
           qPrintable(calls[1]));
  // The key tools' three messages are still in the record, so the wizard's result is the last one.
  QCOMPARE(dialogs.messages().last().text, QStringLiteral("File successfully encrypted"));
}

QTEST_MAIN(KeyToolsTest)
#include "test_keytools.moc"

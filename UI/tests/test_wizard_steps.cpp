// The steps of both wizards in the real window, with scripted dialogs and the recording engine:
// what each step shows and leaves, and every way out of step 3.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "display/decrypted_text_view.h"
#include "engine/engine_binding.h"
#include "filechooser/file_list.h"
#include "recording_engine.h"
#include "support/chooser.h"
#include "support/invisible_characters.h"
#include "support/recorded_calls.h"
#include "support/system_encoding.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/textbook_key.h"
#include "support/window_fixture.h"
#include "support/wizard_clicks.h"
#include "support/wizard_state.h"

namespace {

// Each expected message is one string, "text | title | icon", so a comparison with takeMessages
// checks the wording, the box title and the icon at once. A change to any of the three in the
// program must be repeated here.
const QString noFileChosen = QStringLiteral("No file was chosen | File not selected | information");
const QString wrongFilePathEnc = QStringLiteral("Wrong file path | Encrypt message | information");
const QString wrongFilePathDec = QStringLiteral("Wrong file path | Decrypt message | information");
const QString encrypted =
    QStringLiteral("File successfully encrypted | Encryption complete | information");
const QString decrypted =
    QStringLiteral("File successfully decrypted | Decryption complete | information");
// The captions the window shows while it waits for a key file or for n. wizardState reports the
// current one, so the tests use it to tell which step the window stands at.
const QString keyCaption = QStringLiteral("Select file containing encryption key");
const QString dKeyCaption = QStringLiteral("Select file containing decryption key");
const QString nCaption = QStringLiteral("Select file containing n");

}  // namespace

// QTest runs init and cleanup around each test and each data row, so every run gets a fresh window
// and an empty engine record, while the folder and its key files are shared by the whole class. A
// test selects files in the chooser, queues the answer to the output prompt, clicks, and then
// compares messages, window state, stored paths, engine calls and files on disk.
class TestWizardSteps : public WindowFixture {
  Q_OBJECT

  QTemporaryDir folder_;
  // The recording engine stands in for the real one: it logs its calls, and recording_answer_next
  // scripts what the next calls return. That lets a test fail the engine at a chosen character.
  EngineBinding engine_{QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR)};

  // One file has three spellings in these tests: native is its real path in the temporary folder,
  // typed is the drive C form a user would enter, and driveCForEngine is the form with "/" that
  // the engine gets. Comparing with the right one shows whether a path has been converted yet.
  QString native(const QString& name) const { return folder_.filePath(name); }
  QString typed(const QString& name) const { return driveC(native(name)); }
  void select(const QString& name) { selectOrFail(*window_, native(name)); }
  // List index -1 clears the selection, so the next step finds no file chosen.
  void selectNothing() { ui().filelist->setListIndex(-1); }

  // Stops with n.txt selected and the step 3 button not yet clicked. The instruction boxes of
  // steps 1 and 2 stay recorded, so a caller that compares the complete message list must call
  // dialogs_->clear() first; the others look only at the last message.
  void encryptUpToStep3(const QString& plain) {
    runUpToStep3(*window_, Wizard::encryption, folder_.path(), plain);
  }
  void decryptUpToStep3(const QString& cipher) {
    runUpToStep3(*window_, Wizard::decryption, folder_.path(), cipher);
  }

 private slots:
  // Runs once, before all tests. If the folder is not valid, QTest skips the tests instead of
  // letting each one fail on missing files. The key files written here are shared, so a test that
  // changed one would have to put it back.
  void initTestCase() {
    QVERIFY(folder_.isValid());
    textbook::writeKeyFiles(folder_.path());
  }

  // Several tests overwrite plain.txt or cipher.txt, so both are written anew each time. 72 and
  // 105 are the codes of "H" and "i", which makes the two files counterparts under the recording
  // engine. The reset lets call counts start at 0 for each test.
  void init() {
    recording_reset();
    writeFile(native("plain.txt"), "Hi\r\n");
    writeFile(native("cipher.txt"), "72+105+\r\n");
    openWindow(engine_, testDriveTable(folder_.path()));
  }

  void cleanup() { closeWindow(); }

  void encryptionStepByStep() {
    select(QStringLiteral("plain.txt"));
    ui().mnufileencrypt->trigger();
    QCOMPARE(takeMessages(*dialogs_), QStringList{instructionsForE});
    QCOMPARE(wizardState(*window_),
             (QStringList{"cmdencstep2", "go disabled", keyCaption, "text hidden/hidden"}));
    // At this point the path is still held as typed, with its drive letter; the native path
    // appears nowhere in the window's variables.
    QCOMPARE(window_->encryptionPaths().srcfile, typed("plain.txt"));

    select(QStringLiteral("e.txt"));
    click(ui().cmdencstep2);
    QCOMPARE(takeMessages(*dialogs_), QStringList{instructionsForN});
    QCOMPARE(wizardState(*window_),
             (QStringList{"cmdencstep3", "go disabled", nCaption, "text hidden/hidden"}));
    QCOMPARE(window_->encryptionPaths().keyfile, typed("e.txt"));

    select(QStringLiteral("n.txt"));
    // The answer has to be queued before the click, because step 3 asks for the output path while
    // the click is being handled.
    dialogs_->answer(typed("out.txt"));
    click(ui().cmdencstep3);
    QCOMPARE(takeMessages(*dialogs_), QStringList{encrypted});
    QCOMPARE(wizardState(*window_), homeState());
    // The output file is created under the path as typed; the engine gets it with "/".
    QVERIFY(QFileInfo::exists(native("out.txt")));
    // Only the last two calls are compared: the line end written after "Hi", then the release that
    // closes the run. The calls before them, one for each character, are left out.
    QCOMPARE(recordedCalls().sliced(recording_call_count() - 2),
             (QStringList{"putenter(" + driveCForEngine(native("out.txt")) + ")",
                          QStringLiteral("releasefiles()")}));
    // Step 3 has rewritten the two key paths to the engine form, while the source path stays as
    // typed. After step 2 the same keyfile was still in its typed form.
    QCOMPARE(encryptionVariables(*window_),
             (QStringList{typed("plain.txt"), driveCForEngine(native("e.txt")),
                          driveCForEngine(native("n.txt"))}));
  }

  void decryptionStepByStep() {
    select(QStringLiteral("cipher.txt"));
    ui().mnufiledecrypt->trigger();
    QCOMPARE(takeMessages(*dialogs_), QStringList{instructionsForD});
    QCOMPARE(wizardState(*window_),
             (QStringList{"cmddecstep2", "go disabled", dKeyCaption, "text hidden/hidden"}));

    select(QStringLiteral("d.txt"));
    click(ui().cmddecstep2);
    QCOMPARE(takeMessages(*dialogs_), QStringList{instructionsForN});
    QCOMPARE(wizardState(*window_),
             (QStringList{"cmddecstep3", "go disabled", nCaption, "text hidden/hidden"}));

    select(QStringLiteral("n.txt"));
    dialogs_->answer(typed("out.txt"));
    click(ui().cmddecstep3);
    QCOMPARE(takeMessages(*dialogs_), QStringList{decrypted});
    QCOMPARE(wizardState(*window_), homeState("shown"));
    // The display and the file differ on purpose. The text widget reports the line break as a
    // single "\n", while the file holds CR LF for the line and one more CR LF at the end of the
    // output.
    QCOMPARE(ui().txtfile->toPlainText(), QStringLiteral("Hi\n"));
    QCOMPARE(readFile(native("out.txt")), QByteArray("Hi\r\n\r\n"));
    QCOMPARE(decryptionVariables(*window_),
             (QStringList{typed("cipher.txt"), driveCForEngine(native("d.txt")),
                          driveCForEngine(native("n.txt"))}));

    // Step 1 of either wizard hides the decrypted text again, even without a file.
    selectNothing();
    ui().mnufileencrypt->trigger();
    QCOMPARE(takeMessages(*dialogs_), QStringList{noFileChosen});
    QCOMPARE(wizardState(*window_), homeState());
  }

  // "" from getfilename at step 2 or 3 leaves the same "Next >>" button to try again.
  void noFileAtStep2Or3_data() {
    QTest::addColumn<bool>("decryption");
    QTest::addColumn<int>("step");
    QTest::newRow("encryption step 2") << false << 2;
    QTest::newRow("encryption step 3") << false << 3;
    QTest::newRow("decryption step 2") << true << 2;
    QTest::newRow("decryption step 3") << true << 3;
  }

  // Goes to the chosen step, clicks its button with nothing selected, and checks that only that
  // step's own path changed. It then finishes the wizard from there to prove that the refused
  // click did no lasting harm.
  void noFileAtStep2Or3() {
    QFETCH(bool, decryption);
    QFETCH(int, step);
    select(decryption ? QStringLiteral("cipher.txt") : QStringLiteral("plain.txt"));
    decryption ? ui().mnufiledecrypt->trigger() : ui().mnufileencrypt->trigger();
    if (step == 3) {
      select(decryption ? QStringLiteral("d.txt") : QStringLiteral("e.txt"));
      click(decryption ? ui().cmddecstep2 : ui().cmdencstep2);
    }
    QPushButton* next = decryption ? (step == 2 ? ui().cmddecstep2 : ui().cmddecstep3)
                                   : (step == 2 ? ui().cmdencstep2 : ui().cmdencstep3);
    // Drops the instruction boxes from the steps above, so that the refused click must account for
    // the only message.
    dialogs_->clear();
    const QStringList before = wizardState(*window_);
    const QStringList variablesBefore =
        decryption ? decryptionVariables(*window_) : encryptionVariables(*window_);

    selectNothing();
    click(next);
    QCOMPARE(takeMessages(*dialogs_), QStringList{noFileChosen});
    QCOMPARE(wizardState(*window_), before);
    QStringList variablesAfter =
        decryption ? decryptionVariables(*window_) : encryptionVariables(*window_);
    // The list holds source, key and n in that order, so step 2 owns index 1 and step 3 owns index
    // 2. The refused step leaves its entry empty; putting the earlier value back lets one
    // comparison cover the other two.
    QCOMPARE(variablesAfter[step - 1], QString());
    variablesAfter[step - 1] = variablesBefore[step - 1];
    QCOMPARE(variablesAfter, variablesBefore);

    // Once a file is selected the same button goes on.
    if (step == 2) {
      select(decryption ? QStringLiteral("d.txt") : QStringLiteral("e.txt"));
      click(next);
      QCOMPARE(takeMessages(*dialogs_), QStringList{instructionsForN});
    }
    select(QStringLiteral("n.txt"));
    dialogs_->answer(typed("out.txt"));
    click(decryption ? ui().cmddecstep3 : ui().cmdencstep3);
    QCOMPARE(takeMessages(*dialogs_).last(), decryption ? decrypted : encrypted);
  }

  // Cancel at the prompt: encryption cannot create the output file and ends in its trap.
  void cancelAtEncryptionPrompt() {
    // Starting the decryption wizard first gives its variables a value, so the check below that
    // they are empty shows that the trap resets both wizards and not just the one that failed.
    select(QStringLiteral("cipher.txt"));
    ui().mnufiledecrypt->trigger();
    encryptUpToStep3(QStringLiteral("plain.txt"));
    dialogs_->clear();
    // A null string plays the part of Cancel at the prompt.
    dialogs_->answer(QString());
    click(ui().cmdencstep3);
    QCOMPARE(dialogs_->prompts().size(), 1);
    QCOMPARE(dialogs_->prompts()[0].prompt, outputPromptText);
    QCOMPARE(dialogs_->prompts()[0].title, QStringLiteral("Output file path"));
    QCOMPARE(takeMessages(*dialogs_),
             QStringList{"The output file could not be created: no path was given | Encryption "
                         "error | exclamation"});
    QCOMPARE(wizardState(*window_), homeState());
    QCOMPARE(encryptionVariables(*window_), (QStringList{"", "", ""}));
    QCOMPARE(decryptionVariables(*window_), (QStringList{"", "", ""}));
    // Not even the release that normally begins a run was recorded: the missing path ends the step
    // before the engine is touched.
    QCOMPARE(recording_call_count(), 0);
  }

  // Cancel at the prompt: decryption ends quietly, with nothing created.
  void cancelAtDecryptionPrompt() {
    decryptUpToStep3(QStringLiteral("cipher.txt"));
    dialogs_->clear();
    dialogs_->answer(QString());
    click(ui().cmddecstep3);
    QCOMPARE(dialogs_->prompts().size(), 1);
    QCOMPARE(dialogs_->prompts()[0].prompt, outputPromptText);
    QCOMPARE(takeMessages(*dialogs_), QStringList{});
    // With no "Next >>" button visible, the state list has three entries instead of four. The
    // wizard is not reset here, unlike after a cancelled encryption.
    QCOMPARE(wizardState(*window_), (QStringList{"go disabled", nCaption, "text hidden/hidden"}));
    // All three paths are still in their typed form, so the conversion for the engine happens only
    // after a path has been given at the prompt.
    QCOMPARE(decryptionVariables(*window_),
             (QStringList{typed("cipher.txt"), typed("d.txt"), typed("n.txt")}));
    QCOMPARE(recording_call_count(), 0);
  }

  // An error code returned by the engine takes a different way out than the trap: a "Wrong file
  // path" box, no reset, and the paths kept.
  void engineFailureHalfwayInEncryption() {
    writeFile(native("plain.txt"), "abc\r\n");
    encryptUpToStep3(QStringLiteral("plain.txt"));
    dialogs_->clear();
    // Answers are used up in order: "a" gets 0, which counts as success, and "b" gets the failure.
    // "c" is never sent, which the call count below confirms.
    recording_answer_next("encryptmsg", 0);
    recording_answer_next("encryptmsg", ENCRYPTDECRYPT_FAILED);
    dialogs_->answer(typed("out.txt"));
    click(ui().cmdencstep3);
    QCOMPARE(takeMessages(*dialogs_), QStringList{wrongFilePathEnc});
    // The release that begins the run, the two calls, the release that ends it.
    QCOMPARE(recording_call_count(), 4);
    QCOMPARE(recordedCalls().last(), QStringLiteral("releasefiles()"));
    // Not reset: no "Next >>", "Go" disabled, the paths kept in their engine form.
    QCOMPARE(wizardState(*window_), (QStringList{"go disabled", nCaption, "text hidden/hidden"}));
    QCOMPARE(encryptionVariables(*window_),
             (QStringList{typed("plain.txt"), driveCForEngine(native("e.txt")),
                          driveCForEngine(native("n.txt"))}));
    // The File menu goes on from there.
    ui().mnufileencrypt->trigger();
    QCOMPARE(takeMessages(*dialogs_), QStringList{instructionsForE});
    QCOMPARE(wizardState(*window_),
             (QStringList{"cmdencstep2", "go disabled", keyCaption, "text hidden/hidden"}));
  }

  void engineFailureHalfwayInDecryption() {
    // The codes sit on two lines, so the failure on 105 comes after the whole first line has been
    // decrypted.
    writeFile(native("cipher.txt"), "72+\r\n105+\r\n");
    decryptUpToStep3(QStringLiteral("cipher.txt"));
    dialogs_->clear();
    recording_answer_next("decryptmsg", 72);
    recording_answer_next("decryptmsg", ENCRYPTDECRYPT_KEY_UNREADABLE);
    // The old content makes the later check meaningful: the file must end up empty, so step 3
    // clears an existing output, and the "H" already decrypted is not left in it.
    writeFile(native("out.txt"), "old");
    dialogs_->answer(typed("out.txt"));
    click(ui().cmddecstep3);
    QCOMPARE(takeMessages(*dialogs_), QStringList{wrongFilePathDec});
    QCOMPARE(wizardState(*window_), (QStringList{"go disabled", nCaption, "text hidden/hidden"}));
    QCOMPARE(readFile(native("out.txt")), QByteArray());
    QCOMPARE(decryptionVariables(*window_),
             (QStringList{typed("cipher.txt"), driveCForEngine(native("d.txt")),
                          driveCForEngine(native("n.txt"))}));
  }

  // A failure caught by the trap: its description under "Encryption error", Reset of both
  // wizards, and a new run that opens the same files at once.
  void encryptionTrapThenNewRun_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("described");
    // The overlong line is the second one, after a short valid "ok".
    QTest::newRow("line too long") << QByteArray("ok\r\n") + QByteArray(32768, 'x')
                                   << QStringLiteral("out.txt") << QStringLiteral("Overflow");
    QTest::newRow("output is the file to encrypt")
        << QByteArray("keep me\r\n") << QStringLiteral("plain.txt")
        << QStringLiteral("the file to encrypt");
  }

  // Also starts a decryption first, so that the reset of both wizards can be seen, and then
  // repeats the encryption with the same file names to show that the failed run left them usable.
  void encryptionTrapThenNewRun() {
    QFETCH(QByteArray, text);
    QFETCH(QString, output);
    QFETCH(QString, described);
    writeFile(native("plain.txt"), text);
    select(QStringLiteral("cipher.txt"));
    ui().mnufiledecrypt->trigger();
    encryptUpToStep3(QStringLiteral("plain.txt"));
    dialogs_->clear();
    dialogs_->answer(typed(output));
    click(ui().cmdencstep3);
    const QStringList messages = takeMessages(*dialogs_);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(described), qPrintable(messages[0]));
    QVERIFY(messages[0].endsWith(QStringLiteral(" | Encryption error | exclamation")));
    QCOMPARE(wizardState(*window_), homeState());
    QCOMPARE(encryptionVariables(*window_), (QStringList{"", "", ""}));
    QCOMPARE(decryptionVariables(*window_), (QStringList{"", "", ""}));
    // When the output names the source, the refusal must come before the output is opened for
    // writing, or the text would be lost.
    if (output == u"plain.txt") QCOMPARE(readFile(native("plain.txt")), text);

    // Clears the calls of the failed run so that the count below covers the new run alone: the
    // opening release, one call for "a", the line end and the closing release make 4. The line end
    // is sent although the text has no line break.
    recording_reset();
    writeFile(native("plain.txt"), "a");
    encryptUpToStep3(QStringLiteral("plain.txt"));
    dialogs_->answer(typed("out.txt"));
    click(ui().cmdencstep3);
    QCOMPARE(takeMessages(*dialogs_).last(), encrypted);
    QCOMPARE(recording_call_count(), 4);
  }

  // Nothing the window shows or gives a screen reader holds a character that shows nothing: at
  // home and at each step of both wizards, whose captions change, and with decrypted text on
  // show. The boxes and prompts on the way are checked as the scripted dialogs record them.
  void noTextOfTheWindowHoldsAnInvisibleCharacter() {
    QCOMPARE(textsWithInvisibleCharacters(*window_), QStringList{});
    // Encryption comes first, so the loop ends with the decrypted text on show. The final
    // visibility check proves that the last scan really covered that text.
    for (const Wizard wizard : {Wizard::encryption, Wizard::decryption}) {
      const bool encrypting = wizard == Wizard::encryption;
      select(encrypting ? QStringLiteral("plain.txt") : QStringLiteral("cipher.txt"));
      (encrypting ? ui().mnufileencrypt : ui().mnufiledecrypt)->trigger();
      QCOMPARE(textsWithInvisibleCharacters(*window_), QStringList{});
      select(encrypting ? QStringLiteral("e.txt") : QStringLiteral("d.txt"));
      click(encrypting ? ui().cmdencstep2 : ui().cmddecstep2);
      QCOMPARE(textsWithInvisibleCharacters(*window_), QStringList{});
      select(QStringLiteral("n.txt"));
      dialogs_->answer(typed("out.txt"));
      click(encrypting ? ui().cmdencstep3 : ui().cmddecstep3);
      QCOMPARE(takeMessages(*dialogs_).last(), encrypting ? encrypted : decrypted);
      QCOMPARE(textsWithInvisibleCharacters(*window_), QStringList{});
    }
    QVERIFY(ui().txtfile->isVisible());
  }

  // A file to encrypt whose name no ANSI code page holds is read by its own name; an output that
  // the engine could not be told (a character the system's 8-bit encoding lacks) is refused,
  // saying so, before any file is made or the engine called.
  void namesOutsideTheSystemEncoding() {
    const QString source = QStringLiteral("\u16a0\u0394elta.txt");
    writeFile(native(source), "Hi\r\n");
    encryptUpToStep3(source);
    dialogs_->clear();
    // The character is picked at run time because which ones are lacking depends on the system's
    // encoding.
    const QString unnamable = typed("out ") + lackingInTheSystemEncoding() + QStringLiteral(".enc");
    dialogs_->answer(unnamable);
    click(ui().cmdencstep3);
    const QStringList messages = takeMessages(*dialogs_);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(
                 QStringLiteral("The path %1 cannot be handed to the engine: ").arg(unnamable)) &&
                 messages[0].endsWith(QStringLiteral(" | Encryption error | exclamation")),
             qPrintable(messages[0]));
    QCOMPARE(recordedCalls(), QStringList{});
    // The space in the pattern matters: it matches the refused name "out ...", but not out.txt or
    // out.enc, which other runs leave in the shared folder.
    QCOMPARE(QDir(folder_.path()).entryList({QStringLiteral("out *")}, QDir::Files), QStringList{});

    encryptUpToStep3(source);
    dialogs_->answer(typed("out.enc"));
    click(ui().cmdencstep3);
    QCOMPARE(takeMessages(*dialogs_).last(), encrypted);
    // 72 is the "H" of the source file. The engine is given the character code and the paths of e,
    // n and the output, but not the source path, which is why a source name outside the system
    // encoding works.
    QVERIFY2(recordedCalls().contains(QStringLiteral("encryptmsg(72|%1|%2|%3)")
                                          .arg(driveCForEngine(native("e.txt")),
                                               driveCForEngine(native("n.txt")),
                                               driveCForEngine(native("out.enc")))),
             qPrintable(recordedCalls().join(u'\n')));
  }

  // An output on a drive that the machine lacks: the trap says which drive, before any file or
  // engine call, and Reset follows.
  void outputOnAMissingDriveNamesTheDrive_data() {
    QTest::addColumn<bool>("decrypting");
    QTest::newRow("encryption") << false;
    QTest::newRow("decryption") << true;
  }
  void outputOnAMissingDriveNamesTheDrive() {
    QFETCH(bool, decrypting);
    if (decrypting) {
      decryptUpToStep3(QStringLiteral("cipher.txt"));
    } else {
      encryptUpToStep3(QStringLiteral("plain.txt"));
    }
    dialogs_->clear();
    dialogs_->answer(QStringLiteral("Q:\\out.enc"));
    click(decrypting ? ui().cmddecstep3 : ui().cmdencstep3);
    // The message repeats the path as typed, with a capital Q, but names the drive in lower case.
    QCOMPARE(takeMessages(*dialogs_),
             QStringList{QStringLiteral("The output file Q:\\out.enc could not be created: There "
                                        "is no drive q: | %1 | exclamation")
                             .arg(decrypting ? u"Decryption error"_qs : u"Encryption error"_qs)});
    QCOMPARE(recordedCalls(), QStringList{});
    QCOMPARE(wizardState(*window_), homeState());
  }

  // A relative output goes to the program's working folder, which the success box names, as the
  // chooser names folders; an output that names its folder gets the box alone.
  void successBoxSaysWhereARelativeOutputWent_data() {
    QTest::addColumn<bool>("decrypting");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("note");
    QTest::newRow("encryption, in the working folder")
        << false << "rel_out.enc"
        << "rel_out.enc"
        << "The output file rel_out.enc was written to the folder d:\\, the program's working "
           "folder.";
    QTest::newRow("decryption, in a folder below it")
        << true << "sub\\rel_out.txt"
        << "sub/rel_out.txt"
        << "The output file sub\\rel_out.txt was written to the folder d:\\sub, reached from the "
           "program's working folder d:\\.";
    QTest::newRow("encryption, a path with its folder") << false << ""
                                                        << "out.txt"
                                                        << "";
  }
  void successBoxSaysWhereARelativeOutputWent() {
    QFETCH(bool, decrypting);
    QFETCH(QString, output);
    QFETCH(QString, written);
    QFETCH(QString, note);
    QVERIFY(QDir(folder_.path()).mkpath(QStringLiteral("sub")));
    // The working folder belongs to the whole process. It is restored before the comparisons,
    // since a failing QCOMPARE returns at once and would leave the later tests running in the
    // temporary folder.
    const QString workingFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder_.path()));
    if (decrypting) {
      decryptUpToStep3(QStringLiteral("cipher.txt"));
    } else {
      encryptUpToStep3(QStringLiteral("plain.txt"));
    }
    dialogs_->clear();
    dialogs_->answer(output.isEmpty() ? typed(written) : output);
    click(decrypting ? ui().cmddecstep3 : ui().cmdencstep3);
    QVERIFY(QDir::setCurrent(workingFolder));
    // shownMessages is used rather than takeMessages because the recorded box is still needed on
    // the next line, where its informative text is read.
    QCOMPARE(shownMessages(*dialogs_), QStringList{decrypting ? decrypted : encrypted});
    QCOMPARE(dialogs_->messages().constLast().informative, note);
    QVERIFY(QFileInfo::exists(native(written)));
  }

  // Three runs in one window: a success that leaves text on show, a damaged cipher file that ends
  // in the trap, and a success again. Because of the first run, the home state after the trap also
  // proves that the reset hides the old text.
  void decryptionTrapThenNewRun() {
    decryptUpToStep3(QStringLiteral("cipher.txt"));
    dialogs_->answer(typed("out.txt"));
    click(ui().cmddecstep3);
    QCOMPARE(wizardState(*window_), homeState("shown"));
    dialogs_->clear();

    // "72+105+" is 7 characters long, so the stray blank is character 8, the place the message
    // gives.
    writeFile(native("cipher.txt"), "72+105+ \r\n");
    decryptUpToStep3(QStringLiteral("cipher.txt"));
    dialogs_->clear();
    dialogs_->answer(typed("out.txt"));
    click(ui().cmddecstep3);
    QCOMPARE(takeMessages(*dialogs_),
             QStringList{"Line 1 of " + typed("cipher.txt") +
                         " has text after its last \"+\", from character 8 | Decryption error | "
                         "exclamation"});
    QCOMPARE(wizardState(*window_), homeState());
    QCOMPARE(decryptionVariables(*window_), (QStringList{"", "", ""}));
    // The first run had filled this file. It is now empty, and the two valid codes ahead of the
    // stray blank have put nothing in it.
    QCOMPARE(readFile(native("out.txt")), QByteArray());

    writeFile(native("cipher.txt"), "72+\r\n");
    decryptUpToStep3(QStringLiteral("cipher.txt"));
    dialogs_->answer(typed("out.txt"));
    click(ui().cmddecstep3);
    QCOMPARE(takeMessages(*dialogs_).last(), decrypted);
    QCOMPARE(readFile(native("out.txt")), QByteArray("H\r\n\r\n"));
  }

  // Uses a second window with its own binding, next to the one from init, and calls encstep
  // directly instead of clicking. The binding is declared before the window, so it is destroyed
  // after it.
  void missingEngineIsTrapped() {
    EngineBinding none(QStringLiteral("nosuchengine"), folder_.path());
    frmRSA window(*dialogs_, none, testDriveTable(folder_.path()));
    QVERIFY(selectInChooser(window, native("plain.txt")));
    window.encstep(1);
    QVERIFY(selectInChooser(window, native("e.txt")));
    window.encstep(2);
    QVERIFY(selectInChooser(window, native("n.txt")));
    dialogs_->clear();
    dialogs_->answer(typed("out.txt"));
    // A library that cannot be found comes to light only here: choosing the source and the key in
    // steps 1 and 2 works without it. The message has to name the engine, and the wizard resets as
    // after any other trapped failure.
    window.encstep(3);
    const QStringList messages = takeMessages(*dialogs_);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(QStringLiteral("nosuchengine")), qPrintable(messages[0]));
    QVERIFY(messages[0].endsWith(QStringLiteral(" | Encryption error | exclamation")));
    QCOMPARE(wizardState(window), homeState());
  }
};

// Supplies main with an application object and runs the private slots. The .moc include below is
// needed because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestWizardSteps)
#include "test_wizard_steps.moc"

// Both wizards clicked through end to end in the real window with the real engine and the
// textbook key (p = 61, q = 53, e = 17, d = 2753, n = 3233): the cipher file in its layout, and the
// bytes of the text back exactly.

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "display/decrypted_text_view.h"
#include "engine/engine_binding.h"
#include "support/chooser.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/textbook_key.h"
#include "support/window_fixture.h"
#include "support/wizard_clicks.h"
#include "support/wizard_state.h"

class TestWizardRoundTrip : public WindowFixture {
  Q_OBJECT

  QTemporaryDir folder_;
  EngineBinding engine_{QStringLiteral("encryptdecrypt"), QStringLiteral(REAL_ENGINE_DIR)};

  QString native(const QString& name) const { return folder_.filePath(name); }

  void select(const QString& name) { selectOrFail(*window_, native(name)); }

  // Whether the test's folder holds an entry of exactly that name, a "\" in it included. On POSIX
  // systems a "\" may be part of a name, so a typed path could make such a file by mistake; on
  // Windows a "\" always separates folders.
  bool holdsEntryNamed(const QString& name) const {
    return QDir(folder_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .contains(name);
  }

  // File to encrypt by "Go" with "Encrypt" chosen, then the e and n files, then the output path.
  void encrypt(const QString& plain, const QString& output) {
    ui().optencdec[0]->click();
    select(plain);
    QTest::mouseClick(ui().cmdgo, Qt::LeftButton);
    select(QStringLiteral("e.txt"));
    QTest::mouseClick(ui().cmdencstep2, Qt::LeftButton);
    select(QStringLiteral("n.txt"));
    dialogs_->answer(output);
    QTest::mouseClick(ui().cmdencstep3, Qt::LeftButton);
  }

  // The same by File > "Decrypt".
  void decrypt(const QString& cipher, const QString& output) {
    runUpToStep3(*window_, Wizard::decryption, folder_.path(), cipher);
    dialogs_->answer(output);
    QTest::mouseClick(ui().cmddecstep3, Qt::LeftButton);
  }

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    textbook::writeKeyFiles(folder_.path());
  }

  void init() { openWindow(engine_, testDriveTable(folder_.path())); }

  void cleanup() { closeWindow(); }

  void cipherFileLayout() {
    writeFile(native("ab.txt"), "A\r\n\r\nB\n\xff");
    encrypt(QStringLiteral("ab.txt"), driveC(native("ab.cipher")));
    QCOMPARE(dialogs_->prompts().size(), 1);
    QCOMPARE(dialogs_->prompts()[0].prompt, outputPromptText);
    QCOMPARE(dialogs_->prompts()[0].title, QStringLiteral("Output file path"));
    QCOMPARE(
        takeMessages(*dialogs_),
        (QStringList{"Now select file containing encryption key and click Next | Instructions | "
                     "information",
                     "Now select file containing n and click Next | Instructions | information",
                     "File successfully encrypted | Encryption complete | information"}));
    // 65^17, 66^17, 10^17 and 255^17 modulo 3233.
    QCOMPARE(readFile(native("ab.cipher")), QByteArray("2790+\r\n\r\n524+1096+865+\r\n"));
    QCOMPARE(wizardState(*window_), homeState());
    QCOMPARE(encryptionVariables(*window_),
             (QStringList{driveC(native("ab.txt")), driveCForEngine(native("e.txt")),
                          driveCForEngine(native("n.txt"))}));
  }

  void bytesComeBackExactly_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("decrypted");
    QTest::addColumn<QString>("shownPart");
    const QByteArray utf8(
        "Gr\xc3\xbc\xc3\x9f"
        "e, caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80\r\nZeile 2\r\n");
    QTest::newRow("utf-8 with accents and emoji") << utf8 << utf8 + "\r\n" << u"café — 😀"_qs;
    QByteArray everyByte;
    for (int value = 0; value < 256; ++value) everyByte += static_cast<char>(value);
    // Byte 13 (CR) ends the first line; every other byte, LF included, stays as it was.
    QTest::newRow("every byte") << everyByte
                                << everyByte.left(13) + "\r\n" + everyByte.mid(14) + "\r\n\r\n"
                                << u"\u20ac\u0081\u201a\u0192"_qs;
    QTest::newRow("mixed CR, LF and CR LF")
        << QByteArray("one\rtwo\nthree\r\nfour") << QByteArray("one\r\ntwo\nthree\r\nfour\r\n\r\n")
        << QStringLiteral("four");
  }

  void bytesComeBackExactly() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, decrypted);
    QFETCH(QString, shownPart);
    writeFile(native("plain.txt"), text);
    encrypt(QStringLiteral("plain.txt"), driveC(native("cipher.txt")));
    QCOMPARE(takeMessages(*dialogs_).last(),
             QStringLiteral("File successfully encrypted | Encryption complete | information"));
    decrypt(QStringLiteral("cipher.txt"), driveC(native("decrypted.txt")));
    QCOMPARE(takeMessages(*dialogs_).last(),
             QStringLiteral("File successfully decrypted | Decryption complete | information"));
    QCOMPARE(readFile(native("decrypted.txt")), decrypted);
    // The display keeps showing the text in the home state.
    QCOMPARE(wizardState(*window_), homeState("shown"));
    const QString onScreen = ui().txtfile->toPlainText();
    QVERIFY2(onScreen.contains(shownPart), qPrintable(onScreen));
    QCOMPARE(decryptionVariables(*window_),
             (QStringList{driveC(native("cipher.txt")), driveCForEngine(native("d.txt")),
                          driveCForEngine(native("n.txt"))}));
  }

  // "\" separates folders in a typed native path too: the output named that way is the file the
  // program creates, the file the engine appends to, and the file the overlap check compares.
  void backslashInATypedOutputPathSeparatesFolders() {
    QVERIFY(QDir(folder_.path()).mkpath(QStringLiteral("out")));
    writeFile(native("one.txt"), "A\r\n");
    encrypt(QStringLiteral("one.txt"), folder_.path() + "/out\\one.cipher");
    QCOMPARE(takeMessages(*dialogs_).last(),
             QStringLiteral("File successfully encrypted | Encryption complete | information"));
    QCOMPARE(readFile(native("out/one.cipher")), QByteArray("2790+\r\n"));
    QVERIFY(!holdsEntryNamed(QStringLiteral("out\\one.cipher")));

    decrypt(QStringLiteral("out/one.cipher"), folder_.path() + "/out\\one.txt");
    QCOMPARE(takeMessages(*dialogs_).last(),
             QStringLiteral("File successfully decrypted | Decryption complete | information"));
    QCOMPARE(readFile(native("out/one.txt")), QByteArray("A\r\n\r\n"));
    QVERIFY(!holdsEntryNamed(QStringLiteral("out\\one.txt")));
  }

  // The output "x\y.txt" names the input x/y.txt: refused before anything is written, where the
  // typed form alone once let the engine append the cipher to the file being read.
  void backslashOutputThatNamesTheInputIsRefused_data() {
    QTest::addColumn<bool>("decrypting");
    QTest::newRow("encryption over the file to encrypt") << false;
    QTest::newRow("decryption over the cipher file") << true;
  }

  void backslashOutputThatNamesTheInputIsRefused() {
    QFETCH(bool, decrypting);
    QVERIFY(QDir(folder_.path()).mkpath(QStringLiteral("x")));
    const QByteArray content = decrypting ? "2790+\r\n" : "hello";
    writeFile(native("x/y.txt"), content);
    const QString output = folder_.path() + "/x\\y.txt";
    if (decrypting) {
      decrypt(QStringLiteral("x/y.txt"), output);
    } else {
      encrypt(QStringLiteral("x/y.txt"), output);
    }
    const QString last = takeMessages(*dialogs_).last();
    QVERIFY2(last.contains(output), qPrintable(last));
    QVERIFY2(last.contains(decrypting ? u"the file to decrypt"_qs : u"the file to encrypt"_qs),
             qPrintable(last));
    QVERIFY2(last.endsWith(decrypting ? u"| Decryption error | exclamation"_qs
                                      : u"| Encryption error | exclamation"_qs),
             qPrintable(last));
    QCOMPARE(readFile(native("x/y.txt")), content);
    QVERIFY(!holdsEntryNamed(QStringLiteral("x\\y.txt")));
    QCOMPARE(wizardState(*window_), homeState());
  }

  // With the real engine, a cipher file whose line breaks lost their CR, or that holds an empty
  // token, is described by that cause, not blamed on the key.
  void damagedCipherFileIsDescribedByItsCause_data() {
    QTest::addColumn<QByteArray>("cipher");
    QTest::addColumn<QString>("cause");
    QTest::newRow("LF line breaks") << QByteArray("2790+\n2790+\n") << u"not CR LF"_qs;
    QTest::newRow("empty token") << QByteArray("2790++2790+\r\n") << u"is empty"_qs;
  }

  void damagedCipherFileIsDescribedByItsCause() {
    QFETCH(QByteArray, cipher);
    QFETCH(QString, cause);
    writeFile(native("damaged.cipher"), cipher);
    decrypt(QStringLiteral("damaged.cipher"), driveC(native("damaged.txt")));
    const QString last = takeMessages(*dialogs_).last();
    QVERIFY2(last.contains(cause), qPrintable(last));
    QVERIFY2(last.contains(u"of line 1 of "_qs), qPrintable(last));
    QVERIFY2(!last.contains(u"key"_qs), qPrintable(last));
    QVERIFY2(last.endsWith(u"| Decryption error | exclamation"_qs), qPrintable(last));
    QCOMPARE(readFile(native("damaged.txt")), QByteArray());
  }

  // A cipher file decrypted with a key that does not belong to it: the trap names the place.
  void wrongKeyIsReportedWithItsPlace() {
    writeFile(native("plain2.txt"), "xy\r\n");
    encrypt(QStringLiteral("plain2.txt"), driveC(native("cipher2.txt")));
    dialogs_->clear();
    // 7 * 13 = 91 < 3233 parses, but decrypts to codes above 255 for these tokens.
    writeFile(native("d.txt"), "7\n");
    decrypt(QStringLiteral("cipher2.txt"), driveC(native("decrypted2.txt")));
    writeFile(native("d.txt"), textbook::dFile);
    const QStringList messages = takeMessages(*dialogs_);
    QVERIFY2(messages.last().contains(QStringLiteral("of line 1")), qPrintable(messages.last()));
    QVERIFY2(messages.last().endsWith(QStringLiteral("| Decryption error | exclamation")),
             qPrintable(messages.last()));
    QCOMPARE(wizardState(*window_), homeState());
    QCOMPARE(readFile(native("decrypted2.txt")), QByteArray());
  }
};

QTEST_MAIN(TestWizardRoundTrip)
#include "test_wizard_round_trip.moc"

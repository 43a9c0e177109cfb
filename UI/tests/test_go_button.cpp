// "Go" with each choice of operation and with none, in the real window with scripted dialogs and
// the recording engine.

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "engine/engine_binding.h"
#include "filechooser/file_list.h"
#include "recording_engine.h"
#include "support/chooser.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/window_fixture.h"
#include "support/wizard_state.h"

// Drives the main window through mouse clicks and menu commands, then compares the dialog
// messages, the wizard state and the stored paths with what is expected. The input files are
// written once to a temporary folder, while the window is opened before each test and closed after
// it. A test selects a file, clicks "Go" and takes the messages, which empties the list, so each
// comparison covers only what came since the last one.
class TestGoButton : public WindowFixture {
  Q_OBJECT

  QTemporaryDir folder_;
  EngineBinding engine_{QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR)};

  QString native(const QString& name) const { return folder_.filePath(name); }
  void select(const QString& name) { selectOrFail(*window_, native(name)); }
  void clickGo() { QTest::mouseClick(ui().cmdgo, Qt::LeftButton); }

 private slots:
  void initTestCase() {
    // If this fails, Qt Test runs none of the test functions, so none meets a missing folder.
    QVERIFY(folder_.isValid());
    for (const char* name : {"plain.txt", "e.txt", "n.txt"}) writeFile(native(name), "1\r\n");
  }

  void init() {
    // engine_ serves all the tests, so its recording is reset before each one.
    recording_reset();
    openWindow(engine_, testDriveTable(folder_.path()));
  }

  void cleanup() { closeWindow(); }

  void withoutChoiceAsksForOne() {
    select(QStringLiteral("plain.txt"));
    clickGo();
    QCOMPARE(takeMessages(*dialogs_),
             QStringList{"Select operation (encryption/decryption) | Go click | information"});
    QCOMPARE(wizardState(*window_), homeState());
    // The outer parentheses keep the preprocessor from splitting the braced list at its commas
    // into extra macro arguments.
    QCOMPARE(encryptionVariables(*window_), (QStringList{"", "", ""}));
    QCOMPARE(decryptionVariables(*window_), (QStringList{"", "", ""}));
  }

  void eachChoiceStartsItsWizard_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<QString>("instructions");
    // The number is the index into optencdec: 0 picks encryption, 1 decryption.
    QTest::newRow("Encrypt") << 0
                             << QStringList{"cmdencstep2", "go disabled",
                                            "Select file containing encryption key",
                                            "text hidden/hidden"}
                             << "Now select file containing encryption key and click Next";
    QTest::newRow("Decrypt") << 1
                             << QStringList{"cmddecstep2", "go disabled",
                                            "Select file containing decryption key",
                                            "text hidden/hidden"}
                             << "Now select file containing decryption key and click Next";
  }

  void eachChoiceStartsItsWizard() {
    QFETCH(int, choice);
    QFETCH(QStringList, state);
    QFETCH(QString, instructions);
    QTest::mouseClick(ui().optencdec[static_cast<std::size_t>(choice)], Qt::LeftButton);
    QVERIFY(ui().optencdec[static_cast<std::size_t>(choice)]->isChecked());

    // Without a file, step 1 ends after the file chooser's message and "Go" stays usable.
    ui().filelist->setListIndex(-1);
    clickGo();
    QCOMPARE(takeMessages(*dialogs_),
             QStringList{"No file was chosen | File not selected | information"});
    QCOMPARE(wizardState(*window_), homeState());

    // The radio button is not clicked again: the choice has to survive the attempt that found no
    // file.
    select(QStringLiteral("plain.txt"));
    clickGo();
    QCOMPARE(takeMessages(*dialogs_), QStringList{instructions + " | Instructions | information"});
    QCOMPARE(wizardState(*window_), state);
    const QString chosen =
        choice == 0 ? window_->encryptionPaths().srcfile : window_->decryptionPaths().srcfile;
    // The window holds the path as seen on the test's drive C, so the native path is converted
    // before comparing.
    QCOMPARE(chosen, driveC(native("plain.txt")));
  }

  // The choice outlives a completed run; while a wizard waits "Go" is disabled, and the File menu
  // can still start either wizard.
  void choiceCarriesOverAndGoWaitsForTheWizard() {
    ui().optencdec[0]->click();
    select(QStringLiteral("plain.txt"));
    clickGo();
    select(QStringLiteral("e.txt"));
    QTest::mouseClick(ui().cmdencstep2, Qt::LeftButton);
    // Drops the messages of the steps so far, so that the empty list below speaks for the click on
    // the disabled "Go" alone.
    dialogs_->clear();
    clickGo();
    QCOMPARE(takeMessages(*dialogs_), QStringList{});
    // e.txt is selected by now, so a "Go" that still acted would have replaced plain.txt here.
    QCOMPARE(window_->encryptionPaths().srcfile, driveC(native("plain.txt")));

    ui().mnufiledecrypt->trigger();
    QCOMPARE(wizardState(*window_),
             (QStringList{"cmdencstep3", "cmddecstep2 covered", "go disabled",
                          "Select file containing decryption key", "text hidden/hidden"}));

    window_->cmdreset_Click();
    dialogs_->clear();
    select(QStringLiteral("plain.txt"));
    // No radio button is clicked after the reset, so this run relies on the choice made at the
    // start.
    clickGo();
    QTest::mouseClick(ui().cmdencstep2, Qt::LeftButton);
    // The answer is queued before the click, because the file dialog is answered while the click
    // is being handled.
    dialogs_->answer(driveC(native("out.txt")));
    QTest::mouseClick(ui().cmdencstep3, Qt::LeftButton);
    // The list also holds the messages of the earlier steps, so only the closing one is compared.
    QCOMPARE(takeMessages(*dialogs_).last(),
             QStringLiteral("File successfully encrypted | Encryption complete | information"));
    QCOMPARE(wizardState(*window_), homeState());
    QVERIFY(ui().optencdec[0]->isChecked());

    select(QStringLiteral("plain.txt"));
    clickGo();
    QCOMPARE(wizardState(*window_).first(), QStringLiteral("cmdencstep2"));
  }
};

QTEST_MAIN(TestGoButton)
#include "test_go_button.moc"

// Step 3 of both wizards as long work of the window, with the recording engine as a slow engine
// and with the real engine: the progress window with the source's name and the bytes read,
// Cancel and a close of the window during a run, a short run that shows nothing new, the
// decrypted text shown on the window's thread before it is written, an output file that another
// run holds or that is a pipe, and a file to encrypt cut or saved over while a real run reads it.

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "display/decrypted_text_view.h"
#include "drives/system_drives.h"
#include "engine/engine_binding.h"
#include "longwork/progress_window.h"
#include "recording_engine.h"
#include "support/chooser.h"
#include "support/own_mount_table.h"
#include "support/progress_look.h"
#include "support/progress_moment.h"
#include "support/recorded_calls.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/textbook_key.h"
#include "support/window_fixture.h"
#include "support/wizard_clicks.h"
#include "support/wizard_state.h"

namespace {

const QString encrypted =
    QStringLiteral("File successfully encrypted | Encryption complete | information");
const QString decrypted =
    QStringLiteral("File successfully decrypted | Decryption complete | information");
// Cancel's box, under the wizard's title, for an output typed as `output`: no failure.
QString encryptionCancelled(const QString& output) {
  return QStringLiteral(
             "Encryption cancelled by the user; the output file %1 was removed | "
             "Encryption | information")
      .arg(output);
}
QString decryptionCancelled(const QString& output) {
  return QStringLiteral(
             "Decryption cancelled by the user; the output file %1 was removed | "
             "Decryption | information")
      .arg(output);
}

// A tmpfs over a folder for the length of a scope.
class MountedFolder {
 public:
  explicit MountedFolder(const QString& folder) : folder_(QFile::encodeName(folder)) {
    mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=16m") == 0;
    if (!mounted_) reason_ = QString::fromLocal8Bit(std::strerror(errno));
  }
  MountedFolder(const MountedFolder&) = delete;
  MountedFolder& operator=(const MountedFolder&) = delete;
  ~MountedFolder() {
    if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  QString reason() const { return QStringLiteral("cannot mount here: ") + reason_; }

 private:
  QByteArray folder_;
  bool mounted_ = false;
  QString reason_;
};

// Two volume folders under /media whose mount points want the same letter, not `taken`: `first`
// sorts before `second`, and mounted beside it takes the letter from it.
struct RivalVolumes {
  QString first;
  QString second;
};

RivalVolumes rivalVolumes(char taken) {
  for (int n = 0;; ++n) {
    const QString second = QStringLiteral("/media/rel-x%1").arg(n);
    const char letter = drives::preferredLetter(second.toStdString());
    if (letter == taken) continue;
    for (int m = 0; m < 1000; ++m) {
      const QString first = QStringLiteral("/media/rel-a%1").arg(m);
      if (drives::preferredLetter(first.toStdString()) == letter) return {first, second};
    }
  }
}

// What a real run may take in place of the usual: the machine's drives (`drives`), another cipher
// file (`output`), the textbook key in place of the 2048-bit one (small tokens, for a small
// volume).
struct RealRunSetup {
  DriveTableSource* drives = nullptr;
  QString output;
  bool textbookKey = false;
};

// Characters of a slow run that would last far longer than any test may (17 minutes at 50 ms a
// character): a test that sees it end before its last engine call has seen it stop.
constexpr int endlessCharacters = 20000;

// One run of a wizard over a source of `characters` characters, each costing the engine
// `delayMs` in its one call.
struct SlowRun {
  Wizard wizard;
  QString source;    // its file name
  QByteArray bytes;  // what the source holds
  const char* entry;
};

SlowRun slowRun(Wizard wizard, int characters) {
  if (wizard == Wizard::encryption) {
    return {wizard, QStringLiteral("slow notes.txt"), QByteArray(characters, 'a') + "\r\n",
            "encryptmsg"};
  }
  // The recording engine decrypts a decimal token to its value: "97" is 'a'.
  return {wizard, QStringLiteral("slow.cipher"), QByteArray("97+").repeated(characters) + "\r\n",
          "decryptmsg"};
}

// The one message of a run that ended in its wizard's error trap with `text`.
QStringList trapMessage(const SlowRun& run, const QString& text) {
  const QString title = run.wizard == Wizard::encryption ? QStringLiteral("Encryption error")
                                                         : QStringLiteral("Decryption error");
  return {QStringLiteral("%1 | %2 | exclamation").arg(text, title)};
}

// Counts the paints of a widget while a progress window is shown, and the progress windows
// shown anywhere.
class Watcher : public QObject {
 public:
  explicit Watcher(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
  ~Watcher() override { qApp->removeEventFilter(this); }
  int paintsDuringProgress = 0;
  int progressWindowsShown = 0;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::Paint && receiver == &window_ && progress_ != nullptr &&
        progress_->isVisible()) {
      ++paintsDuringProgress;
    }
    if (auto* progress = qobject_cast<ProgressWindow*>(receiver);
        event->type() == QEvent::Show && progress != nullptr) {
      progress_ = progress;
      ++progressWindowsShown;
    }
    return false;
  }

 private:
  QWidget& window_;
  QPointer<ProgressWindow> progress_;
};

bool busyCursorShown() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor != nullptr &&
         (cursor->shape() == Qt::WaitCursor || cursor->shape() == Qt::BusyCursor);
}

}  // namespace

class TestWizardLongRuns : public WindowFixture {
  Q_OBJECT

  QTemporaryDir folder_;
  EngineBinding engine_{QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR)};
  EngineBinding realEngine_{QStringLiteral("encryptdecrypt"), QStringLiteral(REAL_ENGINE_DIR)};

  QString native(const QString& name) const { return folder_.filePath(name); }
  QString typed(const QString& name) const { return driveC(native(name)); }

  // Writes the run's source, takes the wizard up to step 3 with the textbook key, and clicks the
  // last "Next >>" with `output` typed at the prompt.
  void runStep3(const SlowRun& run, const QString& output) {
    writeFile(native(run.source), run.bytes);
    runUpToStep3(*window_, run.wizard, folder_.path(), run.source);
    dialogs_->clear();
    dialogs_->answer(typed(output));
    click(run.wizard == Wizard::encryption ? ui().cmdencstep3 : ui().cmddecstep3);
  }

  // How many calls of `entry` the engine had.
  static int callsOf(const char* entry) {
    return static_cast<int>(
        recordedCalls()
            .filter(QRegularExpression(QStringLiteral("^%1\\(").arg(QString::fromLatin1(entry))))
            .size());
  }

  static void addRunColumns() {
    QTest::addColumn<int>("wizard");
    QTest::newRow("encryption") << static_cast<int>(Wizard::encryption);
    QTest::newRow("decryption") << static_cast<int>(Wizard::decryption);
  }

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    textbook::writeKeyFiles(folder_.path());
  }

  void init() {
    recording_reset();
    openWindow(engine_, testDriveTable(folder_.path()));
  }

  void cleanup() { closeWindow(); }

  void slowRunShowsWhatItDoesAndTheBytesRead_data() { addRunColumns(); }
  void slowRunShowsWhatItDoesAndTheBytesRead() {
    QFETCH(int, wizard);
    // About 3 s of engine calls, the progress window shown after the first.
    const SlowRun run = slowRun(static_cast<Wizard>(wizard), 60);
    recording_delay(run.entry, 50);
    Watcher watcher(*window_);
    bool busy = false;
    ProgressSeen seen;
    AtProgress repaint(ProgressMoment::shown, [&] { window_->update(); });
    AtProgress look(ProgressMoment::firstFigures, [&] {
      busy = busyCursorShown();
      seen = lookAtProgress(*window_);
    });
    runStep3(run, QStringLiteral("out.txt"));

    const bool encrypting = run.wizard == Wizard::encryption;
    QVERIFY(look.acted);
    QVERIFY(seen.shown);
    QVERIFY(busy);
    QVERIFY2(watcher.paintsDuringProgress > 0, "the window did not repaint during the run");
    QCOMPARE(seen.title, encrypting ? QStringLiteral("Encryption") : QStringLiteral("Decryption"));
    QCOMPARE(seen.what, encrypting ? QStringLiteral("Encrypting slow notes.txt")
                                   : QStringLiteral("Decrypting slow.cipher"));
    const QRegularExpression figures(
        QStringLiteral("^([0-9]+) bytes of %1 bytes read$").arg(run.bytes.size()));
    const auto match = figures.match(seen.figures);
    QVERIFY2(match.hasMatch(), qPrintable(seen.figures));
    QVERIFY2(match.captured(1).toInt() > 0 && match.captured(1).toInt() <= run.bytes.size(),
             qPrintable(seen.figures));

    QCOMPARE(takeMessages(*dialogs_), QStringList{encrypting ? encrypted : decrypted});
    QCOMPARE(callsOf(run.entry), 60);
    QCOMPARE(recordedCalls().last(), QStringLiteral("releasefiles()"));
    QCOMPARE(watcher.progressWindowsShown, 1);
    QCOMPARE(window_->findChild<ProgressWindow*>(), nullptr);
    QVERIFY(!busyCursorShown());
    QCOMPARE(wizardState(*window_), homeState(encrypting ? "hidden" : "shown"));
  }

  void decryptedTextIsShownOnTheWindowsThreadThenWritten() {
    const SlowRun run = slowRun(Wizard::decryption, 30);
    recording_delay(run.entry, 50);
    // Heard in the thread that changes the text, which must be the window's.
    QThread* shownOn = nullptr;
    QByteArray outputWhenShown = "<not shown>";
    int boxesWhenShown = -1;
    connect(
        ui().txtfile, &DecryptedTextView::textChanged, this,
        [&] {
          if (ui().txtfile->toPlainText().isEmpty()) return;
          shownOn = QThread::currentThread();
          outputWhenShown = readFile(native("out.txt"));
          boxesWhenShown = static_cast<int>(dialogs_->messages().size());
        },
        Qt::DirectConnection);
    runStep3(run, QStringLiteral("out.txt"));

    QCOMPARE(shownOn, window_->thread());
    QCOMPARE(outputWhenShown, QByteArray());
    QCOMPARE(boxesWhenShown, 0);
    QCOMPARE(takeMessages(*dialogs_), QStringList{decrypted});
    QCOMPARE(ui().txtfile->toPlainText(), QString(30, u'a') + u'\n');
    QVERIFY(ui().txtfile->isVisibleTo(window_.get()));
    QCOMPARE(readFile(native("out.txt")), QByteArray(30, 'a') + "\r\n\r\n");
  }

  void cancelEndsTheRunThroughTheTrap_data() { addRunColumns(); }
  void cancelEndsTheRunThroughTheTrap() {
    QFETCH(int, wizard);
    const SlowRun run = slowRun(static_cast<Wizard>(wizard), endlessCharacters);
    recording_delay(run.entry, 50);
    bool busy = false;
    ProgressSeen seen;
    AtProgress cancel(ProgressMoment::firstFigures, [&] {
      busy = busyCursorShown();
      seen = lookAndCancel(*window_);
    });
    runStep3(run, QStringLiteral("out.txt"));

    const bool encrypting = run.wizard == Wizard::encryption;
    QVERIFY(cancel.acted);
    QVERIFY(seen.shown);
    QVERIFY(busy);
    // The run ended, long before its end, with Cancel's box.
    QCOMPARE(takeMessages(*dialogs_),
             QStringList{encrypting ? encryptionCancelled(typed("out.txt"))
                                    : decryptionCancelled(typed("out.txt"))});
    QVERIFY(callsOf(run.entry) < endlessCharacters);
    QCOMPARE(recordedCalls().last(), QStringLiteral("releasefiles()"));
    // Reset, as after any failure in the trap.
    QCOMPARE(wizardState(*window_), homeState());
    QCOMPARE(encryptionVariables(*window_), (QStringList{"", "", ""}));
    QCOMPARE(decryptionVariables(*window_), (QStringList{"", "", ""}));
    // The output file that the run created has gone with it.
    QVERIFY(!QFileInfo::exists(native("out.txt")));
    QCOMPARE(window_->findChild<ProgressWindow*>(), nullptr);
    QVERIFY(!busyCursorShown());
    QVERIFY(window_->isVisible());
  }

  void closingTheWindowDuringARunCancelsItAndCloses_data() { addRunColumns(); }
  void closingTheWindowDuringARunCancelsItAndCloses() {
    QFETCH(int, wizard);
    const SlowRun run = slowRun(static_cast<Wizard>(wizard), endlessCharacters);
    recording_delay(run.entry, 50);
    bool closedAtOnce = true;
    bool progressShown = false;
    AtProgress close(ProgressMoment::firstFigures, [&] {
      const ProgressWindow* progress = window_->findChild<ProgressWindow*>();
      progressShown = progress != nullptr && progress->isVisible();
      closedAtOnce = window_->close();
    });
    runStep3(run, QStringLiteral("out.txt"));

    QVERIFY(close.acted);
    QVERIFY(progressShown);
    QVERIFY(!closedAtOnce);
    QVERIFY(!window_->isVisible());
    QVERIFY(callsOf(run.entry) < endlessCharacters);
    QCOMPARE(recordedCalls().last(), QStringLiteral("releasefiles()"));
    // The window has gone: no box is left standing without it. The close cancelled the run, which
    // removed its output file.
    QCOMPARE(takeMessages(*dialogs_), QStringList{});
    QVERIFY(!QFileInfo::exists(native("out.txt")));
  }

  // An output file that another run holds (flock(1) takes the same lock as a run, as a second
  // instance of the program would) ends step 3 in the wizard's trap, naming the file, and Reset
  // follows; the file keeps what it held, and the engine is never called.
  void outputBeingWrittenByAnotherRunEndsInTheTrap_data() { addRunColumns(); }
  void outputBeingWrittenByAnotherRunEndsInTheTrap() {
    QFETCH(int, wizard);
    const SlowRun run = slowRun(static_cast<Wizard>(wizard), 3);
    writeFile(native("held.txt"), "being written");
    QProcess holder;
    holder.start(QStringLiteral("flock"),
                 {QStringLiteral("--exclusive"), native("held.txt"), QStringLiteral("--command"),
                  QStringLiteral("echo locked; read line")});
    QVERIFY2(holder.waitForStarted(), "flock(1) could not be started");
    QVERIFY(holder.waitForReadyRead(60000));
    QCOMPARE(holder.readLine(), QByteArray("locked\n"));
    runStep3(run, QStringLiteral("held.txt"));
    holder.write("\n");
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(60000));

    QCOMPARE(takeMessages(*dialogs_),
             trapMessage(run, QStringLiteral("The output file %1 is being written by another run")
                                  .arg(typed(QStringLiteral("held.txt")))));
    QCOMPARE(wizardState(*window_), homeState());
    QCOMPARE(readFile(native("held.txt")), QByteArray("being written"));
    QCOMPARE(callsOf(run.entry), 0);
  }

  // An output that is a pipe which nobody reads ends step 3 in the wizard's trap at once, naming
  // it, with no progress window and no engine call: the window never waits in the pipe's open,
  // where neither Cancel nor the close box could reach it.
  void outputThatIsAPipeEndsInTheTrapAtOnce_data() { addRunColumns(); }
  void outputThatIsAPipeEndsInTheTrapAtOnce() {
    QFETCH(int, wizard);
    const SlowRun run = slowRun(static_cast<Wizard>(wizard), 3);
    QFile::remove(native("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(native("pipe")).constData(), 0600), 0);
    Watcher watcher(*window_);
    runStep3(run, QStringLiteral("pipe"));

    QCOMPARE(takeMessages(*dialogs_),
             trapMessage(run, QStringLiteral("The output file %1 could not be created: it is a "
                                             "pipe or a socket, not a file")
                                  .arg(typed(QStringLiteral("pipe")))));
    QCOMPARE(watcher.progressWindowsShown, 0);
    QCOMPARE(wizardState(*window_), homeState());
    QCOMPARE(callsOf(run.entry), 0);
    QVERIFY(window_->isVisible());
    QVERIFY(window_->close());
  }

  void runWithinTheSecondShowsNothingNew_data() { addRunColumns(); }
  void runWithinTheSecondShowsNothingNew() {
    QFETCH(int, wizard);
    // About 0.3 s of engine calls.
    const SlowRun run = slowRun(static_cast<Wizard>(wizard), 10);
    recording_delay(run.entry, 30);
    Watcher watcher(*window_);
    runStep3(run, QStringLiteral("out.txt"));

    const bool encrypting = run.wizard == Wizard::encryption;
    QCOMPARE(watcher.progressWindowsShown, 0);
    QCOMPARE(dialogs_->prompts().size(), 1);
    QCOMPARE(takeMessages(*dialogs_), QStringList{encrypting ? encrypted : decrypted});
    QCOMPARE(wizardState(*window_), homeState(encrypting ? "hidden" : "shown"));
    QCOMPARE(callsOf(run.entry), 10);
  }

  // The mount table changes during a run, drive d: going away: the run goes on with the drives
  // it began with and writes its output where d: was.
  void drivesChangingDuringARunLeaveTheRunItsOwn() {
    ChangingDriveTable drives(testDriveTable(folder_.path()));
    closeWindow();
    openWindow(engine_, drives);
    // About 5 s of engine calls, the progress window shown after the first.
    const SlowRun run = slowRun(Wizard::decryption, 100);
    recording_delay(run.entry, 50);
    writeFile(native(run.source), run.bytes);
    runUpToStep3(*window_, run.wizard, folder_.path(), run.source);
    dialogs_->clear();
    dialogs_->answer(QStringLiteral("d:\\on d.txt"));
    AtProgress change(
        ProgressMoment::firstFigures, [&] { drives.set(driveCOnly()); }, 500);
    click(ui().cmddecstep3);

    QVERIFY2(change.acted, qPrintable(QStringLiteral("the run was not seen in its first half (the "
                                                     "bar first showed %1 thousandths)")
                                          .arg(change.thousandthsSeen)));
    QCOMPARE(takeMessages(*dialogs_), QStringList{decrypted});
    QCOMPARE(readFile(native("on d.txt")), QByteArray(100, 'a') + "\r\n\r\n");
    closeWindow();
  }

  // 2 MB of short lines: seconds of engine work with a 2048-bit key.
  static QByteArray bigText() {
    QByteArray text;
    while (text.size() < 2 * 1024 * 1024)
      text += "The quick brown fox jumps over the lazy dog.\r\n";
    return text;
  }

  // Opens the window on the real engine and encrypts 2 MB of short lines ("big.txt") with a
  // 2048-bit key copied to `keys`: seconds of engine work. `during` runs on the window's thread
  // while the run has read some of the file and less than half of it; a run never seen reading
  // that early fails the test.
  void runRealEncryption(const QString& keys, std::function<void()> during,
                         const RealRunSetup& setup = {}) {
    closeWindow();
    if (setup.drives != nullptr) {
      openWindow(realEngine_, *setup.drives);
    } else {
      openWindow(realEngine_, testDriveTable(folder_.path()));
    }
    for (const char* name : {"e.txt", "n.txt"}) {
      const QString key = QDir(keys).filePath(QString::fromLatin1(name));
      QVERIFY(
          QFile::copy(QStringLiteral(UI_TEST_DATA "/key2048/") + QString::fromLatin1(name), key));
      if (setup.textbookKey) {
        writeFile(key, name == std::string_view("e.txt") ? textbook::eFile : textbook::nFile);
      }
      // A key file written long before the run, as a real one is: the engine reads a fresh one
      // again at every call.
      QFile file(key);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                               QFileDevice::FileModificationTime));
    }
    writeFile(native("big.txt"), bigText());

    selectOrFail(*window_, native("big.txt"));
    ui().mnufileencrypt->trigger();
    selectOrFail(*window_, QDir(keys).filePath(QStringLiteral("e.txt")));
    click(ui().cmdencstep2);
    selectOrFail(*window_, QDir(keys).filePath(QStringLiteral("n.txt")));
    dialogs_->clear();
    dialogs_->answer(setup.output.isEmpty() ? typed("big.cipher") : setup.output);
    AtProgress reading(ProgressMoment::firstFigures, std::move(during), 500);
    click(ui().cmdencstep3);
    QVERIFY2(reading.acted,
             qPrintable(QStringLiteral("the run was not seen reading its first half (the bar "
                                       "first showed %1 thousandths)")
                            .arg(reading.thousandthsSeen)));
  }

  void realEncryptionCancelledMidway() {
    QTemporaryDir keys;
    QVERIFY(keys.isValid());
    ProgressSeen seen;
    runRealEncryption(keys.path(), [&] { seen = lookAndCancel(*window_); });
    if (QTest::currentTestFailed()) return;

    QVERIFY2(seen.shown, "the run ended before the progress window appeared");
    QCOMPARE(seen.what, QStringLiteral("Encrypting big.txt"));
    QVERIFY2(seen.figures.endsWith(QStringLiteral(" of 2.0 MB read")), qPrintable(seen.figures));
    // Cancel's box, not the success's: the run, seen in its first half, stopped on the request.
    QCOMPARE(takeMessages(*dialogs_), QStringList{encryptionCancelled(typed("big.cipher"))});
    QCOMPARE(wizardState(*window_), homeState());
    // The part of a cipher file that the cancelled run wrote is removed with the file.
    QVERIFY(!QFileInfo::exists(native("big.cipher")));
    // An engine that can let go of its files has let go of the cipher file and the keys.
    if (realEngine_.provides("releasefiles")) {
      QCOMPARE(descriptorsUnder(folder_.path()).join(u' '), QString());
      QCOMPARE(descriptorsUnder(keys.path()).join(u' '), QString());
    }
  }

  // A drive letter that comes to stand for another volume during a real run: a volume whose mount
  // point sorts first and wants the same letter is mounted, and the drive table follows as the
  // mount table announces it. The engine's appends fail from then on, so the run reports the
  // failure instead of a success over a cipher file split between two volumes.
  void realEncryptionToADriveWhoseLetterMoves() {
    if (!ownMountTable()) QSKIP("mounting needs root and a mount table of the test's own");
    MountedFolder media("/media");
    if (!media.mounted()) QSKIP(qPrintable(media.reason()));
    const RivalVolumes rivals = rivalVolumes(drives::preferredLetter("/media"));
    QVERIFY(QDir().mkpath(rivals.first) && QDir().mkpath(rivals.second));
    MountedFolder second(rivals.second);
    QVERIFY2(second.mounted(), qPrintable(second.reason()));
    const char letter = drives::preferredLetter(rivals.second.toStdString());
    auto tableWith = [](std::vector<drives::Drive> volumes) {
      volumes.insert(volumes.begin(), drives::Drive{'c', "/", drives::DriveState::ready, ""});
      return drives::DriveTable(std::move(volumes));
    };
    ChangingDriveTable drives(
        tableWith({{letter, rivals.second.toStdString(), drives::DriveState::ready, " [x]"}}));
    QTemporaryDir keys;
    QVERIFY(keys.isValid());
    std::unique_ptr<MountedFolder> first;
    ProgressSeen seen;
    runRealEncryption(
        keys.path(),
        [&] {
          seen = lookAtProgress(*window_);
          first = std::make_unique<MountedFolder>(rivals.first);
          // The letter that sorts first keeps its preferred letter; the other takes the next one.
          drives.set(
              tableWith({{letter, rivals.first.toStdString(), drives::DriveState::ready, " [a]"},
                         {static_cast<char>(letter == 'z' ? 'd' : letter + 1),
                          rivals.second.toStdString(), drives::DriveState::ready, " [x]"}}));
        },
        {&drives, QStringLiteral("%1:\\big.cipher").arg(QChar::fromLatin1(letter)), true});
    if (QTest::currentTestFailed()) return;

    QVERIFY2(seen.shown, "the run ended before the letter moved");
    QVERIFY2(first && first->mounted(), qPrintable(first ? first->reason() : QString()));
    QCOMPARE(takeMessages(*dialogs_),
             QStringList{QStringLiteral("Wrong file path | Encrypt message | information")});
    QVERIFY(!QFileInfo::exists(rivals.first + QStringLiteral("/big.cipher")));
    const QByteArray cipher = readFile(rivals.second + QStringLiteral("/big.cipher"));
    QVERIFY(!cipher.isEmpty());
    QVERIFY(cipher.endsWith('+') || cipher.endsWith("\r\n"));
    closeWindow();
  }

  // The file to encrypt saved over in place at its own size under a real run, as `cat edited.txt >
  // big.txt` does: the run fails in the trap, naming the file, instead of reporting a cipher file
  // of two versions of the text as a success.
  void realEncryptionOfASourceSavedOverMidway() {
    QTemporaryDir keys;
    QVERIFY(keys.isValid());
    ProgressSeen seen;
    runRealEncryption(keys.path(), [&] {
      seen = lookAtProgress(*window_);
      writeFile(native("big.txt"), bigText().replace("quick", "QUICK"));
    });
    if (QTest::currentTestFailed()) return;

    QVERIFY2(seen.shown, "the run ended before the file was saved over");
    QCOMPARE(readFile(native("big.txt")).size(), bigText().size());
    const QStringList messages = takeMessages(*dialogs_);
    QCOMPARE(messages.size(), 1);
    // The run may look while the save has emptied the file and not yet written it again: then it
    // names the sizes, else the write.
    QVERIFY2(messages[0].startsWith(u"The file ") &&
                 messages[0].contains(u"big.txt changed while it was being read: ") &&
                 messages[0].endsWith(u" | Encryption error | exclamation"),
             qPrintable(messages[0]));
    QCOMPARE(wizardState(*window_), homeState());
  }

  // The file to encrypt cut short under a real run: the run reads on to the new end and fails in
  // the trap, naming the file, instead of reporting a cipher file of part of the text as a
  // success.
  void realEncryptionOfASourceCutMidway() {
    QTemporaryDir keys;
    QVERIFY(keys.isValid());
    ProgressSeen seen;
    bool cut = false;
    runRealEncryption(keys.path(), [&] {
      seen = lookAtProgress(*window_);
      cut = QFile::resize(native("big.txt"), 100000);
    });
    if (QTest::currentTestFailed()) return;

    QVERIFY2(seen.shown, "the run ended before the file was cut");
    QVERIFY(cut);
    const QStringList messages = takeMessages(*dialogs_);
    QCOMPARE(messages.size(), 1);
    const QString changed = QStringLiteral(
                                "big.txt changed while it was being read: it held %1 bytes when "
                                "the run began, ")
                                .arg(bigText().size());
    QVERIFY2(messages[0].startsWith(u"The file ") && messages[0].contains(changed),
             qPrintable(messages[0]));
    QVERIFY2(
        messages[0].endsWith(QStringLiteral(
            " bytes were read, and it holds 100000 bytes now | Encryption error | exclamation")),
        qPrintable(messages[0]));
    QCOMPARE(wizardState(*window_), homeState());
    // A run that fails keeps what it appended, ending with a whole token or a whole line.
    const QByteArray cipher = readFile(native("big.cipher"));
    QVERIFY(!cipher.isEmpty());
    QVERIFY(cipher.endsWith('+') || cipher.endsWith("\r\n"));
    QVERIFY(std::all_of(cipher.begin(), cipher.end(), [](char byte) {
      return (byte >= '0' && byte <= '9') || byte == '+' || byte == '\r' || byte == '\n';
    }));
  }
};

QTEST_MAIN(TestWizardLongRuns)
#include "test_wizard_long_runs.moc"

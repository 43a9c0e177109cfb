// The main window closed by the window manager, as its close box does, during long work: before
// the progress window shows and while it shows. The close stops the work as Cancel does, and the
// window closes once the work has stopped, with no box left standing and no output of the run
// left behind: the program ends. Runs on a real X screen under openbox
// (window_manager/under_openbox), the close asked with wmctrl; on Windows on the system's own
// windows, the close asked as the close box asks it.

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "engine/engine_binding.h"
#include "longwork/long_work.h"
#include "longwork/progress_window.h"
#include "recording_engine.h"
#include "support/recorded_calls.h"
#include "support/test_drives.h"
#include "support/test_files.h"
#include "support/textbook_key.h"
#include "support/window_fixture.h"
#include "support/wizard_clicks.h"

using namespace std::chrono_literals;

namespace {

enum class Work { primeSearch, encryption, decryption };
enum class CloseWhen { beforeTheProgressWindow, whileItShows };

#ifdef Q_OS_WIN
// The close box's own request: the system command Close, posted to the window (whose HWND Qt
// hands out as an integer).
bool closeByWindowManager(const QWidget& window) {
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return PostMessageW(reinterpret_cast<HWND>(window.winId()), WM_SYSCOMMAND, SC_CLOSE, 0) != 0;
}

const QString platformWithWindowManager = QStringLiteral("windows");
#else
// Asks the window manager to close `window` as its close box does (WM_DELETE_WINDOW).
bool closeByWindowManager(const QWidget& window) {
  const QString id = QStringLiteral("0x%1").arg(window.winId(), 0, 16);
  return QProcess::execute(QStringLiteral("wmctrl"),
                           {QStringLiteral("-i"), QStringLiteral("-c"), id}) == 0;
}

const QString platformWithWindowManager = QStringLiteral("xcb");
#endif

bool progressWindowShows(const QWidget& window) {
  const ProgressWindow* progress = window.findChild<ProgressWindow*>();
  return progress != nullptr && progress->isVisible();
}

// Runs `onEvent` at each event of `type` that the watched object receives.
class EventWatcher : public QObject {
 public:
  EventWatcher(QEvent::Type type, std::function<void()> onEvent)
      : type_(type), onEvent_(std::move(onEvent)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) onEvent_();
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> onEvent_;
};

// A run lasts far longer than the test may (its time limit ends it first): a run that reaches its
// end state at all was stopped by the close.
constexpr int longRunSteps = 40000;
constexpr int stepMilliseconds = 50;

}  // namespace

class CloseByWindowManagerTest : public WindowFixture {
  Q_OBJECT

  QTemporaryDir folder_;
  EngineBinding engine_{QStringLiteral("recordingengine"), QStringLiteral(RECORDING_ENGINE_DIR)};

  QString native(const QString& name) const { return folder_.filePath(name); }

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    textbook::writeKeyFiles(folder_.path());
    QCOMPARE(QGuiApplication::platformName(), platformWithWindowManager);
  }
  void init() {
    recording_reset();
    openWindow(engine_, testDriveTable(folder_.path()));
    // A busy machine starts the window manager's frame slowly.
    QVERIFY(QTest::qWaitForWindowActive(window_.get(), 20000));
  }
  void cleanup() { closeWindow(); }

  void closeStopsTheWorkAndEndsTheProgram_data();
  void closeStopsTheWorkAndEndsTheProgram();

 private:
  // Starts `work`, which runs until stopped; `whenUnderWay` runs on the window's thread once the
  // run waits for it, its progress window made but not yet shown.
  void start(Work work, const std::function<void()>& whenUnderWay);
};

void CloseByWindowManagerTest::closeStopsTheWorkAndEndsTheProgram_data() {
  QTest::addColumn<Work>("work");
  QTest::addColumn<CloseWhen>("when");
  for (const auto& [name, work] :
       {std::pair{"prime search", Work::primeSearch}, std::pair{"encryption", Work::encryption},
        std::pair{"decryption", Work::decryption}}) {
    QTest::addRow("%s, before the progress window", name)
        << work << CloseWhen::beforeTheProgressWindow;
    QTest::addRow("%s, while it shows", name) << work << CloseWhen::whileItShows;
  }
}

void CloseByWindowManagerTest::start(Work work, const std::function<void()>& whenUnderWay) {
  // The run makes its progress window, a child of the window, once its work has started; the
  // call queued then is handled by the loop in which the run waits (and dropped with the watcher
  // if still pending when the run is over).
  bool underWay = false;
  EventWatcher childAdded(QEvent::ChildAdded, [&] {
    QMetaObject::invokeMethod(
        &childAdded,
        [&] {
          if (underWay || window_->findChild<ProgressWindow*>() == nullptr) return;
          underWay = true;
          whenUnderWay();
        },
        Qt::QueuedConnection);
  });
  window_->installEventFilter(&childAdded);
  if (work == Work::primeSearch) {
    recording_prime_progress(longRunSteps, stepMilliseconds);
    dialogs_->answer(QStringLiteral("32767"));
    dialogs_->answer(driveC(native(QStringLiteral("prime.txt"))));
    ui().mnufilegenerateprime->trigger();
    return;
  }
  const bool encrypting = work == Work::encryption;
  const QString source = encrypting ? QStringLiteral("notes.txt") : QStringLiteral("notes.cipher");
  // Lines of 100 characters, short enough to encrypt. The recording engine decrypts a decimal
  // token to its value: "97" is 'a'.
  writeFile(native(source), encrypting
                                ? (QByteArray(100, 'a') + "\r\n").repeated(longRunSteps / 100)
                                : QByteArray("97+").repeated(longRunSteps) + "\r\n");
  recording_delay(encrypting ? "encryptmsg" : "decryptmsg", stepMilliseconds);
  runUpToStep3(*window_, encrypting ? Wizard::encryption : Wizard::decryption, folder_.path(),
               source);
  dialogs_->clear();
  dialogs_->answer(driveC(native(QStringLiteral("out.txt"))));
  click(encrypting ? ui().cmdencstep3 : ui().cmddecstep3);
}

void CloseByWindowManagerTest::closeStopsTheWorkAndEndsTheProgram() {
  QFETCH(Work, work);
  QFETCH(CloseWhen, when);
  // Before the progress window: it would show only after the test's time limit. While it shows:
  // it shows soon after the start, and the close is asked once it has.
  setProgressWindowDelay(when == CloseWhen::beforeTheProgressWindow ? 1h : 100ms);
  bool asked = false;
  bool progressShown = false;
  const auto askClose = [&] {
    asked = true;
    progressShown = progressWindowShows(*window_);
    QVERIFY(closeByWindowManager(*window_));
  };
  EventWatcher progressWindowShown(QEvent::Show, askClose);
  start(work, [&] {
    if (when == CloseWhen::beforeTheProgressWindow) {
      askClose();
    } else {
      window_->findChild<ProgressWindow*>()->installEventFilter(&progressWindowShown);
    }
  });
  // The run has returned; the window closes with it, at the latest once the events are handled.
  QTRY_VERIFY_WITH_TIMEOUT(!window_->isVisible(), 20000);
  setProgressWindowDelay(1000ms);

  QVERIFY(asked);
  QCOMPARE(progressShown, when == CloseWhen::whileItShows);
  // Stopped, as Cancel stops it: the run could not have ended by itself within the test's time.
  if (work == Work::primeSearch) {
    QVERIFY(recording_prime_reports_made() < longRunSteps);
    QVERIFY(!QFile::exists(native(QStringLiteral("prime.txt"))));
  } else {
    QVERIFY(recordedCalls().size() < longRunSteps);
    // As on Cancel, the output that the run made is gone.
    QVERIFY(!QFile::exists(native(QStringLiteral("out.txt"))));
  }
  QCOMPARE(shownMessages(*dialogs_), QStringList{});
  // No window of the program is left, so the program ends as with any close of its window.
  for (const QWidget* topLevel : QApplication::topLevelWidgets()) {
    QVERIFY2(!topLevel->isVisible(), qPrintable(topLevel->objectName()));
  }
  QCOMPARE(window_->findChild<ProgressWindow*>(), nullptr);
}

QTEST_MAIN(CloseByWindowManagerTest)
#include "test_close_by_window_manager.moc"

// Opens the main window over the recording engine and starts long work in it, so that the
// progress window can be looked at on a real screen:
//   progress_demo prime   Generate prime of 32767 bits, a slow search that reports candidates
//   progress_demo bytes   "Encrypting notes.txt" over 20 MB, read slowly
//   progress_demo busy    Calculate n, which cannot be stopped part way
//   progress_demo encrypt FILE EFILE NFILE
//                         the encryption wizard over FILE with the real engine and the real
//                         boxes and prompt, its three files chosen in the file chooser
// Each runs for a few minutes unless cancelled; the window closes when the work is over.
//   progress_demo text FILE
//                         no work: the display of decrypted text shows FILE's bytes, with the
//                         focus, as after a decryption, for looking at the display

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTimer>
#include <chrono>
#include <thread>

#include "dialogs/qt_dialogs.h"
#include "display/decrypted_text_view.h"
#include "engine/engine_binding.h"
#include "longwork/long_work.h"
#include "mainwindow/frmRSA.h"
#include "recording_engine.h"
#include "support/chooser.h"
#include "support/scripted_dialogs.h"
#include "support/test_drives.h"
#include "support/window_elements.h"

using namespace std::chrono_literals;

namespace {

// Work that sleeps in small steps for `length`, reporting `total` bytes spread over it.
void slowWork(ProgressSink& sink, std::chrono::milliseconds length, uint64_t total) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    if (spent >= length || sink.cancelRequested()) return;
    sink.reportBytes(
        total * static_cast<uint64_t>(spent.count()) / static_cast<uint64_t>(length.count()),
        total);
    std::this_thread::sleep_for(10ms);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("prime");
  const bool realRun = mode == u"encrypt";
  if (mode == u"text" && argc != 3) {
    qCritical("usage: progress_demo text FILE");
    return 2;
  }
  if (realRun && argc != 5) {
    qCritical("usage: progress_demo encrypt FILE EFILE NFILE");
    return 2;
  }
  ScriptedDialogs scripted;
  QtDialogs real;
  Dialogs& dialogs = realRun ? static_cast<Dialogs&>(real) : scripted;
  // NOLINTNEXTLINE(bugprone-branch-clone): the build puts both engines in one folder
  const char* const folder = realRun ? REAL_ENGINE_DIR : RECORDING_ENGINE_DIR;
  EngineBinding engine(QLatin1String(realRun ? "encryptdecrypt" : "recordingengine"),
                       QLatin1String(folder));
  frmRSA window(dialogs, engine, driveCOnly());
  real.setOwner(&window);
  window.show();

  if (mode == u"text") {
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) return 2;
    const WindowElements ui = elementsOf(window);
    ui.txtfile->setText(file.readAll());
    ui.txtfile->show();
    ui.framedecfile->show();
    ui.txtfile->setFocus();
    return QApplication::exec();
  }
  QTimer::singleShot(500, &window, [&] {
    if (mode == u"prime") {
      // About 575 candidates are expected at 32767 bits; one every 300 ms here.
      recording_prime_progress(575, 300);
      scripted.answer(QStringLiteral("32767"));
      scripted.answer(QStringLiteral("c:\\tmp\\prime.txt"));
      elementsOf(window).mnufilegenerateprime->trigger();
    } else if (realRun) {
      const auto file = [&](int index) {
        return QDir(QString::fromLocal8Bit(argv[index])).absolutePath();
      };
      selectInChooser(window, file(2));
      window.encstep(1);
      selectInChooser(window, file(3));
      window.encstep(2);
      selectInChooser(window, file(4));
      window.encstep(3);
    } else if (mode == u"bytes") {
      runLongWork(window,
                  {QStringLiteral("Encryption"), QStringLiteral("Encrypting notes.txt"),
                   ProgressShown::bytes, Stopping::cancellable},
                  [](ProgressSink& sink) { slowWork(sink, 120s, 20 * 1024 * 1024); });
    } else {
      runLongWork(window,
                  {QStringLiteral("Calculate n"), QStringLiteral("Calculating n"),
                   ProgressShown::busyOnly, Stopping::notCancellable},
                  [](ProgressSink& sink) { slowWork(sink, 120s, 0); });
    }
    window.close();
  });
  return QApplication::exec();
}

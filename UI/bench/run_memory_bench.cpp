// Peak memory of the wizards' runs, each case in a child process of its own (this program run
// again with --case), read off the child's VmHWM:
//  - encryption of a 1 GiB text whose lines end in LF alone (no CR): stops at the overflow;
//  - decryption of a 1 GiB cipher file of one line (no CR) of 2048-bit tokens: decrypts in full;
//  - the display and the write of a 200 MiB decrypted text in the main window's text view.
// The runs are bounded by their read block, plus the decrypted text; the display's goal is at most
// three times the text's size.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench_files.h"
#include "dialogs/dialogs.h"
#include "display/decrypted_text_view.h"
#include "engine/engine_binding.h"
#include "failures/runtime_failure.h"
#include "mainwindow/frmRSA.h"
#include "wizards/decryption_run.h"
#include "wizards/encryption_run.h"

namespace {

constexpr qint64 hugeInput = qint64(1) << 30;
constexpr qint64 displayedText = qint64(200) << 20;

// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
long statusKilobytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) throw std::runtime_error("no /proc/self/status");
  const QByteArray prefix = QByteArray(field) + ':';
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ')[0].toLong();
  }
  throw std::runtime_error(std::string("no ") + field);
}

// `piece` again and again up to `size` bytes.
void writeRepeated(const QString& path, const QByteArray& piece, qint64 size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
  for (qint64 written = 0; written < size; written += piece.size()) {
    if (file.write(piece) != piece.size()) throw std::runtime_error("short write");
  }
}

// The cases, run in the child. Each prints "<bytes of text held>" on success.
qint64 encryptLfText(const QString& folder) {
  EngineBinding engine(QStringLiteral("encryptdecrypt"), QStringLiteral(ENGINE_DIR));
  const drives::DriveTable table;
  try {
    encryptFile(engine, table,
                {folder + "/lf-text.txt", folder + "/e.txt", folder + "/n.txt",
                 folder + "/lf-text.cipher"});
  } catch (const RuntimeFailure& failure) {
    if (!failure.description().startsWith(QStringLiteral("Overflow: line 1 "))) throw;
    return 0;
  }
  throw std::runtime_error("a text without CR was encrypted");
}

qint64 decryptLongLine(const QString& folder) {
  EngineBinding engine(QStringLiteral("encryptdecrypt"), QStringLiteral(ENGINE_DIR));
  const drives::DriveTable table;
  qint64 shown = 0;
  const RunOutcome outcome = decryptFile(engine, table,
                                         {folder + "/long-line.cipher", folder + "/d.txt",
                                          folder + "/n.txt", folder + "/long-line.txt"},
                                         [&](const QByteArray& text) { shown = text.size() - 2; });
  if (outcome != RunOutcome::completed) throw std::runtime_error("the long line did not decrypt");
  return shown;
}

// The main window needs its dialogs; none is shown here.
class NoDialogs : public Dialogs {
 public:
  void showMessage(const QString&, const QString&, MessageIcon, const QString&) override {
    throw std::runtime_error("a message box in the memory benchmark");
  }
  QString askText(const QString&, const QString&) override {
    throw std::runtime_error("a prompt in the memory benchmark");
  }
};

// What the decryption wizard does with its text once decrypted, in the main window itself: the
// display shows it, then the file gets it with one more CR LF.
qint64 showAndWrite(const QString& folder, int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  NoDialogs dialogs;
  EngineBinding engine(QStringLiteral("encryptdecrypt"), QStringLiteral(ENGINE_DIR));
  frmRSA window(dialogs, engine,
                drives::DriveTable({{'c', QFile::encodeName(folder).toStdString(),
                                     drives::DriveState::ready, ""}}));
  window.show();
  QApplication::processEvents();
  QByteArray text = sampleText(displayedText);
  text.append("\r\n");
  auto* txtfile = window.findChild<DecryptedTextView*>(QStringLiteral("txtfile"));
  auto* framedecfile = window.findChild<QGroupBox*>(QStringLiteral("framedecfile"));
  if (txtfile == nullptr || framedecfile == nullptr) throw std::runtime_error("no text display");
  txtfile->show();
  framedecfile->show();
  txtfile->setText(text, text.size() - 2);
  QApplication::processEvents();
  QFile output(folder + "/shown.txt");
  if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
      output.write(text) != text.size()) {
    throw std::runtime_error("cannot write the shown text");
  }
  return text.size() - 2;
}

int runCase(const std::string& name, const QString& folder, int argc, char** argv) {
  const long baseline = statusKilobytes("VmRSS");
  qint64 held = 0;
  if (name == "encrypt") {
    held = encryptLfText(folder);
  } else if (name == "decrypt") {
    held = decryptLongLine(folder);
  } else if (name == "display") {
    held = showAndWrite(folder, argc, argv);
  } else {
    throw std::runtime_error("no case " + name);
  }
  std::printf("%ld %ld %lld\n", statusKilobytes("VmHWM"), baseline, static_cast<long long>(held));
  return 0;
}

struct Peak {
  long peakKb = 0;
  long baselineKb = 0;
  long long heldBytes = 0;
};

Peak runChild(const char* self, const char* name, const QString& folder) {
  const std::string command = std::string("'") + self + "' --case " + name + " '" +
                              QFile::encodeName(folder).toStdString() + "'";
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) throw std::runtime_error("cannot start " + command);
  Peak peak;
  const int fields =
      std::fscanf(child, "%ld %ld %lld", &peak.peakKb, &peak.baselineKb, &peak.heldBytes);
  if (pclose(child) != 0 || fields != 3)
    throw std::runtime_error(std::string("case failed: ") + name);
  return peak;
}

double mebibytes(double kilobytes) {
  return kilobytes / 1024;
}

void report(const char* what, const Peak& peak, qint64 input) {
  const auto peakKb = static_cast<double>(peak.peakKb);
  const auto baselineKb = static_cast<double>(peak.baselineKb);
  const auto held = static_cast<double>(peak.heldBytes);
  std::printf(
      "%-58s input %5lld MiB  peak %7.1f MiB  (start %5.1f MiB, +%7.1f MiB)  text %7.1f MiB", what,
      static_cast<long long>(input >> 20), mebibytes(peakKb), mebibytes(baselineKb),
      mebibytes(peakKb - baselineKb), held / (1 << 20));
  if (peak.heldBytes > 0) std::printf("  growth/text %.2fx", (peakKb - baselineKb) * 1024 / held);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string(argv[1]) == "--case") {
      return runCase(argv[2], QFile::decodeName(argv[3]), argc, argv);
    }
    QTemporaryDir folder;
    if (!folder.isValid()) throw std::runtime_error("no temporary folder");
    const QString path = folder.path();
    copyKeyFile(path, "e.txt");
    copyKeyFile(path, "d.txt");
    copyKeyFile(path, "n.txt");

    writeRepeated(path + "/lf-text.txt", sampleText(1 << 20, "\n"), hugeInput);
    report("encryption, 1 GiB of LF-only lines (stops at the overflow)",
           runChild(argv[0], "encrypt", path), hugeInput);
    QFile::remove(path + "/lf-text.txt");

    // The tokens of a sample text, its line breaks taken out: one cipher line, repeated.
    {
      EngineBinding engine(QStringLiteral("encryptdecrypt"), QStringLiteral(ENGINE_DIR));
      writeFile(path + "/sample.txt", sampleText(64 << 10, "\r\n"));
      encryptFile(
          engine, drives::DriveTable(),
          {path + "/sample.txt", path + "/e.txt", path + "/n.txt", path + "/sample.cipher"});
      QByteArray tokens = readFile(path + "/sample.cipher");
      tokens.replace("\r\n", "");
      writeRepeated(path + "/long-line.cipher", tokens, hugeInput);
    }
    report("decryption, 1 GiB cipher file of one line (decrypts in full)",
           runChild(argv[0], "decrypt", path), hugeInput);
    QFile::remove(path + "/long-line.cipher");

    report("display and write of a 200 MiB decrypted text", runChild(argv[0], "display", path),
           displayedText);
    std::printf(
        "goal: the runs bounded (a few MiB plus the decrypted text); the display at most 3x the "
        "text\n");
    return 0;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "run_memory_bench: %s\n", failure.what());
    return 1;
  }
}

/*
 * Hands out the queued files one per request and writes the decrypted bytes to standard output at
 * most once.
 */
#include "session/terminal_window.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "failures/runtime_failure.h"
#include "os/terminal/terminal.h"

QString TerminalWindow::chosenFile() {
  return chosen_.isEmpty() ? QString() : chosen_.takeFirst();
}

void TerminalWindow::showScreen() {
  if (!textToStandardOutput_ || textWritten_ || !screen_.decryptedTextShown) return;
  textWritten_ = true;
  const QByteArray& bytes = screen_.decryptedOutput;
  engine::makeStandardOutputBinary();
  // fwrite may only fill the buffer, so a full disk can show up first at the fflush.
  if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) !=
          static_cast<size_t>(bytes.size()) ||
      std::fflush(stdout) != 0) {
    throw RuntimeFailure(QStringLiteral("The standard output could not be written: %1")
                             .arg(QString::fromLocal8Bit(std::strerror(errno))));
  }
}

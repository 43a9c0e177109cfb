/*
 * Gives WizardFlow the decryption wizard's texts and settings, and carries out its run by handing
 * decryptFile to runLong with the chosen paths.
 */
#include "wizards/decryption_flow.h"

#include "wizards/decryption_run.h"

DecryptionFlow::DecryptionFlow(const WizardParts& parts)
    : WizardFlow(
          parts, parts.screen.decryption,
          {QStringLiteral("Decryption error"),
           QStringLiteral("Select file containing decryption key"),
           QStringLiteral("Now select file containing decryption key and click Next"), false,
           EmptyOutput::endsTheStep, QStringLiteral("Decryption"), QStringLiteral("Decrypting %1"),
           QStringLiteral("Decrypt message"), QStringLiteral("File successfully decrypted"),
           QStringLiteral("Decryption complete")}) {}

std::optional<RunOutcome> DecryptionFlow::run(const QString& output) {
  // Filled by position (source, d, n, output); all four are QStrings, so a swapped pair would
  // still compile.
  const DecryptionFiles files{paths().srcfile, paths().keyfile, paths().nfile, output};
  // The run shows the text just before it writes it, from the runner's worker, which waits
  // meanwhile.
  const auto show = [this](const QByteArray& written) { showDecryptedOutput(written); };
  // The lambda refers to `files` and `show` on this frame, so runLong must be done with it before
  // returning.
  return runLong({"decryptmsg"}, [&](const drives::DriveTable& table, const RunProgress* progress) {
    return decryptFile(parts().engine, table, files, show, progress);
  });
}

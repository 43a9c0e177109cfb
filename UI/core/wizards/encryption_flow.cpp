/*
 * Gives WizardFlow the encryption wizard's texts and settings, and carries out its run by handing
 * encryptFile to runLong with the chosen paths.
 */
#include "wizards/encryption_flow.h"

#include "wizards/encryption_run.h"

EncryptionFlow::EncryptionFlow(const WizardParts& parts)
    : WizardFlow(
          parts, parts.screen.encryption,
          {QStringLiteral("Encryption error"),
           QStringLiteral("Select file containing encryption key"),
           QStringLiteral("Now select file containing encryption key and click Next"), true,
           // The run creates its output before anything else, and refuses "" that names none.
           EmptyOutput::goesToTheRun, QStringLiteral("Encryption"), QStringLiteral("Encrypting %1"),
           QStringLiteral("Encrypt message"), QStringLiteral("File successfully encrypted"),
           QStringLiteral("Encryption complete")}) {}

std::optional<RunOutcome> EncryptionFlow::run(const QString& output) {
  // Copies the paths, so the run works on its own set; the order must follow the fields of
  // EncryptionFiles.
  const EncryptionFiles files{paths().srcfile, paths().keyfile, paths().nfile, output};
  // The names are the engine calls the run makes: encryptmsg for each character, putenter after
  // each line.
  return runLong({"encryptmsg", "putenter"},
                 [&](const drives::DriveTable& table, const RunProgress* progress) {
                   return encryptFile(parts().engine, table, files, progress);
                 });
}

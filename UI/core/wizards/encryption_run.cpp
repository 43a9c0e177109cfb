#include "wizards/encryption_run.h"

#include <QFile>

#include "engine/engine_binding.h"
#include "failures/runtime_failure.h"
#include "text/file_as_opened.h"
#include "text/line_reader.h"
#include "wizards/release_at_end.h"
#include "wizards/run_output.h"
#include "wizards/wizard_paths.h"

namespace {

RunOutcome encryptLines(EngineBinding& engine, const drives::DriveTable& table,
                        const EncryptionFiles& files, const RunProgress* progress,
                        const RunOutput& output) {
  const EnginePath eFile(files.eFile);
  const EnginePath nFile(files.nFile);
  const EnginePath cipherFile(enginePath(files.output));

  QFile source(nativeFileName(files.source, table));
  if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    throw RuntimeFailure(QStringLiteral("The file %1 could not be opened for reading: %2")
                             .arg(files.source, source.errorString()));
  }
  const FileAsOpened sourceAsOpened(source, files.source);
  const ReleaseAtEnd release(engine, ReleaseAtEnd::announced);
  ProgressPacer pacer(progress, source.size(), QStringLiteral("Encryption cancelled by the user"));
  // The reader stops at the first character past the longest line, whatever the file holds.
  LineReader reader(source, files.source, LineReader::defaultBlockSize, longestEncryptedLine,
                    &sourceAsOpened);
  QByteArray line;
  qint64 lineNumber = 0;
  // Progress is told by the character, each one's place in the file, so that a long line under
  // a slow engine still moves the figures (and the estimate of the time left) as it goes.
  qint64 lineStart = reader.consumed();
  bool appended = false;
  const auto checkFirst = [&] {
    if (!appended) output.checkFirstAppend();
    appended = true;
  };
  while (reader.readLine(line)) {
    ++lineNumber;
    if (line.size() > longestEncryptedLine) {
      throw RuntimeFailure(
          QStringLiteral("Overflow: line %1 of %2 reaches character %3, more than the %4 that a "
                         "line can hold")
              .arg(lineNumber)
              .arg(files.source)
              .arg(line.size())
              .arg(longestEncryptedLine));
    }
    qint64 place = lineStart;
    for (const char character : line) {
      pacer.step(place++);
      const auto code = static_cast<int16_t>(static_cast<unsigned char>(character));
      if (engine.encryptmsg(code, eFile, nFile, cipherFile) == ENCRYPTDECRYPT_FAILED) {
        return RunOutcome::engineFailure;
      }
      checkFirst();
    }
    if (engine.putenter(cipherFile) == ENCRYPTDECRYPT_FAILED) return RunOutcome::engineFailure;
    checkFirst();
    lineStart = reader.consumed();
  }
  return RunOutcome::completed;
}

}  // namespace

RunOutcome encryptFile(EngineBinding& engine, const drives::DriveTable& table,
                       const EncryptionFiles& files, const RunProgress* progress) {
  refuseUnnamedOutput(files.output);
  refuseOutputOnMissingDrive(files.output, table);
  refuseUnnamableForTheEngine({&files.eFile, &files.nFile, &files.output});
  refuseOutputOverInputs(files.output,
                         {{files.source, QStringLiteral("the file to encrypt")},
                          {files.eFile, QStringLiteral("the file holding e")},
                          {files.nFile, QStringLiteral("the file holding n")}},
                         table);
  // Held, and so locked against other runs, while the engine appends to it by its path.
  RunOutput output(files.output, nativeFileName(files.output, table));
  try {
    return encryptLines(engine, table, files, progress, output);
  } catch (const RunCancelled& cancelled) {
    output.removeCancelled(cancelled);
  }
}

#include "wizards/decryption_run.h"

#include <QFile>
#include <algorithm>
#include <optional>

#include "engine/engine_binding.h"
#include "failures/runtime_failure.h"
#include "text/cipher_reader.h"
#include "text/file_as_opened.h"
#include "wizards/release_at_end.h"
#include "wizards/run_output.h"
#include "wizards/wizard_paths.h"

namespace {

const QString notCrLf = QStringLiteral("the cipher file's line breaks are not CR LF");

struct TokenPlace {
  const QString& cipherFile;
  qint64 line;
  qint64 token;
  qint64 character;
};

// Token `place`, then what is wrong with it; `cause` is what the engine said, if anything.
[[noreturn]] void badToken(const TokenPlace& place, const QString& what,
                           const QString& cause = QString()) {
  // One pass, so that a "%" in the path is never taken for a place of its own.
  throw RuntimeFailure(QStringLiteral("Token %1 of line %2 of %3 (from character %4) %5")
                           .arg(QString::number(place.token), QString::number(place.line),
                                place.cipherFile, QString::number(place.character), what),
                       cause);
}

// Digits alone, with no leading zero: the form in which the engine writes every token.
bool isDecimalNumber(QByteArrayView token) {
  if (token.isEmpty() || (token.size() > 1 && token.front() == '0')) return false;
  return std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A token that the engine could not turn into a character (its answer `code`): by what the token
// holds and what the engine answered, the likely cause.
[[noreturn]] void noCharacter(const TokenPlace& place, QByteArrayView token, bool lineFeed,
                              int16_t code, const QString& cause = QString()) {
  if (lineFeed) badToken(place, QStringLiteral("holds a line feed: ") + notCrLf);
  if (token.isEmpty()) {
    badToken(place, QStringLiteral("is empty: two \"+\" stand together, or one begins the line"));
  }
  if (!isDecimalNumber(token)) badToken(place, QStringLiteral("is not a decimal number"));
  if (code == ENCRYPTDECRYPT_BAD_TOKEN) {
    badToken(place,
             QStringLiteral("is a decimal number not below n: the key does not match the "
                            "cipher file, or the file is damaged"),
             cause);
  }
  badToken(
      place,
      QStringLiteral("does not decrypt to a character: the key does not match the cipher file"),
      cause);
}

[[noreturn]] void notACipherLine(const QString& cipherFile, qint64 line, qint64 character,
                                 bool anyToken, bool lineFeed) {
  const QString where = QStringLiteral("Line %1 of %2").arg(line).arg(cipherFile);
  if (lineFeed) {
    throw RuntimeFailure(
        where +
        QStringLiteral(" has a line feed after its last \"+\" (from character %1): ")
            .arg(character) +
        notCrLf);
  }
  if (!anyToken) {
    throw RuntimeFailure(where + QStringLiteral(" is not a cipher line: it holds no \"+\""));
  }
  throw RuntimeFailure(
      where + QStringLiteral(" has text after its last \"+\", from character %1").arg(character));
}

// A write that the file system cuts short says nothing of why; writing the rest does, as the
// file system then refuses it with its cause (no space left, the file too large). The run lock
// keeps out other runs only where they reach the same file (through an overlay mount the upper
// folder's file and the merged view's are two files to it), and any other program may write: a
// file that the run emptied at its start must be empty before the run's one write and hold no more
// than it after it, or the run fails, naming the file, rather than report another's text or a mix
// as its own. A device is written as it is.
void writeWhole(QFile& output, QByteArrayView bytes, const QString& outputPath) {
  const auto writtenByAnother = [&] {
    return RuntimeFailure(
        QStringLiteral("The output file %1 was written to by another program during the run")
            .arg(outputPath));
  };
  const bool regular = !output.isSequential();
  if (regular && output.size() != 0) throw writtenByAnother();
  const qint64 whole = bytes.size();
  while (!bytes.isEmpty()) {
    const qint64 written = output.write(bytes.data(), bytes.size());
    if (written <= 0) {
      throw RuntimeFailure(QStringLiteral("The output file %1 could not be written: %2")
                               .arg(outputPath, output.errorString()));
    }
    bytes = bytes.sliced(written);
  }
  if (regular && output.size() != whole) throw writtenByAnother();
}

// Decrypts the whole cipher file onto `text`; false on an engine failure.
bool decryptTokens(EngineBinding& engine, CipherReader& reader, ProgressPacer& pacer,
                   const DecryptionFiles& files, const EnginePath& dFile, const EnginePath& nFile,
                   QByteArray& text) {
  qint64 lineNumber = 1;
  qint64 tokenNumber = 0;
  for (;;) {
    switch (reader.next()) {
      case CipherReader::Item::end:
        return true;
      case CipherReader::Item::lineEnd:
        text.append("\r\n");
        ++lineNumber;
        tokenNumber = 0;
        continue;
      case CipherReader::Item::strayText:
        notACipherLine(files.source, lineNumber, reader.position(), tokenNumber > 0,
                       reader.holdsLineFeed());
      case CipherReader::Item::token:
        break;
    }
    ++tokenNumber;
    const TokenPlace place{files.source, lineNumber, tokenNumber, reader.position()};
    if (reader.overlong()) {
      badToken(place, QStringLiteral("has more than %1 characters, more than any cipher token")
                          .arg(CipherReader::longestToken));
    }
    const QByteArrayView token = reader.token();
    pacer.step(reader.consumed());
    // A zero byte would cut the token short on its way to the engine.
    if (token.contains('\0')) {
      noCharacter(place, token, reader.holdsLineFeed(), ENCRYPTDECRYPT_BAD_TOKEN);
    }
    const int16_t code =
        engine.decryptmsg(QByteArray::fromRawData(token.data(), token.size()), dFile, nFile);
    if (code == ENCRYPTDECRYPT_KEY_UNREADABLE) return false;
    if (code > 255) {
      noCharacter(place, token, reader.holdsLineFeed(), code, engine.failureDescription());
    }
    if (code < 0) {
      throw RuntimeFailure(
          QStringLiteral("The engine answered %1 for token %2 of line %3 of %4, which is not a "
                         "character code")
              .arg(code)
              .arg(place.token)
              .arg(place.line)
              .arg(place.cipherFile));
    }
    text.append(static_cast<char>(static_cast<unsigned char>(code)));
  }
}

}  // namespace

RunOutcome decryptFile(EngineBinding& engine, const drives::DriveTable& table,
                       const DecryptionFiles& files,
                       const std::function<void(const QByteArray&)>& showText,
                       const RunProgress* progress) {
  refuseUnnamedOutput(files.output);
  refuseOutputOnMissingDrive(files.output, table);
  refuseUnnamableForTheEngine({&files.dFile, &files.nFile});
  refuseOutputOverInputs(files.output,
                         {{files.source, QStringLiteral("the file to decrypt")},
                          {files.dFile, QStringLiteral("the file holding d")},
                          {files.nFile, QStringLiteral("the file holding n")}},
                         table);
  const EnginePath dFile(files.dFile);
  const EnginePath nFile(files.nFile);

  // Declared first so that it is closed last, after the cipher file; opened after it.
  std::optional<RunOutput> output;
  QFile cipher(nativeFileName(files.source, table));
  if (!cipher.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    throw RuntimeFailure(QStringLiteral("The file %1 could not be opened for reading: %2")
                             .arg(files.source, cipher.errorString()));
  }
  output.emplace(files.output, nativeFileName(files.output, table));
  try {
    const FileAsOpened cipherAsOpened(cipher, files.source);
    const ReleaseAtEnd release(engine);
    QByteArray text;
    CipherReader reader(cipher, files.source, BlockReader::defaultBlockSize, &cipherAsOpened);
    ProgressPacer pacer(progress, cipher.size(),
                        QStringLiteral("Decryption cancelled by the user"));
    if (!decryptTokens(engine, reader, pacer, files, dFile, nFile, text)) {
      return RunOutcome::engineFailure;
    }
    // The final CR LF goes on the text itself, so that the file gets one write and the display
    // shares the same bytes, with no second copy of the text.
    text.append("\r\n");
    if (showText) showText(text);
    writeWhole(output->file(), text, files.output);
  } catch (const RunCancelled& cancelled) {
    output->removeCancelled(cancelled);
  }
  cipher.close();
  output->file().close();
  return RunOutcome::completed;
}

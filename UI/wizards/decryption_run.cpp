#include "wizards/decryption_run.h"

#include <QFile>

#include "engine/engine_binding.h"
#include "failures/runtime_failure.h"
#include "text/cipher_line.h"
#include "text/line_reader.h"
#include "wizards/wizard_paths.h"

namespace {

struct TokenPlace {
  const QString& cipherFile;
  qint64 line;
  qint64 token;
  qsizetype character;
};

[[noreturn]] void keyDoesNotMatch(const TokenPlace& place) {
  throw RuntimeFailure(
      QStringLiteral("Token %1 of line %2 of %3 (from character %4) does not decrypt to a "
                     "character: the key does not match the cipher file")
          .arg(place.token)
          .arg(place.line)
          .arg(place.cipherFile)
          .arg(place.character));
}

[[noreturn]] void notACipherLine(const QString& cipherFile, qint64 line, qsizetype character,
                                 bool anyToken) {
  if (!anyToken) {
    throw RuntimeFailure(QStringLiteral("Line %1 of %2 is not a cipher line: it holds no \"+\"")
                             .arg(line)
                             .arg(cipherFile));
  }
  throw RuntimeFailure(
      QStringLiteral("Line %1 of %2 has text after its last \"+\", from character %3")
          .arg(line)
          .arg(cipherFile)
          .arg(character));
}

// Decrypts one line onto `text`; false on an engine failure.
bool decryptLine(EngineBinding& engine, QByteArrayView line, qint64 lineNumber,
                 const DecryptionFiles& files, const QString& dFile, const QString& nFile,
                 QByteArray& text) {
  CipherLineTokenizer tokenizer(line);
  QByteArrayView token;
  qint64 tokenNumber = 0;
  for (;;) {
    const qsizetype character = tokenizer.position();
    switch (tokenizer.next(token)) {
      case CipherLineTokenizer::Result::end:
        text.append("\r\n");
        return true;
      case CipherLineTokenizer::Result::unterminated:
        notACipherLine(files.source, lineNumber, character, tokenNumber > 0);
      case CipherLineTokenizer::Result::token:
        break;
    }
    ++tokenNumber;
    const TokenPlace place{files.source, lineNumber, tokenNumber, character};
    // A zero byte would cut the token short on its way to the engine.
    if (token.contains('\0')) keyDoesNotMatch(place);
    const int16_t code =
        engine.decryptmsg(QByteArray::fromRawData(token.data(), token.size()), dFile, nFile);
    if (code == ENCRYPTDECRYPT_KEY_UNREADABLE) return false;
    if (code > 255) keyDoesNotMatch(place);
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
                       const std::function<void(const QByteArray&)>& showText) {
  refuseOutputOverInputs(files.output,
                         {{files.source, QStringLiteral("the file to decrypt")},
                          {files.dFile, QStringLiteral("the file holding d")},
                          {files.nFile, QStringLiteral("the file holding n")}},
                         table);
  const QString dFile = enginePath(files.dFile);
  const QString nFile = enginePath(files.nFile);

  // Declared first so that it is closed last, after the cipher file.
  QFile output(nativeFileName(files.output, table));
  QFile cipher(nativeFileName(files.source, table));
  if (!cipher.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    throw RuntimeFailure(QStringLiteral("The file %1 could not be opened for reading: %2")
                             .arg(files.source, cipher.errorString()));
  }
  if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
    throw RuntimeFailure(QStringLiteral("The output file %1 could not be created: %2")
                             .arg(files.output, output.errorString()));
  }

  QByteArray text;
  LineReader reader(cipher, files.source);
  QByteArray line;
  qint64 lineNumber = 0;
  while (reader.readLine(line)) {
    if (!decryptLine(engine, line, ++lineNumber, files, dFile, nFile, text)) {
      return RunOutcome::engineFailure;
    }
  }

  if (showText) showText(text);
  text.append("\r\n");
  if (output.write(text) != text.size()) {
    throw RuntimeFailure(QStringLiteral("The output file %1 could not be written: %2")
                             .arg(files.output, output.errorString()));
  }
  cipher.close();
  output.close();
  return RunOutcome::completed;
}

// The streaming cipher reader gives, at every block size, what the whole-buffer line splitter and
// the whole-line token split give: for each line its tokens with their places (an overlong one
// not kept, a line feed in one marked), then the place of text after the last "+" where there is
// such text, then the line's end; then the end of the input.

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "support/cipher_line.h"
#include "support/split_text.h"
#include "text/cipher_reader.h"
#include "text/line_reader.h"

namespace {

[[noreturn]] void fail(const char* what, qsizetype line) {
  std::fprintf(stderr, "cipher reader: %s (line %lld)\n", what, static_cast<long long>(line));
  std::abort();
}

bool holdsLineFeed(QByteArrayView text) {
  return text.contains('\n');
}

void checkLine(CipherReader& reader, QByteArrayView line, qsizetype number) {
  const CipherLine split = splitCipherLine(line);
  qsizetype start = 0;
  for (const QByteArrayView token : split.tokens) {
    if (reader.next() != CipherReader::Item::token) fail("a token is missing", number);
    if (reader.position() != start + 1) fail("a token's place differs", number);
    if (reader.holdsLineFeed() != holdsLineFeed(token)) fail("a line feed mark differs", number);
    const bool overlong = token.size() > CipherReader::longestToken;
    if (reader.overlong() != overlong) fail("an overlong mark differs", number);
    if (!overlong && reader.token() != token) fail("a token differs", number);
    start += token.size() + 1;
  }
  if (split.unterminatedAt != 0) {
    if (reader.next() != CipherReader::Item::strayText) fail("stray text is missing", number);
    if (reader.position() != split.unterminatedAt) fail("stray text's place differs", number);
    const QByteArrayView stray = line.sliced(split.unterminatedAt - 1);
    if (reader.holdsLineFeed() != holdsLineFeed(stray)) fail("a line feed mark differs", number);
  }
  if (reader.next() != CipherReader::Item::lineEnd) fail("the line's end is missing", number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QList<QByteArrayView> lines = splitLines(input);
  for (const qsizetype blockSize :
       {qsizetype{1}, qsizetype{2}, qsizetype{5}, qsizetype{64}, qsizetype{4096}}) {
    QByteArray contents = input;
    QBuffer device(&contents);
    // Unbuffered, as the decryption run opens its file.
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    CipherReader reader(device, QStringLiteral("fuzz input"), blockSize);
    for (qsizetype i = 0; i < lines.size(); ++i) checkLine(reader, lines[i], i + 1);
    if (reader.next() != CipherReader::Item::end) fail("items after the last line", lines.size());
    if (reader.consumed() != input.size()) fail("input left unread", lines.size());
  }
  return 0;
}

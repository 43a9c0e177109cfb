#include "support/split_text.h"

#include "support/cipher_line.h"

QList<QByteArrayView> splitLines(QByteArrayView bytes) {
  QList<QByteArrayView> lines;
  qsizetype start = 0;
  while (start < bytes.size()) {
    const qsizetype end = bytes.indexOf('\r', start);
    if (end < 0) {
      lines.append(bytes.sliced(start));
      break;
    }
    lines.append(bytes.sliced(start, end - start));
    start = end + 1;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

CipherLine splitCipherLine(QByteArrayView line) {
  CipherLine result;
  CipherLineTokenizer tokenizer(line);
  QByteArrayView token;
  for (;;) {
    switch (tokenizer.next(token)) {
      case CipherLineTokenizer::Result::token:
        result.tokens.append(token);
        continue;
      case CipherLineTokenizer::Result::unterminated:
        result.unterminatedAt = tokenizer.position();
        return result;
      case CipherLineTokenizer::Result::end:
        return result;
    }
  }
}

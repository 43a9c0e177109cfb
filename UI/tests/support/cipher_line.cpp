#include "support/cipher_line.h"

CipherLineTokenizer::Result CipherLineTokenizer::next(QByteArrayView& token) {
  if (start_ >= line_.size()) return Result::end;
  const qsizetype plus = line_.indexOf('+', start_);
  if (plus < 0) return Result::unterminated;
  token = line_.sliced(start_, plus - start_);
  start_ = plus + 1;
  return Result::token;
}

// The cipher-line tokenizer: every token followed by "+" makes the line again. A token holds no
// "+". The line fails exactly when it is not empty and does not end with "+", and then the tokens
// with their "+" make the line up to the failure's position, and the rest holds no "+". The
// step-by-step tokenizer and the whole-line split give the same tokens.

#include <QByteArray>
#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "support/cipher_line.h"
#include "support/split_text.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "cipher-line tokenizer: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView line(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const CipherLine split = splitCipherLine(line);

  QByteArray joined;
  for (const QByteArrayView token : split.tokens) {
    if (token.contains('+')) fail("a token holds a \"+\"");
    joined.append(token).append('+');
  }
  const bool shouldFail = !line.empty() && !line.endsWith('+');
  if ((split.unterminatedAt != 0) != shouldFail) {
    fail(shouldFail ? "text after the last \"+\" passed" : "a well-formed line failed");
  }
  if (shouldFail) {
    const qsizetype rest = split.unterminatedAt - 1;
    if (rest != joined.size()) fail("the failure's position is not where the tokens end");
    if (rest >= line.size() || line.sliced(rest).contains('+')) {
      fail("the text after the last token is empty or holds a \"+\"");
    }
  }
  if (joined.size() > line.size() || line.first(joined.size()) != joined) {
    fail("the tokens with their \"+\" do not make the start of the line");
  }
  if (!shouldFail && joined.size() != line.size()) fail("the tokens do not make the whole line");

  CipherLineTokenizer tokenizer(line);
  QByteArrayView token;
  qsizetype count = 0;
  for (;;) {
    const CipherLineTokenizer::Result result = tokenizer.next(token);
    if (result == CipherLineTokenizer::Result::token) {
      if (count >= split.tokens.size() || token != split.tokens[count]) {
        fail("the tokenizer and the whole-line split disagree");
      }
      ++count;
      continue;
    }
    if (count != split.tokens.size()) fail("the tokenizer stopped early");
    if ((result == CipherLineTokenizer::Result::unterminated) != shouldFail) {
      fail("the tokenizer's ending differs from the line's");
    }
    if (shouldFail && tokenizer.position() != split.unterminatedAt) {
      fail("the tokenizer's failure position differs");
    }
    break;
  }
  return 0;
}

#pragma once
// The cipher tokens of one line of a cipher file. A line is empty or ends with "+"; each token is
// the text up to the next "+", and may be empty (a line that begins with "+", or "++"). The tests
// and the fuzz targets check the program's streaming cipher reader against it.

#include <QByteArrayView>

class CipherLineTokenizer {
 public:
  enum class Result {
    token,        // the next token was stored
    end,          // the line holds no more text
    unterminated  // text from position() on has no "+" after it
  };

  explicit CipherLineTokenizer(QByteArrayView line) : line_(line) {}

  Result next(QByteArrayView& token);
  // Position of the next token's first character in the line, counted from 1.
  qsizetype position() const { return start_ + 1; }

 private:
  QByteArrayView line_;
  qsizetype start_ = 0;
};

#include "keytools/number_of_bits.h"

#include <QStringView>
#include <algorithm>

#include "failures/runtime_failure.h"

namespace {

bool isBlank(QChar c) {
  return c == u' ' || c == u'\t';
}

QStringView withoutBlanks(QStringView text) {
  while (!text.isEmpty() && isBlank(text.front())) text = text.sliced(1);
  while (!text.isEmpty() && isBlank(text.back())) text.chop(1);
  return text;
}

}  // namespace

int16_t numberOfBits(const QString& typed) {
  QStringView text = withoutBlanks(typed);
  const bool negative = text.startsWith(u'-');
  if (negative || text.startsWith(u'+')) text = text.sliced(1);
  const bool allDigits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
    return c >= u'0' && c <= u'9';
  });
  if (!allDigits) {
    throw RuntimeFailure(
        QStringLiteral("\"%1\" is not a number of bits: type a whole number such as 512")
            .arg(typed));
  }
  // Stops adding digits once the value is past the range, so that any length is safe.
  long magnitude = 0;
  for (QChar digit : text) {
    magnitude = magnitude * 10 + (digit.unicode() - u'0');
    if (magnitude > 32768) break;
  }
  const long value = negative ? -magnitude : magnitude;
  // Past the 16-bit range: what a prime can have, rather than what the number could hold.
  if (value > 32767) {
    throw RuntimeFailure(
        QStringLiteral("A prime can have at most 32767 bits; \"%1\" is too many").arg(typed));
  }
  if (value < -32768) {
    throw RuntimeFailure(
        QStringLiteral("A prime has at least 1 bit; \"%1\" is too few").arg(typed));
  }
  return static_cast<int16_t>(value);
}

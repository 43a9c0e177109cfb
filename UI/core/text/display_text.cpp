#include "text/display_text.h"

#include <array>

namespace {

// Windows-1252 at 0x80 to 0x9F; its five unassigned bytes show as the C1 controls of the same
// value, as Windows itself decodes them. Every other byte is its Latin-1 character.
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char16_t windows1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return windows1252High[byte - 0x80];
  return byte;
}

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at`, with its code point, or 0 when the bytes there
// are not one. Overlong forms, surrogates and code points above U+10FFFF are not valid.
qsizetype utf8Sequence(QByteArrayView bytes, qsizetype at, char32_t& codePoint) {
  const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[at + i]); };
  const unsigned char lead = byte(0);
  qsizetype length = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() - at < length) return 0;
  if (byte(1) < secondLow || byte(1) > secondHigh) return 0;
  for (qsizetype i = 1; i < length; ++i) {
    if (!isContinuation(byte(i))) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
  }
  return length;
}

}  // namespace

QString displayText(QByteArrayView bytes) {
  QString text;
  text.reserve(bytes.size());
  qsizetype at = 0;
  while (at < bytes.size()) {
    char32_t codePoint = 0;
    const qsizetype length = utf8Sequence(bytes, at, codePoint);
    if (length == 0) {
      text.append(QChar(windows1252(static_cast<unsigned char>(bytes[at]))));
      ++at;
      continue;
    }
    if (codePoint > 0xFFFF) {
      text.append(QChar(QChar::highSurrogate(codePoint)));
      text.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
      text.append(QChar(static_cast<char16_t>(codePoint)));
    }
    at += length;
  }
  return text;
}

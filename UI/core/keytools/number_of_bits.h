#pragma once
// The number of bits that Generate prime asks for, converted from the text the user typed.

#include <QString>
#include <cstdint>

// Decimal digits with an optional sign, blanks around them allowed. Any other text, and a number
// outside the 16-bit range, raises RuntimeFailure quoting the typed text; past 32767 it says that
// a prime can have at most 32767 bits. 0 and below, within the range, are returned.
int16_t numberOfBits(const QString& typed);

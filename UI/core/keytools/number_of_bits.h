#pragma once
// The number of bits that Generate prime asks for, converted from the text the user typed.

#include <QString>
#include <cstdint>

// Decimal digits with an optional sign, blanks around them allowed. Any other text, and a number
// outside the 16-bit range, raises RuntimeFailure quoting the typed text.
int16_t numberOfBits(const QString& typed);

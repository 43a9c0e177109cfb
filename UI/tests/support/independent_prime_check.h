#pragma once
// A prime checked by a test independently of the engine: libcrypto's primality test, in the
// process, so that it runs the same wherever the tests do.

#include <QByteArray>

struct IndependentCheck {
  bool prime = false;
  int bits = 0;  // the number's exact number of bits, when it is prime
};

// Asks libcrypto whether `decimal`, a number in decimal, is prime, and how many bits it has.
IndependentCheck checkWithLibcrypto(const QByteArray& decimal);

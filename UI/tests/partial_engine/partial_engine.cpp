// An engine that lacks findprime, so that the binding's handling of a missing entry point can be
// seen. Every entry point it has answers 7.

#include "encryptdecrypt.h"

extern "C" {

ENCRYPTDECRYPT_API int16_t encryptmsg(int16_t, const char*, const char*, const char*) {
  return 7;
}
ENCRYPTDECRYPT_API int16_t putenter(const char*) {
  return 7;
}
ENCRYPTDECRYPT_API int16_t decryptmsg(const char*, const char*, const char*) {
  return 7;
}
ENCRYPTDECRYPT_API int16_t calcn(const char*, const char*) {
  return 7;
}
ENCRYPTDECRYPT_API int16_t calcdfrome(const char*, const char*, const char*) {
  return 7;
}
}

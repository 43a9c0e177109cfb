/* The RSA engine: every big-integer operation of the tool, behind six entry points.
 *
 * Numbers are 16-bit signed integers passed by value; texts are zero-terminated 8-bit strings that
 * the engine only reads. Paths may be native or begin with a drive letter ("c:/tmp/e.txt").
 * No entry point ever throws, aborts or crashes: every problem is a failure result. */
#ifndef ENCRYPTDECRYPT_H
#define ENCRYPTDECRYPT_H

#include <stdint.h>

#if defined(_WIN32)
#define ENCRYPTDECRYPT_CALL __stdcall
#if defined(ENCRYPTDECRYPT_BUILDING)
#define ENCRYPTDECRYPT_API __declspec(dllexport)
#else
#define ENCRYPTDECRYPT_API __declspec(dllimport)
#endif
#else
#define ENCRYPTDECRYPT_CALL
#define ENCRYPTDECRYPT_API __attribute__((visibility("default")))
#endif

/* Failure results. encryptmsg and putenter fail with 1; calcn, calcdfrome and findprime succeed
 * with 0 and fail with any other value (1). */
#define ENCRYPTDECRYPT_FAILED 1
#define ENCRYPTDECRYPT_OK 0
/* decryptmsg: a key file that cannot be read or parsed. */
#define ENCRYPTDECRYPT_KEY_UNREADABLE (-1)
/* decryptmsg: the token is not a decimal number below n. */
#define ENCRYPTDECRYPT_BAD_TOKEN 256
/* decryptmsg: the token decrypts to a number above 255 (a key that does not match the file). */
#define ENCRYPTDECRYPT_NOT_A_CHARACTER 257

#ifdef __cplusplus
extern "C" {
#endif

/* Appends the cipher token of `code` under (e, n) and a "+" to `cipherfile`. */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL encryptmsg(int16_t code, const char* efile,
                                                          const char* nfile,
                                                          const char* cipherfile);
/* Appends a line break (CR LF) to `cipherfile`. */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL putenter(const char* cipherfile);
/* The character code 0 to 255 that `token` (without its "+") decrypts to under (d, n). */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL decryptmsg(const char* token, const char* dfile,
                                                          const char* nfile);
/* Reads p and q and writes n = p*q. */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL calcn(const char* pqfile, const char* nfile);
/* Reads p, q and e and writes d, the inverse of e modulo (p-1)(q-1). */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL calcdfrome(const char* pqfile, const char* efile,
                                                          const char* dfile);
/* Writes a prime of exactly `bits` bits (2 to 32767). */
ENCRYPTDECRYPT_API int16_t ENCRYPTDECRYPT_CALL findprime(int16_t bits, const char* primefile);

#ifdef __cplusplus
}
#endif

#endif

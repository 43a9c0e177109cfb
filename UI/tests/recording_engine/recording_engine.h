#pragma once
// Control of the recording engine: a test library with the engine's six exports that logs every
// call and answers as told. Tests link it and the program's binding loads the same file by name,
// so both see one instance.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && defined(ENCRYPTDECRYPT_BUILDING)
#define RECORDING_API __declspec(dllexport)
#elif defined(_WIN32)
#define RECORDING_API __declspec(dllimport)
#else
#define RECORDING_API __attribute__((visibility("default")))
#endif

// Forgets every call and every scripted answer.
RECORDING_API void recording_reset(void);
// The next call of `entry` answers `value` (queued: one answer per call, in order).
RECORDING_API void recording_answer_next(const char* entry, int16_t value);
// Every call of `entry` that finds no queued answer answers `value`. Without it: encryptmsg,
// putenter, calcn, calcdfrome, findprime, findprimeprogress and releasefiles answer 0; decryptmsg
// answers the token's value when it is a decimal number from 0 to 255, and 256 otherwise.
RECORDING_API void recording_answer_always(const char* entry, int16_t value);
// Every call of `entry` takes `delay_ms` before it answers, as a slow engine call would.
RECORDING_API void recording_delay(const char* entry, int delay_ms);
// findprimeprogress reports `reports` times (1 of N, 2 of N, ... N of N candidates), waiting
// `delay_ms` before each report, and stops at once when asked. Without it: one report, no wait.
RECORDING_API void recording_prime_progress(int reports, int delay_ms);
// How many reports the searches made since the last recording_reset.
RECORDING_API int recording_prime_reports_made(void);
// What lastfailure answers from now on, on every thread ("" after recording_reset). It is not
// recorded as a call.
RECORDING_API void recording_describe_failure(const char* description);
// How many calls were made, and each one as "name(arg|arg|...)" with numbers in decimal.
RECORDING_API int recording_call_count(void);
RECORDING_API const char* recording_call(int index);

#ifdef __cplusplus
}
#endif

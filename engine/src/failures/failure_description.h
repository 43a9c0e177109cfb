#pragma once
// Why the calling thread's current call fails, in one sentence, for lastfailure.
//
// Where a failure is detected, describe it and return the failure:
//
//   if (!file) return failWith(std::nullopt, "The e file " + quoted(efile) + " cannot be read: " +
//                                                lastSystemError() + ".");
//   if (bits < 2) return failWith(PrimeFileOutcome::failed, "...");
//
// or, where the caller decides the result, describeFailure(sentence). `guarded` empties the
// description at the start of every call, so a call that succeeds leaves it empty, and a failure
// that no site describes leaves it empty too (the caller then shows only its own fixed text).
//
// The first sentence of a call stands: the site that detects a failure knows most about it, and
// the callers that pass the failure up need not know whether it was described. A sentence is one
// English sentence ending in a full stop, without a line break, that names what failed as the
// caller spelt it (the entry point's argument, not the native path) and why.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Records `sentence` unless this call already has a description. Never throws: a description too
// long for the thread's room is cut at a character's boundary.
void describeFailure(std::string_view sentence) noexcept;

// Records `sentence` and returns `result`.
template <typename Result>
Result failWith(Result result, std::string_view sentence) noexcept {
  describeFailure(sentence);
  return result;
}

// The same for an entry point's status, as the header's constants (ints) give it.
inline std::int16_t failWith(int status, std::string_view sentence) noexcept {
  describeFailure(sentence);
  return static_cast<std::int16_t>(status);
}

// Empties the calling thread's description; `guarded` calls it as each call begins.
void clearFailureDescription() noexcept;

// The calling thread's description of its current or most recent call; "" when there is none.
std::string_view failureDescription() noexcept;

// Whether the calling thread's current call has a description.
bool failureDescribed() noexcept;

// A path or other argument as the caller spelt it, in double quotes; a null pointer as "(none)".
std::string quoted(const char* argument);
std::string quoted(std::string_view argument);

// A text that may be long or hold anything (a line of a key file, a token), quoted: at most a few
// dozen bytes of it, cut at a character's boundary, with control characters shown as "?" so that
// the sentence stays on one line.
std::string quotedExcerpt(std::string_view text);

// The sentence for a file of the call that failed: "The " role " " quoted(spelt) " " why ".", e.g.
// "The e file "c:/keys/e.txt" cannot be read: No such file or directory."; a null `spelt` as "No
// e file was named.".
std::string fileFailure(std::string_view role, const char* spelt, std::string_view why);
std::string fileFailure(std::string_view role, std::string_view spelt, std::string_view why);

}  // namespace engine

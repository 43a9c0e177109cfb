#include "failures/failure_description.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Room for a sentence that names two long paths. A plain array: a thread_local object with a
// destructor would have the C library end the process where it cannot register that destructor
// (see os/processes/thread_values.h).
constexpr std::size_t room = 4096;
thread_local std::array<char, room> description{};
thread_local std::size_t length = 0;

// The longest start of `text` of at most `limit` bytes that does not cut a UTF-8 sequence.
std::size_t boundaryAtOrBefore(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) --end;
  return end;
}

}  // namespace

void describeFailure(std::string_view sentence) noexcept {
  if (length != 0) return;
  length = boundaryAtOrBefore(sentence, room);
  std::copy_n(sentence.data(), length, description.data());
}

void clearFailureDescription() noexcept {
  length = 0;
}

std::string_view failureDescription() noexcept {
  return {description.data(), length};
}

bool failureDescribed() noexcept {
  return length != 0;
}

std::string quoted(const char* argument) {
  if (argument == nullptr) return "(none)";
  return quoted(std::string_view(argument));
}

std::string quoted(std::string_view argument) {
  std::string text;
  text.reserve(argument.size() + 2);
  text += '"';
  text += argument;
  text += '"';
  return text;
}

std::string quotedExcerpt(std::string_view text) {
  constexpr std::size_t shown = 40;
  const std::size_t end = boundaryAtOrBefore(text, shown);
  std::string excerpt(text.substr(0, end));
  for (char& c : excerpt) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  if (end < text.size()) excerpt += "...";
  return quoted(excerpt);
}

std::string fileFailure(std::string_view role, const char* spelt, std::string_view why) {
  if (spelt == nullptr) return "No " + std::string(role) + " was named.";
  return fileFailure(role, std::string_view(spelt), why);
}

std::string fileFailure(std::string_view role, std::string_view spelt, std::string_view why) {
  return "The " + std::string(role) + " " + quoted(spelt) + " " + std::string(why) + ".";
}

}  // namespace engine

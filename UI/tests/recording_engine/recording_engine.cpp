#include "recording_engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "encryptdecrypt.h"

namespace {

struct Recorder {
  std::vector<std::string> calls;
  std::map<std::string, std::deque<int16_t>> next;
  std::map<std::string, int16_t> always;
  std::map<std::string, int> delayMs;
  std::string failureDescription;
  int primeReports = 1;
  int primeReportDelayMs = 0;
};

// Read by the test's thread while a search runs on the program's worker.
std::atomic<int> primeReportsMade{0};

Recorder& recorder() {
  static Recorder instance;
  return instance;
}

std::string text(const char* value) {
  return value == nullptr ? "(null)" : value;
}

int16_t answer(const std::string& entry, int16_t fallback) {
  Recorder& r = recorder();
  if (const auto delay = r.delayMs.find(entry); delay != r.delayMs.end()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(delay->second));
  }
  auto queued = r.next.find(entry);
  if (queued != r.next.end() && !queued->second.empty()) {
    const int16_t value = queued->second.front();
    queued->second.pop_front();
    return value;
  }
  auto fixed = r.always.find(entry);
  return fixed != r.always.end() ? fixed->second : fallback;
}

void record(const std::string& entry, const std::vector<std::string>& arguments) {
  std::string line = entry + "(";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line += "|";
    line += arguments[i];
  }
  recorder().calls.push_back(line + ")");
}

int16_t tokenValue(const char* token) {
  const std::string value = text(token);
  if (value.empty() || value.size() > 3 ||
      value.find_first_not_of("0123456789") != std::string::npos)
    return ENCRYPTDECRYPT_BAD_TOKEN;
  const int number = std::atoi(value.c_str());
  return static_cast<int16_t>(number <= 255 ? number : ENCRYPTDECRYPT_BAD_TOKEN);
}

}  // namespace

extern "C" {

void recording_reset(void) {
  recorder() = Recorder{};
  primeReportsMade = 0;
}

void recording_delay(const char* entry, int delay_ms) {
  recorder().delayMs[text(entry)] = delay_ms;
}

void recording_prime_progress(int reports, int delay_ms) {
  recorder().primeReports = reports;
  recorder().primeReportDelayMs = delay_ms;
}

int recording_prime_reports_made(void) {
  return primeReportsMade.load();
}

void recording_answer_next(const char* entry, int16_t value) {
  recorder().next[text(entry)].push_back(value);
}

void recording_answer_always(const char* entry, int16_t value) {
  recorder().always[text(entry)] = value;
}

void recording_describe_failure(const char* description) {
  recorder().failureDescription = text(description);
}

int recording_call_count(void) {
  return static_cast<int>(recorder().calls.size());
}

const char* recording_call(int index) {
  const auto& calls = recorder().calls;
  if (index < 0 || static_cast<std::size_t>(index) >= calls.size()) return "";
  return calls[static_cast<std::size_t>(index)].c_str();
}

ENCRYPTDECRYPT_API int16_t encryptmsg(int16_t code, const char* efile, const char* nfile,
                                      const char* cipherfile) {
  record("encryptmsg", {std::to_string(code), text(efile), text(nfile), text(cipherfile)});
  return answer("encryptmsg", 0);
}

ENCRYPTDECRYPT_API int16_t putenter(const char* cipherfile) {
  record("putenter", {text(cipherfile)});
  return answer("putenter", 0);
}

ENCRYPTDECRYPT_API int16_t decryptmsg(const char* token, const char* dfile, const char* nfile) {
  record("decryptmsg", {text(token), text(dfile), text(nfile)});
  return answer("decryptmsg", tokenValue(token));
}

ENCRYPTDECRYPT_API int16_t calcn(const char* pqfile, const char* nfile) {
  record("calcn", {text(pqfile), text(nfile)});
  return answer("calcn", 0);
}

ENCRYPTDECRYPT_API int16_t calcdfrome(const char* pqfile, const char* efile, const char* dfile) {
  record("calcdfrome", {text(pqfile), text(efile), text(dfile)});
  return answer("calcdfrome", 0);
}

ENCRYPTDECRYPT_API int16_t findprime(int16_t bits, const char* primefile) {
  record("findprime", {std::to_string(bits), text(primefile)});
  return answer("findprime", 0);
}

ENCRYPTDECRYPT_API int16_t findprimeprogress(int16_t bits, const char* primefile,
                                             encryptdecrypt_progress progress, void* context) {
  record("findprimeprogress", {std::to_string(bits), text(primefile)});
  const int16_t result = answer("findprimeprogress", 0);
  // Reports 1 to N of N candidates, each after the delay, as a slow search would; a stop request
  // is honoured at once.
  const Recorder& r = recorder();
  const auto reports = static_cast<uint64_t>(r.primeReports);
  for (uint64_t tested = 1; progress != nullptr && tested <= reports; ++tested) {
    std::this_thread::sleep_for(std::chrono::milliseconds(r.primeReportDelayMs));
    ++primeReportsMade;
    if (progress(context, tested, reports) != 0) return ENCRYPTDECRYPT_STOPPED;
  }
  return result;
}

ENCRYPTDECRYPT_API int16_t lastfailure(char* buffer, int16_t size) {
  const std::string& description = recorder().failureDescription;
  if (buffer != nullptr && size > 0) {
    const std::size_t copied = std::min(description.size(), static_cast<std::size_t>(size - 1));
    description.copy(buffer, copied);
    buffer[copied] = '\0';
  }
  return static_cast<int16_t>(description.size());
}

ENCRYPTDECRYPT_API int16_t releasefiles(void) {
  record("releasefiles", {});
  return answer("releasefiles", 0);
}
}

#pragma once
// Random sources for tests: a seeded one, so that a search can be repeated, and one that fails.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>

#include "prime/random_source.h"

namespace engine::testing {

// The same seed gives the same bytes (not for keys: the generator is predictable).
class SeededRandomSource final : public RandomSource {
 public:
  explicit SeededRandomSource(std::uint64_t seed) : generator_(seed) {}

  void fill(std::span<unsigned char> bytes) override {
    const std::lock_guard lock(mutex_);
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(generator_() >> 56);
  }

 private:
  std::mutex mutex_;
  std::mt19937_64 generator_;
};

// Hands out `bytesBeforeFailure` bytes, then fails at every call.
class FailingRandomSource final : public RandomSource {
 public:
  explicit FailingRandomSource(std::size_t bytesBeforeFailure = 0)
      : remaining_(bytesBeforeFailure) {}

  void fill(std::span<unsigned char> bytes) override {
    std::size_t left = remaining_.load();
    do {
      if (left < bytes.size()) throw RandomSourceFailure("the test's random source is dry");
    } while (!remaining_.compare_exchange_weak(left, left - bytes.size()));
    for (unsigned char& byte : bytes) byte = 0xA5;
  }

 private:
  std::atomic<std::size_t> remaining_;
};

}  // namespace engine::testing

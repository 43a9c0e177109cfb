// The one way into the engine's state: every entry point's body runs through `guarded`.

#include "exports/guard.h"

#include <gmpxx.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

TEST(GuardedCall, TurnsEveryExceptionIntoTheFailureResult) {
  EXPECT_EQ(guarded(7, []() -> int16_t { throw std::runtime_error("bad"); }), 7);
  EXPECT_EQ(guarded(-1, []() -> int16_t { throw std::bad_alloc(); }), -1);
  EXPECT_EQ(guarded(1, []() -> int16_t { throw 42; }), 1);
  EXPECT_EQ(guarded(1, []() -> int16_t { return 5; }), 5);
}

TEST(GuardedCall, DescribesMemoryAndThreadsThatRanOutAndEmptiesTheDescriptionAtEachCall) {
  EXPECT_EQ(guarded(1, []() -> int16_t { throw std::bad_alloc(); }), 1);
  EXPECT_EQ(failureDescription(), "The engine ran out of memory.");
  EXPECT_EQ(guarded(1,
                    []() -> int16_t {
                      throw std::system_error(
                          std::make_error_code(std::errc::resource_unavailable_try_again));
                    }),
            1);
  EXPECT_NE(failureDescription().find("thread"), std::string_view::npos);
  // A site's own description stands.
  EXPECT_EQ(guarded(1,
                    []() -> int16_t {
                      describeFailure("Why.");
                      throw std::bad_alloc();
                    }),
            1);
  EXPECT_EQ(failureDescription(), "Why.");
  EXPECT_EQ(guarded(1, []() -> int16_t { return 0; }), 0);
  EXPECT_EQ(failureDescription(), "");
}

TEST(GuardedCall, HandsEveryBodyTheOneSharedState) {
  const EngineState* first = nullptr;
  const EngineState* second = nullptr;
  guarded(1, [&](EngineState& state) -> int16_t {
    first = &state;
    return 0;
  });
  guarded(1, [&](EngineState& state) -> int16_t {
    second = &state;
    return 0;
  });
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, &EngineState::shared());
}

// In a process of its own, with an address space of 4 GiB: a number of 2^36 bits wants 8 GiB at
// once. Exits with 0 when that call failed through the guard and the next call still works.
[[noreturn]] void allocateTooMuchThroughTheGuard() {
  const struct rlimit limit { std::size_t{1} << 32, std::size_t{1} << 32 };
  if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
  const int16_t result = guarded(1, []() -> int16_t {
    mpz_class huge;
    mpz_setbit(huge.get_mpz_t(), std::size_t{1} << 36);
    return 0;
  });
  const int16_t after = guarded(1, []() -> int16_t {
    const mpz_class product = mpz_class(61) * 53;
    return product == 3233 ? 0 : 2;
  });
  std::_Exit(result == 1 && after == 0 ? 0 : 2);
}

// GMP's own memory functions end the process when an allocation fails; through the guard such a
// failure is the call's failure result, and the process goes on.
TEST(GuardedCall, TurnsGmpsAllocationFailureIntoTheFailureResult) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' allocators refuse such a size themselves";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(allocateTooMuchThroughTheGuard(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine

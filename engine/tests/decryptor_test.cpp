#include "rsa/decryption.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace engine {
namespace {

// GMP's memory functions for the length of a test: the next allocation fails once it is armed.
class FailingGmpAllocation {
 public:
  FailingGmpAllocation() {
    mp_get_memory_functions(&allocate_, &reallocate_, &release_);
    saved_ = {allocate_, reallocate_, release_};
    mp_set_memory_functions(allocateOrFail, reallocate_, release_);
  }
  ~FailingGmpAllocation() {
    mp_set_memory_functions(saved_.allocate, saved_.reallocate, saved_.release);
  }
  void failNext() { armed_ = true; }

 private:
  static void* allocateOrFail(std::size_t size) {
    if (armed_) {
      armed_ = false;
      throw std::bad_alloc();
    }
    return allocate_(size);
  }
  struct Functions {
    void* (*allocate)(std::size_t);
    void* (*reallocate)(void*, std::size_t, std::size_t);
    void (*release)(void*, std::size_t);
  };
  static inline void* (*allocate_)(std::size_t) = nullptr;
  static inline void* (*reallocate_)(void*, std::size_t, std::size_t) = nullptr;
  static inline void (*release_)(void*, std::size_t) = nullptr;
  static inline bool armed_ = false;
  Functions saved_{};
};

std::shared_ptr<const KeyNumbers> numbers(unsigned long value) {
  return std::make_shared<const KeyNumbers>(KeyNumbers{mpz_class(value)});
}

// Memory that ran out during a key's first token leaves the key's table as good as new: the next
// call decrypts that token.
TEST(Decryptor, DecryptsAfterAFirstTokenThatRanOutOfMemory) {
  // p = 61, q = 53, e = 17: "2790" is the token of 65.
  const auto d = numbers(2753);
  const auto n = numbers(3233);
  Decryptor decryptor(4);
  {
    FailingGmpAllocation failing;
    failing.failNext();
    EXPECT_THROW(decryptor.decrypt("2790", d, n), std::bad_alloc);
  }
  const Decryption result = decryptor.decrypt("2790", d, n);
  EXPECT_EQ(result.status, DecryptionStatus::character);
  EXPECT_EQ(result.code, 65);
}

}  // namespace
}  // namespace engine

#pragma once
// How often the engine's code under test, on the calling thread, has looked at a path (a stat),
// opened a key file and opened a cipher file for appending: what its watches, caches and held
// descriptors save. The test build links the engine's static copy with the functions that make
// these calls wrapped (see engine/CMakeLists.txt), so the product itself counts nothing.

#include <cstdint>

namespace engine::testing {

struct CallCounts {
  std::uint64_t pathStats = 0;
  std::uint64_t keyFileOpens = 0;
  std::uint64_t appendOpens = 0;
};

// The calls made since it was constructed.
class CountedCalls {
 public:
  CountedCalls();
  std::uint64_t pathStats() const;
  std::uint64_t keyFileOpens() const;
  std::uint64_t appendOpens() const;

 private:
  CallCounts start_;
};

}  // namespace engine::testing

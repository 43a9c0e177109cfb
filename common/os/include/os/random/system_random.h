#pragma once
// The operating system's cryptographic random source.

#include <span>

namespace engine {

// Fills all of `bytes` from getrandom(); false when the kernel cannot deliver.
bool fillWithSystemRandomBytes(std::span<unsigned char> bytes);

}  // namespace engine

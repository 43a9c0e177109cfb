#pragma once
// Writing a key file: the number in decimal and a line break, through a temporary file in the same
// folder that is renamed into place, so that a failure never leaves half a key behind.

#include <gmpxx.h>

#include <filesystem>

namespace engine {

enum class Secrecy {
  shared,  // n: readable as the user's files usually are
  secret,  // d and generated primes: readable and writable by the owner only
};

// true when the whole file is in place under `path`; on false the folder holds no trace of it.
bool writeKeyFile(const std::filesystem::path& path, const mpz_class& value, Secrecy secrecy);

}  // namespace engine

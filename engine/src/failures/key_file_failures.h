#pragma once
// The descriptions of the failures that the entry points share: a file not named or named so that
// it can be no file, a key file that cannot serve, and a key that cannot encrypt or decrypt. Each
// names the file by its role and as the caller spelt it.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "keyfiles/key_number_parser.h"

namespace engine {

struct NamedFile {
  std::string_view role;  // "e file", "p,q file"
  const char* spelt;      // the entry point's argument; may be null
};

// For the first of `files` that is null, "No e file was named."; for the first whose name can be no
// file's (see drives::whyNoFileIsNamed), why; "" where every one may name a file.
std::string unusableNameFailure(std::initializer_list<NamedFile> files);

// A key file as a call loaded it: its numbers, or null with why they could not be had (the
// words that follow its name, from the key file cache or reader).
struct LoadedKeyFile {
  NamedFile file;
  const KeyNumbers* numbers;
  const std::string& whyNot;
};

// Describes the first of `files` that does not hold exactly `numbersEach` numbers (unreadable,
// malformed, or holding another count), and tells whether there was one.
bool describeKeyFileFailure(std::initializer_list<LoadedKeyFile> files, std::size_t numbersEach);

// Why the character `code` has no token under the e and n files: a file that cannot serve, e
// below 1, n below 2, or a code that is not below n.
void describeEncryptionFailure(int code, const LoadedKeyFile& e, const LoadedKeyFile& n);

// Why the d and n files cannot decrypt: a file that cannot serve, d below 1 or n below 2.
void describeDecryptionKeyFailure(const LoadedKeyFile& d, const LoadedKeyFile& n);

}  // namespace engine

#include "rsa/decryption.h"

#include <algorithm>

namespace engine {

namespace {

// Under the right key only 256 tokens decrypt to characters: 5 MB of text for the largest keys.
// A wrong key may map many more tokens to small numbers, and those are not worth more memory.
constexpr std::size_t maxTokenBytesPerKey = std::size_t{8} << 20;

bool isCanonicalDecimal(std::string_view token) {
  if (token.empty() || (token.size() > 1 && token.front() == '0')) return false;
  return std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Decryptor::Decryptor(std::size_t keyCapacity) : tables_(keyCapacity) {}

Decryption Decryptor::decrypt(std::string_view token,
                              const std::shared_ptr<const KeyNumbers>& dFile,
                              const std::shared_ptr<const KeyNumbers>& nFile) {
  if (!dFile || !nFile || dFile->size() != 1 || nFile->size() != 1) {
    return {DecryptionStatus::unusableKey};
  }
  const mpz_class& d = dFile->front();
  const mpz_class& n = nFile->front();
  if (d < 1 || n < 2) return {DecryptionStatus::unusableKey};

  std::lock_guard lock(mutex_);
  bool fresh = false;
  CodeTable& table = tables_.tableFor(dFile, nFile, fresh);
  // Counted without an allocation that could fail and leave the new table without its length; it
  // may exceed the digits of n by one, and such a token is refused below as not under n.
  if (fresh) table.maxTokenLength = mpz_sizeinbase(n.get_mpz_t(), 10);
  if (auto known = table.codes.find(token); known != table.codes.end()) {
    return {DecryptionStatus::character, known->second};
  }
  if (token.size() > table.maxTokenLength || !isCanonicalDecimal(token)) {
    return {DecryptionStatus::badToken};
  }
  const mpz_class cipher(std::string(token), 10);
  if (cipher >= n) return {DecryptionStatus::badToken};
  mpz_class plain;
  mpz_powm(plain.get_mpz_t(), cipher.get_mpz_t(), d.get_mpz_t(), n.get_mpz_t());
  if (plain > 255) return {DecryptionStatus::notACharacter};
  const auto code = static_cast<std::uint8_t>(plain.get_ui());
  if (table.tokenBytes + token.size() <= maxTokenBytesPerKey) {
    table.codes.emplace(token, code);
    table.tokenBytes += token.size();
  }
  return {DecryptionStatus::character, code};
}

}  // namespace engine

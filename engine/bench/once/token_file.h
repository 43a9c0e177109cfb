#pragma once
// The floor of the engine's appends: a file that stays open, written with one call of the
// system's own (write(), WriteFile) for each token, nothing else.

#include <memory>
#include <string>
#include <string_view>

namespace engine::bench {

class TokenFile {
 public:
  // Creates the file, or empties it; throws where it cannot.
  explicit TokenFile(const std::string& path);
  TokenFile(const TokenFile&) = delete;
  TokenFile& operator=(const TokenFile&) = delete;
  ~TokenFile();

  // One write at the file's end; throws where it fails or is cut short.
  void write(std::string_view text);

 private:
  struct Native;  // the system's handle
  std::unique_ptr<Native> native_;
};

}  // namespace engine::bench

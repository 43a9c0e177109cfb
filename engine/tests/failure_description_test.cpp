// lastfailure: each thread's description of its most recent call, and engineversion.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <thread>

#include "encryptdecrypt.h"
#include "key_files_fixture.h"

namespace engine::testing {
namespace {

// The calling thread's description, read with a buffer of exactly its size.
std::string lastFailure() {
  const int16_t length = lastfailure(nullptr, 0);
  std::string text(static_cast<std::size_t>(length) + 1, '\xff');
  EXPECT_EQ(lastfailure(text.data(), static_cast<int16_t>(text.size())), length);
  EXPECT_EQ(text.back(), '\0');
  text.pop_back();
  return text;
}

class FailureDescription : public KeyFilesTest {};

TEST_F(FailureDescription, IsEmptiedByACallThatSucceeds) {
  const std::string pq = write("pq.txt", "61\n53\n");
  ASSERT_EQ(findprime(1, pathOf("prime.txt").c_str()), ENCRYPTDECRYPT_FAILED);
  ASSERT_NE(lastFailure(), "");
  ASSERT_EQ(calcn(pq.c_str(), pathOf("n.txt").c_str()), ENCRYPTDECRYPT_OK);
  EXPECT_EQ(lastFailure(), "");
  EXPECT_EQ(lastfailure(nullptr, 0), 0);
}

TEST_F(FailureDescription, IsCutToTheBufferAndEndedByAZero) {
  ASSERT_EQ(findprime(1, pathOf("prime.txt").c_str()), ENCRYPTDECRYPT_FAILED);
  const std::string whole = lastFailure();
  ASSERT_GT(whole.size(), 10U);
  char buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  EXPECT_EQ(lastfailure(buffer, 8), static_cast<int16_t>(whole.size()));
  EXPECT_EQ(std::string(buffer), whole.substr(0, 7));
  char one = 'x';
  EXPECT_EQ(lastfailure(&one, 1), static_cast<int16_t>(whole.size()));
  EXPECT_EQ(one, '\0');
  char untouched = 'x';
  EXPECT_EQ(lastfailure(&untouched, 0), static_cast<int16_t>(whole.size()));
  EXPECT_EQ(lastfailure(&untouched, -5), static_cast<int16_t>(whole.size()));
  EXPECT_EQ(untouched, 'x');
  // Reading it changes nothing.
  EXPECT_EQ(lastFailure(), whole);
}

TEST_F(FailureDescription, BelongsToTheThreadThatMadeTheCall) {
  const std::string pq = write("pq.txt", "61\n53\n");
  ASSERT_EQ(findprime(1, pathOf("prime.txt").c_str()), ENCRYPTDECRYPT_FAILED);
  const std::string mine = lastFailure();
  std::string others;
  std::string othersAfterSuccess = "not read";
  std::thread other([&] {
    others = lastFailure();
    calcn(pq.c_str(), pathOf("n.txt").c_str());
    othersAfterSuccess = lastFailure();
  });
  other.join();
  EXPECT_EQ(others, "");
  EXPECT_EQ(othersAfterSuccess, "");
  EXPECT_EQ(lastFailure(), mine);
}

TEST(EngineVersion, IsTheLibrarysMajorAndMinorVersion) {
  EXPECT_EQ(engineversion(), ENGINE_VERSION_MAJOR * 256 + ENGINE_VERSION_MINOR);
  EXPECT_GE(engineversion(), 256);
}

}  // namespace
}  // namespace engine::testing

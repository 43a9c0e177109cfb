/*
 * Pins down which texts parse as key numbers and which are refused as a whole. Two parameterized
 * suites run one small check over a list of texts: accepted ones are compared number by number in
 * decimal, refused ones need only give no value. Three further tests build their numbers from
 * maxKeyBits or from very long digit strings, to fix the upper limit from both sides.
 */
#include "keyfiles/key_number_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct Accepted {
  std::string text;
  std::vector<std::string> numbers;  // decimal
};

class AcceptedKeyText : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedKeyText, GivesItsNumbers) {
  const std::optional<KeyNumbers> parsed = parseKeyNumbers(GetParam().text);
  // An empty optional must end the test here, since the loop below dereferences it.
  ASSERT_TRUE(parsed.has_value()) << GetParam().text;
  std::vector<std::string> decimal;
  for (const mpz_class& number : *parsed) decimal.push_back(number.get_str());
  EXPECT_EQ(decimal, GetParam().numbers);
}

// Leading zeros do not mean octal: "0017" gives 17, not 15. Blank lines may stand before, between
// and after the numbers.
INSTANTIATE_TEST_SUITE_P(Texts, AcceptedKeyText,
                         ::testing::Values(Accepted{"17", {"17"}}, Accepted{"17\n", {"17"}},
                                           Accepted{"  17 \t\r\n", {"17"}}, Accepted{"0", {"0"}},
                                           Accepted{"0017", {"17"}}, Accepted{"0x11", {"17"}},
                                           Accepted{"0XfF\n", {"255"}},
                                           Accepted{"61\n53\n", {"61", "53"}},
                                           Accepted{"61\r\n53\r\n", {"61", "53"}},
                                           Accepted{"\n61\n\n 53 \n\n", {"61", "53"}},
                                           Accepted{"340282366920938463463374607431768211457",
                                                    {"340282366920938463463374607431768211457"}},
                                           // A UTF-8 byte-order mark at the start, as Notepad
                                           // writes it.
                                           Accepted{"\xef\xbb\xbf"
                                                    "17\r\n",
                                                    {"17"}},
                                           Accepted{"\xef\xbb\xbf"
                                                    "61\r\n53",
                                                    {"61", "53"}}));

class RefusedKeyText : public ::testing::TestWithParam<std::string> {};

TEST_P(RefusedKeyText, IsMalformed) {
  EXPECT_FALSE(parseKeyNumbers(GetParam()).has_value()) << GetParam();
}

// Two numbers on one line are refused, as are three lines of numbers. The explicit length 3 keeps
// the zero byte in the text; from the literal alone the string would end at "17" and be accepted.
INSTANTIATE_TEST_SUITE_P(Texts, RefusedKeyText,
                         ::testing::Values("", "\n", "  \n\t\n", "abc", "17a", "1 7", "+17", "-17",
                                           "17,", "1.5", "1e3", "0x", "0x-1", "0xg", "x11", "61 53",
                                           "1\n2\n3", std::string("17\0", 3),
                                           // The mark anywhere but at the start, cut short, twice.
                                           "17\n\xef\xbb\xbf",
                                           " \xef\xbb\xbf"
                                           "17",
                                           "\xef\xbb"
                                           "17",
                                           "\xef\xbb\xbf\xef\xbb\xbf"
                                           "17",
                                           "\xef\xbb\xbf"));

TEST(KeyNumberSize, TakesTheLargestNumberThatAKeyFileMayHold) {
  // All maxKeyBits bits are set: with 4 bits it would be 15, and 16 the first number refused.
  const mpz_class largest = (mpz_class(1) << maxKeyBits) - 1;
  for (const int base : {10, 16}) {
    // get_str(16) gives bare digits, so the prefix has to be added for the parser to read them as
    // hexadecimal.
    const std::string text = (base == 16 ? "0x" : "") + largest.get_str(base);
    const auto parsed = parseKeyNumbers(text);
    ASSERT_TRUE(parsed.has_value()) << "base " << base;
    EXPECT_EQ(parsed->front(), largest);
  }
}

TEST(KeyNumberSize, RefusesOneBitMoreEvenWithTheSameNumberOfDigits) {
  const mpz_class tooLarge = mpz_class(1) << maxKeyBits;
  // Same decimal length as the largest allowed number: the bit count must be checked too.
  const mpz_class largest = tooLarge - 1;
  ASSERT_EQ(tooLarge.get_str().size(), largest.get_str().size());
  EXPECT_FALSE(parseKeyNumbers(tooLarge.get_str()).has_value());
  EXPECT_FALSE(parseKeyNumbers("0x" + tooLarge.get_str(16)).has_value());
}

// The accepted text is the longer one, 200001 characters against 200000, so a limit on the length
// of the raw text would fail here: leading zeros must not count.
TEST(KeyNumberSize, RefusesAHugeNumberButNotLeadingZeros) {
  EXPECT_FALSE(parseKeyNumbers(std::string(200000, '7')).has_value());
  EXPECT_TRUE(parseKeyNumbers(std::string(200000, '0') + "7").has_value());
}

}  // namespace
}  // namespace engine

/*
 * Checks the table reader on one table read whole, and on three unusable ones that must each fail
 * with their path in the message.
 */
#include "case_tables/case_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

std::string tablePath(const std::string& name) {
  return std::string(CASE_TABLES_TEST_DATA) + "/" + name;
}

TEST(CaseTable, CasesWithTheirGroupsAndLineNumbers) {
  const auto cases = case_tables::readCaseTable(tablePath("two_groups.txt"));
  ASSERT_EQ(cases.size(), 3u);
  EXPECT_EQ(cases[0].text, "7 prime");  // its CR LF ending dropped
  EXPECT_EQ(cases[0].group, "# first group");
  EXPECT_EQ(cases[0].lineNumber, 2);
  EXPECT_EQ(cases[1].text, "9 composite");
  EXPECT_EQ(cases[1].group, "# first group");
  // 4 and not 3: the line skipped between the two cases still counts.
  EXPECT_EQ(cases[1].lineNumber, 4);
  EXPECT_EQ(cases[2].text, "11 prime");
  EXPECT_EQ(cases[2].group, "# second group");
}

// The parameter is a file name, which tablePath joins to the test data folder.
class UnusableTable : public ::testing::TestWithParam<const char*> {};

TEST_P(UnusableTable, FailsNamingTheFile) {
  const std::string path = tablePath(GetParam());
  try {
    case_tables::readCaseTable(path);
    FAIL() << "no failure for " << path;
  } catch (const std::runtime_error& failure) {
    // The whole path must appear, not just the file name; an exception of another type escapes the
    // catch and fails the test.
    EXPECT_NE(std::string(failure.what()).find(path), std::string::npos) << failure.what();
  }
}

INSTANTIATE_TEST_SUITE_P(MissingEmptyOrOnlyComments, UnusableTable,
                         ::testing::Values("no_such_table.txt", "empty.txt", "no_cases.txt"));

}  // namespace

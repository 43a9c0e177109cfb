#pragma once
// The committed tables of cases that table-driven tests read: one case a line, its fields
// separated by blanks. Empty lines are skipped; a line that begins with "#" is a comment, and the
// last comment before a case is the group it belongs to.

#include <string>
#include <vector>

namespace case_tables {

struct CaseLine {
  std::string text;    // the whole line, to be split into its fields
  std::string group;   // the last comment line before it, "#" included; "" when there was none
  int lineNumber = 0;  // from 1
};

// The cases of the table at `path`. Throws std::runtime_error naming the path when the file
// cannot be read or holds no case, so that a table that went missing fails its tests instead of
// leaving them with nothing to check.
std::vector<CaseLine> readCaseTable(const std::string& path);

}  // namespace case_tables

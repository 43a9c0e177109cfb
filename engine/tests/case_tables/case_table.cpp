/*
 * Reads a table in one pass, carrying the latest comment along as the group of the cases after it.
 */
#include "case_tables/case_table.h"

#include <fstream>
#include <stdexcept>

namespace case_tables {

std::vector<CaseLine> readCaseTable(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("the table of cases " + path + " cannot be read");
  std::vector<CaseLine> cases;
  std::string line;
  std::string group;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    // Counted before any line is skipped, so a case right after an opening comment has number 2.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '#') {
      group = line;
      continue;
    }
    cases.push_back({line, group, lineNumber});
  }
  // The loop ends alike at end of file and on a read error; bad() tells them apart.
  if (in.bad()) throw std::runtime_error("the table of cases " + path + " could not be read");
  if (cases.empty()) throw std::runtime_error("the table of cases " + path + " holds no case");
  return cases;
}

}  // namespace case_tables

// The constant tables of the State field's help: US states and territories, Canadian
// provinces and territories, and the country codes on three screens.
#pragma once

#include <string>
#include <vector>

namespace quillary::entryed {

struct CodeEntry {
  const char* code;
  const char* name;
  bool territory = false;  // US table: marked "*"
};
struct CanadianEntry {
  const char* code;
  const char* name;
  const char* printed_as;
  const char* post_office;
};

// The US table by column (20 + 20 + 18 entries), the Canadian rows, and the countries of
// screen 1..3 by column.
const std::vector<std::vector<CodeEntry>>& us_columns();
const std::vector<CanadianEntry>& canadian_table();
const std::vector<std::vector<CodeEntry>>& country_columns(int screen);

// The screen lines of the tables, as shown.
std::vector<std::string> us_lines();
std::vector<std::string> canadian_lines();
std::vector<std::string> country_lines(int screen);

}  // namespace quillary::entryed

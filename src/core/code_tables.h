// The State field's help (F3 on the entry screens of data entry and of Option 2): the table
// menu and the constant tables of US states and territories, Canadian provinces and
// territories, and the country codes on three screens.
#pragma once

#include <string>
#include <vector>

namespace quillary::core {

struct Session;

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

// The table menu and its tables, until Enter on the table menu; the caller redraws its own
// screen afterwards.
void state_code_help(Session& session);

}  // namespace quillary::core

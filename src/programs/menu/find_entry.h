// Option 11: finding an entry's record number by the first letters of its last name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace quillary::menu {

struct FoundEntry {
  long number;       // record number in the master file
  std::string name;  // print form: "LAST, FIRST M." / the full name / block line 1
  std::string city, state, zip;
  char active;  // 'A', 'D' or another code as stored
};

// The name of an entry as the list shows it.
std::string entry_display_name(const core::MasterRecord& r);
// True when `prefix` (any case) begins the entry's last name; for full-name and block
// entries, any word of the name (or of block line 1) counts, so a company or a last name
// written after the first name is found too. Free records never match.
bool entry_matches(const core::MasterRecord& r, std::string_view prefix);
// Every matching entry of the master file, in record order.
std::vector<FoundEntry> find_entries(const std::vector<core::MasterRecord>& records,
                                     std::string_view prefix);

}  // namespace quillary::menu

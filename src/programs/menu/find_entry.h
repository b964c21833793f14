// Option 11: finding an entry's record number by the first letters of its last name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/entry_names.h"
#include "core/records.h"

namespace quillary::menu {

struct FoundEntry {
  long number;       // record number in the master file
  std::string name;  // print form: "LAST, FIRST M." / the full name / block line 1
  std::string city, state, zip;
  char active;  // 'A', 'D' or another code as stored
};

// The name of an entry as the list shows it, and whether typed letters begin it.
using core::entry_display_name;
using core::entry_matches;
// Every matching entry of the master file, in record order.
std::vector<FoundEntry> find_entries(const std::vector<core::MasterRecord>& records,
                                     std::string_view prefix);

}  // namespace quillary::menu

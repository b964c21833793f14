// An entry's name as lists show it and as users look it up by its first letters (the main
// menu's find and Option 2's find).
#pragma once

#include <string>
#include <string_view>

#include "core/records.h"

namespace quillary::core {

// "LAST, FIRST M." for a last-name entry, the full name, or block line 1.
std::string entry_display_name(const MasterRecord& r);
// True when `prefix` (any case) begins the entry's last name; for full-name and block
// entries, any word of the name (or of block line 1) counts, so a company or a last name
// written after the first name is found too. Free records never match.
bool entry_matches(const MasterRecord& r, std::string_view prefix);

}  // namespace quillary::core

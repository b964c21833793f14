// The rules data entry applies to an entry's name before it stores it, as one place that
// data entry and the import both follow: last name and first name share the 25-character
// name field, the middle initial only fits when they leave room, and a last name alone is
// kept as a full name.
#pragma once

#include <string>
#include <string_view>

#include "core/records.h"

namespace quillary::core {

enum class LastNameCheck {
  kStore,             // store as a last-name entry (an initial after 25 characters dropped)
  kTooLong,           // last + first longer than 25
  kNoRoomForInitial,  // last + first exactly 25 and a middle initial given
  kBlank,             // no last name
  kBecomesFullName,   // neither first name nor initial, or a last name of 25: format F
};

// last and first without their trailing blanks; middle "" or one character, a blank
// counting as none. The checks in the order data entry makes them.
LastNameCheck check_last_name(std::string_view last, std::string_view first,
                              std::string_view middle);

// An entry's format code and its 25-byte name field as data entry stores them.
struct StoredName {
  char format = 'F';
  std::string field;  // the packed name key (L) or the full name (F), 25 bytes
};

// The stored name of a last-name answer: L with the packed key, or F with the last name
// when check_last_name says so; nothing for the refusals (too long, no room, blank).
bool store_last_name(std::string_view last, std::string_view first, std::string_view middle,
                     StoredName& out, LastNameCheck* why = nullptr);
// The stored name of a full-name answer: F and the name blank-padded; false when the name
// is blank or longer than 25.
bool store_full_name(std::string_view full, StoredName& out);

}  // namespace quillary::core

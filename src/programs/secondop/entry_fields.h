// An entry as the fields of the entry screen (1 to 22, numbered as in data entry) and back:
// the values Option 2 shows and edits, and the record a change makes of them, touching only
// the bytes of the fields that changed.
#pragma once

#include <array>
#include <string>

#include "core/records.h"

namespace quillary::secondop {

constexpr int kFields = 22;
constexpr int kActiveField = 21;

// The entry's layout on the screen: last-name, full-name or block format, or a free record.
enum class Layout { kLastName, kFullName, kBlock, kFree };

struct EntryValues {
  Layout layout = Layout::kFree;
  // 1..22: field 1 the format code, 2 to 4 the last name, first name and middle initial
  // (full name in 2; block lines 1 to 5 in 2 to 6), 21 the active/delete code. Blank-padded
  // to the field's width, except the names of a last-name entry, which hold only their text.
  std::array<std::string, kFields + 1> v{};
};

// A record whose active/delete code is blank is free, whatever else it still holds: data
// entry may re-use it at any time.
Layout layout_of(const core::MasterRecord& record);
EntryValues values_of(const core::MasterRecord& record);

// Whether field f is part of the entry in this layout (block entries have no fields 7 to 12
// and no title code; full-name entries no first name or initial; field 21 is shown, not
// typed).
bool field_used(Layout layout, int f);
int field_width(Layout layout, int f);
// The 20-character name of field f as the screen shows it, with the user field names.
std::string field_label(Layout layout, int f, const EntryValues& values,
                        const core::FieldNames& user_names);

// The record with the fields that differ between `before` and `after` written into `old`;
// every other byte stays as it was. A changed last name, first name or initial repacks the
// name key (characters above 165 become "?"); the state is kept in upper case.
core::MasterRecord apply_changes(const core::MasterRecord& old, const EntryValues& before,
                                 const EntryValues& after);

// The entry as data entry takes an entry to copy: the record's 253 data bytes with a
// last-name entry's name unpacked (last name, first name and initial one after another)
// and the last name's length as two digits in positions 254-255; the first name's length
// goes to `first_name_length`.
std::string duplicate_image(const core::MasterRecord& record, std::string& first_name_length);

}  // namespace quillary::secondop

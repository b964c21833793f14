// The entry fields 1 to 23: the numbers by which users and run parameters name the parts
// of an entry (sort fields, selection criteria, suppressed fields, field definitions), each
// with its place in the master record (layout A), the width typed at data entry and its
// short label. This table is the one place that says which field is where.
//
//  no. record  width short label     no. record  width short label
//   1    1 - 1   1   FRMT-CDE         13  157-173  17   user label 1 (comments)
//   2    2-26   25   LAST-NAME        14  174-204  31   user label 2
//   3    2-26   25   FIRST-NAME       15  205-234  30   user label 3
//   4    2-26    1   M.-INITIAL       16  235-240   6   DATE
//   5   27-57   31   2nd-LINE         17  241       1   user label 4 (category 1)
//   6   58-88   31   3rd-LINE         18  242       1   user label 5 (category 2)
//   7   89-119  31   STRT-ADRSS       19  243       1   user label 6 (category 3)
//   8  120-135  16   CITY             20  244       1   TITLE-CODE
//   9  136-137   2   STATE            21  245       1   ACREC (active/delete code)
//  10  138-146   9   ZIP-CODE         22  246-253   8   user label 7 (account number)
//  11  147-149   3   AREA-CODE        23    2-26   25   FULL-NAME
//  12  150-156   7   PHONE-NO.
//
// The name parts (2, 3, 4) and the full name (23) all lie in the 25-byte name field, which
// holds the packed name key of an L-format entry; sorting or selecting by them unpacks it.
#pragma once

#include <array>

#include "core/records.h"

namespace quillary::core {

constexpr int kEntryFieldCount = 23;

struct EntryField {
  int number;         // 1..23
  MasterField at;     // the bytes of the master record that hold it
  int width;          // the width of the field at data entry
  const char* label;  // the short label; nullptr: the user label `user` of the field names
  int user;           // 1..7 for the seven user fields, else 0
};

// Fields 1..23 at their numbers; element 0 is unused.
const std::array<EntryField, kEntryFieldCount + 1>& entry_fields();
// Field n (1..23).
inline const EntryField& entry_field(int n) { return entry_fields()[static_cast<std::size_t>(n)]; }

}  // namespace quillary::core

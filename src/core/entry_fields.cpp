/*
 * Holds one constant table, built on the first call and handed out by reference afterwards.
 * entry_field(n) picks its row by index, so the rows must stay in number order, and the blank row
 * 0 keeps number and index equal.
 */
#include "core/entry_fields.h"

namespace quillary::core {

const std::array<EntryField, kEntryFieldCount + 1>& entry_fields() {
  namespace m = master;
  // A null label goes with a user number of 1 to 7: field 22 has user 7 and takes its name from
  // the data set's field names.
  static const std::array<EntryField, kEntryFieldCount + 1> fields{{
      {0, {0, 0}, 0, "", 0},
      {1, m::kFormat, 1, "FRMT-CDE", 0},
      {2, m::kName, 25, "LAST-NAME", 0},
      {3, m::kName, 25, "FIRST-NAME", 0},
      {4, m::kName, 1, "M.-INITIAL", 0},
      {5, m::kLine2, 31, "2nd-LINE", 0},
      {6, m::kLine3, 31, "3rd-LINE", 0},
      {7, m::kStreet, 31, "STRT-ADRSS", 0},
      {8, m::kCity, 16, "CITY", 0},
      {9, m::kState, 2, "STATE", 0},
      {10, m::kZip, 9, "ZIP-CODE", 0},
      {11, m::kArea, 3, "AREA-CODE", 0},
      {12, m::kPhone, 7, "PHONE-NO.", 0},
      {13, m::kUser1, 17, nullptr, 1},
      {14, m::kUser2, 31, nullptr, 2},
      {15, m::kUser3, 30, nullptr, 3},
      {16, m::kDate, 6, "DATE", 0},
      {17, m::kCat1, 1, nullptr, 4},
      {18, m::kCat2, 1, nullptr, 5},
      {19, m::kCat3, 1, nullptr, 6},
      {20, m::kTitle, 1, "TITLE-CODE", 0},
      {21, m::kActive, 1, "ACREC", 0},
      {22, m::kAccount, 8, nullptr, 7},
      {23, m::kName, 25, "FULL-NAME", 0},
  }};
  return fields;
}

}  // namespace quillary::core

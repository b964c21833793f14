/*
 * Looks up the fixed screen name of an entry field in a table indexed by the field number.
 */
#include "core/entry_screen_names.h"

namespace quillary::core {

const char* entry_screen_name(int field) {
  // Index 0 is a place holder, so a row added or dropped would shift the later names. First-Name
  // is split into two adjoining literals because two question marks before a closing parenthesis
  // form a trigraph, which a compiler that honours trigraphs would turn into one other character.
  static constexpr const char* kNames[23] = {"",
                                             "Name-Format-(L/F/B).",
                                             "LAST-NAME( 25)......",
                                             "First-Name( ?"
                                             "?).....",
                                             "Middle-Initial..(1).",
                                             "2nd-Line.......(31).",
                                             "3rd-Line.......(31).",
                                             "Street-Address.(31).",
                                             "City...........(16).",
                                             "State...........(2).",
                                             "Zip-Code........(9).",
                                             "Phone-Area-Code.(3).",
                                             "Phone-Number....(7).",
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             "Date(6/YMD,MDY,DMY).",
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             "Adrsee-Title-Cde(1).",
                                             "Actv/Dlte-Code(A/D).",
                                             nullptr};
  // The range is tested before the table is read, so 0, 23 or a negative number gives nullptr just
  // as a user field does.
  return field >= 1 && field <= 22 ? kNames[field] : nullptr;
}

}  // namespace quillary::core

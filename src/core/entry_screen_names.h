// The names the entry screens of data entry and of Option 2 give fields 1 to 22 before any
// name format is chosen: 20 characters each, ending in the field's width by convention.
#pragma once

namespace quillary::core {

// The name of field 1 to 22; nullptr for the seven user fields (13 to 15, 17 to 19, 22),
// which take the data set's field names.
const char* entry_screen_name(int field);

}  // namespace quillary::core

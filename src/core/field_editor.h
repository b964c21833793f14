// The one-line editor that runs inside an entry field under the cursor, as the entry screens
// of data entry and of Option 2 use it. The field's text lives on the screen: keys change
// the cells there and the value is read back when the field ends.
//
// Keys: a character of code 32 to 165 or 225 is typed (overtype, or insert after Ins when
// the field's last column is blank; else a 600 Hz tone); a character at the position past
// the width is the first key of the next field (400 Hz tone). Enter, cursor-down (which
// turns a to z into upper case), cursor-up and F2 to F6, F8, F9, F10 end the field;
// cursor-left/right, Tab, Shift-Tab, Ctrl-cursor-left and End move within it; Backspace,
// Del and Ctrl-End remove text. Any other key sounds the 900 Hz tone and is ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/keys.h"

namespace quillary::core {

struct LineField {
  int row = 1;
  int col = 1;                 // the field's first input column
  int width = 1;               // 1 to 80 - col + 1
  bool upper_letters = false;  // a to z typed become A to Z (a format-code field)
  // Cursor-down turns the value's letters into upper case. Data entry's rule for what is
  // being typed; a screen that moves through stored values with it turns it off.
  bool upper_on_down = true;
  // Where the cursor position within the field is written in bright white (0: nowhere).
  int position_row = 0, position_col = 0;
};

struct LineEdit {
  std::string value;      // read back from the screen, `width` characters
  int fkey = 0;           // 1..10 for the function key that ended the field, or 0
  std::uint8_t scan = 0;  // the extended key that ended the field (0: none)
  bool enter_or_down = false;
  bool up = false;
  bool overflow = false;  // a key typed past the end moved on to the next field
  int position = 1;       // the cursor position within the field when it ended
};

// Edits the field from `start_position` (1 = its first column, width + 1 = just past it).
// `carry` is a key that overflowed the field before: it is taken as this field's first key;
// a key that overflows this field is left there for the next one. The chain state's
// carry_key follows it (1 while a key is carried). The tall cursor is set when it ends.
LineEdit edit_line_field(Session& session, const LineField& field, int start_position,
                         std::optional<platform::Key>& carry);

// The letters a to z in upper case, every other byte as it is.
std::string upper_az(std::string_view s);

}  // namespace quillary::core

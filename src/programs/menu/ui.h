// The layout pieces of the menu's screens (title rows, cleared rows, one-key answers),
// drawn with the colour roles and the typed-field reader of the screen conventions.
#pragma once

#include <string>
#include <string_view>

#include "core/screen_conventions.h"
#include "core/session.h"

namespace quillary::menu::ui {

// The colour roles of the screen conventions, as the menu's screens use them.
void text(core::Session& s);     // ordinary text
void bright(core::Session& s);   // values, emphasised words
void reverse(core::Session& s);  // key captions
void heading(core::Session& s);  // headings and rules

// Prints at row, column in the current colour.
void at(core::Session& s, int row, int col, std::string_view item);
// The Enter symbol: a left-pointing triangle, two bars and a lower-right corner.
std::string enter_symbol();
// Row 1: the screen's title in yellow and, at column 70, "Option-# n" when n > 0; row 2 a
// yellow rule of 80 dashes.
void title(core::Session& s, std::string_view text, int option);
// Clears rows from..to (row 25 included only when asked).
void clear_rows(core::Session& s, int from, int to);
// Row 25: cleared, a beep, then the message in bright white.
void error_line(core::Session& s, std::string_view message);
void clear_error(core::Session& s);

// Waits for one key and returns it upper-cased ('\r' for Enter, 0 for an extended key other
// than F1, 27 for F1/Esc); the key is echoed as blank, key, blank in reverse video at the
// echo column when echo_col > 0.
char one_key(core::Session& s, int row, int col, int echo_col);

// " Press ANY Key to Continue. " style pause at row, col; returns the key upper-cased.
char key_pause(core::Session& s, int row, int col, std::string_view caption);

}  // namespace quillary::menu::ui

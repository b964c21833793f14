// What every screen of the system does the same way: the colour roles, printing in a role,
// the Enter symbol, one-key answers (ENTRYED's form and the others' form), the row-25
// message line, key pauses, column rulers, cursor shapes and tones.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/session.h"

namespace quillary::core {

// ---- Colour roles ----------------------------------------------------------------------

// A (foreground, background) pair; 16 added to the foreground blinks.
struct Colour {
  int fg = 7;
  int bg = 0;
  bool operator==(const Colour&) const = default;
};

namespace colours {
inline constexpr Colour kNormal{7, 0};    // ordinary text; every highlight returns to it
inline constexpr Colour kBright{15, 0};   // errors, emphasis, file names, accepted values
inline constexpr Colour kReverse{0, 7};   // answer echo, key captions, "Press ANY Key"
inline constexpr Colour kHeading{14, 0};  // headings, column rulers, values for checking
inline constexpr Colour kUrgent{31, 0};   // the printer message, urgent errors
inline constexpr Colour kBanner{16, 7};   // transfer and notice banners
inline constexpr Colour kGreen{2, 0};
inline constexpr Colour kLightGreen{10, 0};
inline constexpr Colour kLightCyan{11, 0};
inline constexpr Colour kLightRed{12, 0};
inline constexpr Colour kCyan{3, 0};
inline constexpr Colour kBrown{6, 0};
}  // namespace colours

void set_colour(platform::Screen& screen, Colour c);
// Prints `text` at the cursor in colour `c`, then returns to white on black.
void print_in(platform::Screen& screen, std::string_view text, Colour c);
// The same at row, col.
void print_at(platform::Screen& screen, int row, int col, std::string_view text,
              Colour c = colours::kNormal);

// ---- The Enter symbol ------------------------------------------------------------------

// Bytes 17, 196, 196, 217: a left-pointing triangle, two bars and a lower-right corner.
std::string enter_symbol();
// Prints it at the cursor in the current colour.
void print_enter_symbol(platform::Screen& screen);

// ---- Upper case ------------------------------------------------------------------------

// ENTRYED's rule (and the run-parameter screens'): any code above 96 loses 32.
std::uint8_t upper_above_96(std::uint8_t code);
// The others' rule: "y" and "Y" are the same answer; only a-z change.
std::uint8_t upper_letter(std::uint8_t code);

// ---- One-key answers -------------------------------------------------------------------

inline constexpr std::string_view kEntryedYesNoError =
    "Error. Answer must be either a `Y'(Yes) or an `N'(No), Only. Please try again.";
inline constexpr std::string_view kYesNoError =
    "ERROR. Answer must be either a `Y'(Yes) OR an `N'(No), Only. Please try again.";

// ENTRYED's form: `show_question` prints the question (first at the cursor, after an error
// from row 1, column 1); one key is read at the cursor where the question leaves it; Enter
// is a blank and codes above 96 lose 32; the answer is echoed as blank, key, blank in
// black on white at echo_row, echo_col. A key not in `allowed` gets two empty lines, the
// error text in bright white, two empty lines, and the question again. Returns the key.
std::uint8_t ask_one_key_entryed(Session& session, const std::function<void()>& show_question,
                                 int echo_row, int echo_col, std::string_view allowed = "YN",
                                 std::string_view error_text = kEntryedYesNoError);

// The others' form: the question is already shown; the key is read at answer_row,
// answer_col; Enter is a blank; letters compare in both cases; the echo " K " in black on
// white at echo_row, echo_col (0: one column before the answer position). A key not in
// `allowed` writes the error text and waits again at the same answer position.
struct OneKeyQuestion {
  int answer_row = 1, answer_col = 1;
  int echo_row = 0, echo_col = 0;
  std::string allowed = "YN";  // upper-case answers; a blank allows Enter
  std::string error_text = std::string(kYesNoError);
  // Where the error text goes: a fixed row (and column), or with error_row 0 after two
  // empty lines below the echo, followed by two empty lines.
  int error_row = 0, error_col = 1;
  Colour error_colour = colours::kBright;
  // Run before the error text is written (e.g. blank a row of the question).
  std::function<void()> before_error;
};
std::uint8_t ask_one_key(Session& session, const OneKeyQuestion& question);

// ---- Row 25: the message line ----------------------------------------------------------

// 79 blanks over row 25 (white on black); the cursor stays where it was.
void clear_message_line(Session& session);
// Clears row 25, beeps (when asked), writes the message at row 25, column `col` in colour
// `c` and returns to white on black. The message stands until the next field action
// clears it.
void message_line(Session& session, std::string_view text, int col = 1, Colour c = colours::kBright,
                  bool beep = true);

// ---- Key pauses ------------------------------------------------------------------------

inline constexpr std::string_view kPressAnyKey = " Press ANY Key to Continue. ";
// Prints the caption at the cursor (or at row, col when row > 0) in colour `c`, returns to
// white on black, waits for one key and discards it.
void key_pause(Session& session, std::string_view caption = kPressAnyKey, int row = 0, int col = 0,
               Colour c = colours::kReverse);

// ---- Typed lines -----------------------------------------------------------------------

// A typed answer in a reverse-video field of `width` at row, col (the main menu and its
// screens): printable keys of the kind fill the field (a full field beeps), Backspace
// takes back the last one, Esc clears the field (or leaves, when it is empty), F1 leaves,
// Enter ends the answer. A key typed while row 25 holds a message clears it.
enum class FieldChars { kDigits, kName, kAny };
struct FieldAnswer {
  std::string text;   // what was typed (trailing blanks removed)
  bool left = false;  // F1 (or Esc on an empty field): leave the screen
};
FieldAnswer read_field_answer(Session& session, int row, int col, int width, FieldChars chars);

// Reads a line typed at row, col: each character is echoed in `attr`, Backspace takes the
// last one back (a blank in `attr`), Enter ends it; extended keys, control codes and
// characters past max_length or past column 80 are ignored. The cursor is shown and left
// just after the typed text.
std::string read_typed_line(Session& session, int row, int col, std::size_t max_length,
                            platform::Attr attr);
// The same; every extended key typed meanwhile is handed to `on_extended` (a screen whose
// F6 help takes effect when the line is ended notes it there).
std::string read_typed_line(Session& session, int row, int col, std::size_t max_length,
                            platform::Attr attr,
                            const std::function<void(platform::Key)>& on_extended);

// ---- Column rulers ---------------------------------------------------------------------

// "1234567890123..." for `width` columns.
std::string ruler_units(int width);
// The tens marks over a units ruler, starting at its tenth column: "1         2         3"
// for 31 columns.
std::string ruler_tens(int width);
// Both in yellow: the tens at row, col + 9 and the units below at row + 1, col.
void print_ruler(platform::Screen& screen, int row, int col, int width);

// ---- Cursor shapes ---------------------------------------------------------------------

// The block cursor: scan line 0 to the display type's bottom line (13 monochrome, 7
// colour; 7 when the display type is not set up).
void block_cursor(Session& session);
// ENTRYED's field-editor cursor: scan lines 2 to 10.
void tall_cursor(platform::Screen& screen);

// ---- Tones (4 clock ticks each) --------------------------------------------------------

void tone_key_refused(Session& session);  // 900 Hz: a key that is not allowed
void tone_field_full(Session& session);   // 400 Hz: the field is full, typing moves on
void tone_no_room(Session& session);      // 600 Hz: no room to insert, or at a field end

// ---- Numbers typed on screens ----------------------------------------------------------

// The numeric value of a typed answer as the system reads it: leading blanks and blanks
// between digits are ignored, an optional sign, digits with one decimal point and an
// optional exponent; reading stops at the first other character; no number gives 0.
double basic_val(std::string_view text);

}  // namespace quillary::core

// The run-parameter screen editor: a full screen of prompts with one answer field per row,
// where the screen itself is the edit buffer and an answer is read back from the screen
// characters when its field is handled.
//
// A screen is data: a table of fields (row, first answer column, characters read back,
// handler, the fields reached by Enter, cursor-down and cursor-up, and the help or action
// keys of the row), a draw function and the acceptance step. The editor owns the key loop:
//   - the cursor moves within a field from its first column up to the last allowed column
//     (typed characters occupy the first column to the last allowed column - 1);
//   - cursor-down and cursor-up run the row's handler first (a field is accepted before the
//     cursor leaves it); Enter runs it too and, when it is accepted, the handler of the next
//     field in Enter order, and so on: one Enter checks the rest of the screen from what is
//     on it, and the last field's Enter accepts the screen (the Enter cascade);
//   - the Enter flag is set while a carriage return is being processed and cleared whenever
//     the keyboard is found empty; a second carriage return while it is set beeps; a move
//     through the field table made while it is set clears it and starts the cascade again at
//     the screen's first field (the Enter-flag rule);
//   - F1 leaves through platform::ReturnToMenu (the skeleton's return-to-menu routine).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/program.h"
#include "core/screen_conventions.h"
#include "core/session.h"

namespace quillary::core {

class ParamEditor;

// How a handler (or an action key, or the acceptance step) ended.
enum class FieldOutcome {
  kAccepted,  // stored and shown: the field is left by the key that started the handler
  kRefused,   // wiped: the cursor goes back to the field's first column, key loop
  kPlace,     // cursor straight to `row` (conflict messages): key loop, no Enter-flag test
  kMove,      // a move through the field table to `row`: the Enter-flag rule applies
  kRedraw,    // the screen was overwritten (a help screen): draw it again, cursor on `row`
  kLeave,     // the screen is left: the editor returns `next`
};

struct FieldResult {
  FieldOutcome outcome = FieldOutcome::kAccepted;
  int row = 0;
  Next next;

  static FieldResult accepted() { return {}; }
  static FieldResult refused() { return {FieldOutcome::kRefused, 0, {}}; }
  static FieldResult place(int row) { return {FieldOutcome::kPlace, row, {}}; }
  static FieldResult move(int row) { return {FieldOutcome::kMove, row, {}}; }
  static FieldResult redraw(int row) { return {FieldOutcome::kRedraw, row, {}}; }
  static FieldResult leave(Next next) { return {FieldOutcome::kLeave, 0, std::move(next)}; }
};

// What started a handler: Enter (also every later field of the cascade), or an arrow.
enum class Trigger { kEnter, kDown, kUp };

using FieldHandler = std::function<FieldResult(ParamEditor&, Trigger)>;
using KeyAction = std::function<FieldResult(ParamEditor&)>;

// Stands for "the screen is accepted" in a field's Enter target.
inline constexpr int kAcceptScreen = -1;

// The row reached from a field: fixed, or decided by the answers ("line 3 if Y, else 5").
// Row 0 (the default) means the next field of the table for Enter and cursor-down (Enter on
// the last one accepts the screen, cursor-down wraps to the first) and the previous one for
// cursor-up (wrapping from the first to the last).
struct Target {
  Target() = default;
  Target(int r) : row(r) {}  // NOLINT: a plain row number reads best in a field table
  Target(std::function<int()> f) : dynamic(std::move(f)) {}  // NOLINT
  int row = 0;
  std::function<int()> dynamic;
  int resolve() const { return dynamic ? dynamic() : row; }
};

// A help or action key of one row; it acts at once when typed on that row. The key code is
// compared exactly (a row offering "H=HELP" lists 'H' and 'h'); on screens that upper-case
// typed keys, list the upper-case code.
struct ActionKey {
  std::uint8_t key = 0;
  KeyAction action;
};

struct FieldSpec {
  int row = 0;         // 3 to 24
  int first_col = 54;  // first answer column
  int width = 1;       // characters read back
  FieldHandler handler;
  Target enter, down, up;
  std::vector<ActionKey> keys;
  bool clears_message = true;  // row 25 is cleared before the handler runs
  int last_col = 0;            // this row's last allowed cursor column; 0: the screen's
};

// A field table row in one call: row, first answer column, characters read back, handler
// and the rows reached by Enter, cursor-down and cursor-up.
FieldSpec make_field(int row, int first_col, int width, FieldHandler handler, Target enter,
                     Target down, Target up);

struct EditorOptions {
  int last_col = 57;                       // last allowed cursor column (59 on screen 3)
  bool keep_last_key_on_enter = false;     // the last key keeps its value on a carriage return
  bool upper_case_keys = false;            // typed one-byte keys lose 32 above code 96
  bool enter_handles_field_as_up = false;  // Enter runs the handler as if leaving upwards
};

struct ScreenSpec {
  std::vector<FieldSpec> fields;  // in screen order; the first is the screen's first field
  EditorOptions options;
  // Clears the screen and draws the frame, the prompts and every current answer.
  std::function<void(ParamEditor&)> draw;
  // The acceptance step, reached by the last field's Enter.
  std::function<FieldResult(ParamEditor&)> accept;
};

class ParamEditor {
 public:
  // Throws std::logic_error when the field table names a row that holds no field.
  ParamEditor(Session& session, ScreenSpec screen_spec);

  // Draws the screen and runs the key loop with the cursor on `start_row` (0: the first
  // field) until a handler leaves the screen.
  Next run(int start_row = 0);

  // ---- for handlers, action keys and draw functions ----
  Session& session() { return session_; }
  platform::Screen& screen() { return session_.screen; }
  int row() const { return row_; }
  int col() const { return col_; }
  // The code of the last one-byte key, or the scan code of the last extended key.
  std::uint8_t last_key() const { return last_key_; }
  bool enter_flag() const { return enter_flag_; }
  const FieldSpec& field(int row) const;
  const FieldSpec& current() const { return field(row_); }
  bool has_field(int row) const;

  // The answer on the screen: `width` characters from the field's first column; a
  // one-character answer is upper-cased (codes above 96 lose 32).
  std::string read_back() const { return read_back(row_); }
  std::string read_back(int row) const;
  // The same without leading and trailing blanks.
  std::string read_trimmed() const { return read_trimmed(row_); }
  std::string read_trimmed(int row) const;

  // `n` blanks over the answer area of a field, from its first column.
  void wipe(int n) { wipe(row_, n); }
  void wipe(int row, int n);
  // Shows an accepted value in bright white at the field's first column followed by
  // `trailing` blanks that wipe leftovers of a longer old answer.
  void show_value(std::string_view value, int trailing = 5) { show_value(row_, value, trailing); }
  void show_value(int row, std::string_view value, int trailing = 5);
  // The message line: cleared, then the text at row 25, column `col` in black on white,
  // with a beep when asked.
  void message(std::string_view text, int col, bool beep = true);
  void clear_message();
  // The refused-answer path in one call: wipe `blanks` columns, show the message (if any)
  // and return refused.
  FieldResult refuse(int blanks, std::string_view text = {}, int col = 1, bool beep = true);

 private:
  enum class Step { kKeyLoop, kLeave };
  // Runs the handler of `row` started by `trigger`, then follows the cascade or move it
  // leads to until the key loop or the screen's end; returns kLeave with next_ set.
  Step handle(int row, Trigger trigger);
  Step apply(const FieldResult& result, int row, std::optional<Trigger> trigger,
             bool& continue_with_enter, int& next_row);
  Step move_to(int row, bool& continue_with_enter, int& next_row);
  void place(int row);
  int resolve(const Target& t, int row, Trigger which) const;
  int index_of(int row) const;
  void backspace();
  bool move_right();
  void check_rows() const;

  Session& session_;
  ScreenSpec spec_;
  int row_ = 0;
  int col_ = 0;
  std::uint8_t last_key_ = 0;
  bool enter_flag_ = false;
  Next next_;
};

// ---- The screen frame ------------------------------------------------------------------

// Row 1: the title in yellow, then at `prompt_col` in black on white
// " PRESS `ENTER'-KEY(" + the Enter symbol + ") TO ACCEPT SCREEN" (one more blank when asked).
void print_frame_title(platform::Screen& screen, std::string_view title, int prompt_col = 39,
                       bool trailing_blank = false);
// Row 2: 36 "-" in yellow, then "Line" at `line_col` (60, or 59).
void print_frame_rule(platform::Screen& screen, int line_col = 60);
// The hint lines in black on white: 0 " MOVE CURSOR WITH", 1 " `CURSOR-CONTROL'",
// 2 "  ARROWS " and the arrows 24, 26, 25, 27 each followed by a blank; `extra` blanks
// after the text.
std::string hint_line(int i, int extra = 0);
void print_hint(platform::Screen& screen, int i, int row, int col, int extra = 0);
// The three hint lines at rows row..row+2, column col.
void print_hint_block(platform::Screen& screen, int row, int col, int extra = 0);

}  // namespace quillary::core

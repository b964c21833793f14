/*
 * Runs a form with a single entry row, on which up to five stretches of the entry image are
 * defined one at a time. ask_user_ranges reads a range number and passes it to enter_range, which
 * asks for the start, the end and the order and stores them when the last is taken. Either can
 * call for the help screen, after which the form is redrawn and the range number asked again. On
 * leaving, compact_ranges closes the gaps left by numbers that were skipped. A start of 0 marks an
 * empty range throughout.
 */
#include "programs/keyorder/user_ranges.h"

#include <cmath>

#include "core/field_definitions.h"
#include "core/records.h"
#include "core/screen_conventions.h"

namespace quillary::keyorder {

namespace {

using core::Session;
namespace colours = core::colours;

constexpr int kEntryRow = 13;
constexpr int kErrorRow = 22;
constexpr int kNumberCol = 9;
constexpr int kFromCol = 30;
constexpr int kToCol = 51;
constexpr int kOrderCol = 71;
constexpr int kMaxStretch = 50;
// The limit follows the length of the master data, but the screen texts and refusals spell out
// 253, so a change of that length has to reach them too.
constexpr int kLastPosition = static_cast<int>(core::kMasterDataLength);
const std::string kArrow = "\x1A";

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Draws the whole form except the contents of the entry row. It is called again after the help
// screen.
void draw_screen(Session& s) {
  platform::Screen& screen = s.screen;
  core::set_colour(screen, colours::kNormal);
  screen.cls();
  core::print_at(screen, 1, 29, "USER-DEFINED SORT FIELDS", colours::kBright);
  // An empty rule line is replaced by 80 dashes, and a longer one is cut to the width of the row
  // when it is printed.
  const std::string rule =
      s.state.rule_line.empty() ? std::string(80, '-') : s.state.rule_line + "-";
  core::print_at(screen, 2, 1, rule.substr(0, 80));
  screen.locate(3, 1);
  screen.print("   UP TO 5 SORT-FIELDS. ");
  core::print_in(screen, "PRESS", colours::kBright);
  screen.print(" AN `E' TO END THESE SORT-FIELD SPECIFICATIONS.");
  screen.locate(4, 1);
  core::print_in(screen, "ENTER", colours::kBright);
  screen.print(" AN `X' TO CLEAR THE SPECIFICATION. ");
  core::print_in(screen, "ENTER", colours::kBright);
  screen.print(" AN `S' TO SAVE THE SPECIFICATION.");

  core::print_at(screen, 6, 1, " SORT-FIELDS-#(1-5)", colours::kHeading);
  core::print_at(screen, 6, 20, "   `FROM'-POSITION  ", colours::kHeading);
  core::print_at(screen, 6, 40, "   `TO'-POSITION    ", colours::kHeading);
  core::print_at(screen, 6, 60, " FIELD-SORT-ORDER", colours::kHeading);
  core::print_at(screen, 7, 1, "  (1 Field-Reqd.)  ");
  core::print_at(screen, 7, 25, "(1 " + kArrow + " 253)");
  core::print_at(screen, 7, 45, "(1 " + kArrow + " 253)");
  core::print_at(screen, 7, 60, " ASCENDING(A) or  ");
  core::print_at(screen, 8, 1, "`1'=Major-Sort-Key ");
  core::print_at(screen, 8, 21, "`Fxx'=Fld-No./F1" + kArrow + "F23", colours::kBright);
  core::print_at(screen, 8, 60, "     DESCENDING(D)");
  core::print_at(screen, 9, 1, "`3'=Intermdiate-Key");
  core::print_at(screen, 9, 25, "`X'=CLEAR", colours::kReverse);
  core::print_at(screen, 9, 45, "`X'=CLEAR", colours::kReverse);
  core::print_at(screen, 9, 65, "`X'=CLEAR", colours::kReverse);
  core::print_at(screen, 10, 1, "`5'=Minor-Sort-Key ");
  core::print_at(screen, 10, 25, "`S'=SAVE", colours::kReverse);
  core::print_at(screen, 11, 5, "`E'=END", colours::kReverse);
  core::print_at(screen, 12, 1, std::string(80, '-'), colours::kGreen);
  core::print_at(screen, 14, 1, std::string(80, '-'), colours::kGreen);
  core::print_at(screen, 18, 1,
                 "(`F6'/`ENTER') displays a HELP-Screen allowing review of the MASTER-DATA-FILE's",
                 colours::kBright);
  core::print_at(screen, 19, 1, "Fields and the `TO/FROM'-Field-Positions.", colours::kBright);
}

// Blanks the row before printing, or the tail of a longer earlier message would stay behind a
// shorter one. The message then stands until clear_error or the next error.
void show_error(Session& s, const std::string& text) {
  s.speaker.beep();
  core::print_at(s.screen, kErrorRow, 1, blanks(80));
  core::print_at(s.screen, kErrorRow, 1, text, colours::kUrgent);
}

void clear_error(Session& s) { core::print_at(s.screen, kErrorRow, 1, blanks(80)); }

void clear_entry_row(Session& s) { core::print_at(s.screen, kEntryRow, 1, blanks(80)); }

// One key of the entry row; F6 is the help key there.
struct KeyAnswer {
  platform::Key key;
  bool help = false;
};
// Takes one key without Enter and does not echo it. Extended keys other than F6 are swallowed
// here, while plain ones such as Enter come back for the caller to judge.
KeyAnswer read_key_at(Session& s, int col) {
  s.screen.locate(kEntryRow, col);
  s.screen.show_cursor(true);
  for (;;) {
    const platform::Key k = s.keyboard.wait_key();
    if (k == platform::keys::kF6) return {k, true};
    if (!k.extended()) return {k, false};
  }
}

// A three-column position answer. What the columns show is the answer when Enter is pressed
// at once (a value shown there is taken again); the first key typed replaces it.
struct PositionAnswer {
  std::string text;
  bool help = false;
};
// The answer itself lives on the screen; `typed' records just the keys of this call, to place the
// cursor and to serve Backspace. With 120 shown, Enter at once gives "120", while 7 and then Enter
// gives "7" and two blanks.
PositionAnswer read_position(Session& s, int col) {
  platform::Screen& screen = s.screen;
  const platform::Attr attr = platform::make_attr(15, 0);
  std::string typed;
  screen.show_cursor(true);
  for (;;) {
    // After the third character the cursor stays on the third column, since a fourth is not part
    // of the answer.
    screen.locate(kEntryRow, col + static_cast<int>(std::min<std::size_t>(typed.size(), 2)));
    const platform::Key k = s.keyboard.wait_key();
    if (k == platform::keys::kF6) return {"", true};
    if (k.extended()) continue;
    if (k.code == 13) return {screen.read_back(kEntryRow, col, 3), false};
    if (k.code == 8) {
      // With nothing typed yet, Backspace leaves the value shown in the columns alone.
      if (typed.empty()) continue;
      typed.pop_back();
      screen.put(kEntryRow, col + static_cast<int>(typed.size()), platform::Cell{' ', attr});
      continue;
    }
    // A fourth character is dropped until Backspace makes room for it.
    if (k.code < 32 || typed.size() >= 3) continue;
    if (typed.empty())
      for (int i = 0; i < 3; ++i) screen.put(kEntryRow, col + i, platform::Cell{' ', attr});
    screen.put(kEntryRow, col + static_cast<int>(typed.size()), platform::Cell{k.code, attr});
    typed.push_back(static_cast<char>(k.code));
  }
}

// Far-out values become -1, which the position checks refuse as they refuse 0. Returning early
// also keeps the cast within the range of int.
int position_value(std::string_view text) {
  const double v = core::basic_val(text);
  if (v > 1e6 || v < -1e6) return -1;
  return static_cast<int>(std::trunc(v));
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

void show_range(Session& s, int from, int to, const std::string& order) {
  platform::Screen& screen = s.screen;
  // Starts just before the FROM column, so the range number further left on the row stays.
  for (int c = kFromCol - 1; c <= platform::Screen::kCols; ++c)
    screen.put(kEntryRow, c, platform::Cell{});
  // The number is printed one column early to leave room for the blank before its first digit; the
  // digits then stand where read_position reads them back.
  screen.locate(kEntryRow, kFromCol - 1);
  core::set_colour(screen, colours::kBright);
  screen.print_number(from);
  screen.locate(kEntryRow, kToCol - 1);
  screen.print_number(to);
  // The order is shown as a reminder only: enter_range does not read it back and asks for a fresh
  // key.
  if (!order.empty()) core::print_at(screen, kEntryRow, kOrderCol, order.substr(0, 1));
  core::set_colour(screen, colours::kNormal);
}

void clear_range(core::ChainState& st, int k) {
  st.sort_from[k] = 0;
  st.sort_to[k] = 0;
  st.sort_order[k] = " ";
}

// kDone covers a range stored, kept or cleared alike, since the caller then simply asks for the
// next number. kHelp tells it to show the help screen and redraw.
enum class RangeEnd { kDone, kHelp };

// FROM, TO and the order of range k; the range is stored only when all three are taken.
RangeEnd enter_range(Session& s, int k) {
  core::ChainState& st = s.state;
  int from = 0, to = 0;
  // Each turn starts again at FROM with whatever the columns show. from and to stay local until
  // the order key is taken, so leaving for help keeps the range stored earlier and drops the new
  // values.
  for (;;) {
    // FROM
    const PositionAnswer a = read_position(s, kFromCol);
    if (a.help) return RangeEnd::kHelp;
    const char first = upper(a.text.empty() ? ' ' : a.text[0]);
    // Ends the entry without touching the stored range, in contrast to `X', which empties it.
    if (first == 'S') return RangeEnd::kDone;
    if (first == 'X') {
      clear_range(st, k);
      return RangeEnd::kDone;
    }
    if (first == 'F') {
      // "F10" is read as field 10. If that field started at 120 and were 9 long, the range would
      // be 120 to 128, both ends included, and it must pass the same three checks as typed
      // positions.
      const int field = position_value(a.text.substr(1));
      std::string refusal;
      int f_from = 0, f_to = 0;
      if (field < 1 || field > 23) {
        // Called for its text: 0 is below the first position, so a refusal is certain.
        refusal = from_refusal(0);
      } else {
        f_from = static_cast<int>(st.field_from[field]);
        f_to = f_from + static_cast<int>(st.field_length[field]) - 1;
        refusal = from_refusal(f_from);
        if (refusal.empty()) refusal = to_refusal(f_to);
        if (refusal.empty()) refusal = stretch_refusal(f_from, f_to);
      }
      if (!refusal.empty()) {
        show_error(s, refusal);
        core::print_at(s.screen, kEntryRow, kFromCol, blanks(3));
        continue;
      }
      clear_error(s);
      show_range(s, f_from, f_to, "");
      // The field's range is shown but not yet taken. Back at FROM, Enter accepts the start shown,
      // a second Enter the end, and then the order is asked for.
      continue;
    }
    from = position_value(a.text);
    if (const std::string r = from_refusal(from); !r.empty()) {
      show_error(s, r);
      core::print_at(s.screen, kEntryRow, kFromCol, blanks(3));
      continue;
    }
    clear_error(s);
    // TO
    bool back_to_from = false;
    for (;;) {
      const PositionAnswer b = read_position(s, kToCol);
      if (b.help) return RangeEnd::kHelp;
      if (upper(b.text.empty() ? ' ' : b.text[0]) == 'X') {
        clear_range(st, k);
        return RangeEnd::kDone;
      }
      to = position_value(b.text);
      if (const std::string r = to_refusal(to); !r.empty()) {
        show_error(s, r);
        core::print_at(s.screen, kEntryRow, kToCol, blanks(3));
        continue;
      }
      if (const std::string r = stretch_refusal(from, to); !r.empty()) {
        show_error(s, r);
        // Either end may be the wrong one, so the user goes back to FROM. Both columns keep their
        // values, and Enter takes a correct one again.
        back_to_from = true;
      }
      break;
    }
    if (back_to_from) continue;
    clear_error(s);
    // Order
    for (;;) {
      const KeyAnswer c = read_key_at(s, kOrderCol);
      if (c.help) return RangeEnd::kHelp;
      const char key = static_cast<char>(c.key.code);
      if (upper(key) == 'X') {
        clear_range(st, k);
        return RangeEnd::kDone;
      }
      if (upper(key) == 'A' || upper(key) == 'D') {
        // The range enters the chain state here, all three parts together, so a half-entered range
        // is never stored.
        st.sort_from[k] = static_cast<float>(from);
        st.sort_to[k] = static_cast<float>(to);
        st.sort_order[k] = std::string(1, key);
        return RangeEnd::kDone;
      }
      show_error(s, "ERROR. ASCENDING/DESCENDING-CODE NOT AN `A', `D' NOR `X'. RE-ENTER.");
    }
  }
}

// Moves the defined ranges to the front in their order and empties the rest; returns how
// many there are.
int compact_ranges(core::ChainState& st) {
  int count = 0;
  for (int i = 1; i <= 5; ++i) {
    // A valid start is at least 1, so 0 means the slot is empty.
    if (st.sort_from[i] == 0) continue;
    ++count;
    // With ranges 2 and 5 defined, range 2 moves to slot 1 and range 5 to slot 2. count never runs
    // ahead of i, so no range is overwritten before it has been moved.
    if (count != i) {
      st.sort_from[count] = st.sort_from[i];
      st.sort_to[count] = st.sort_to[i];
      st.sort_order[count] = st.sort_order[i];
    }
  }
  // Empties the slots behind the last range, including those whose contents were just copied
  // forward.
  for (int i = count + 1; i <= 5; ++i) clear_range(st, i);
  return count;
}

}  // namespace

std::string from_refusal(int from) {
  if (from < 1 || from > kLastPosition)
    return "ERROR. `FROM'-POSITION NOT BETWEEN `1-253',`F1-F23' NOR `X' NOR `S'. RE-ENTER.";
  return "";
}

std::string to_refusal(int to) {
  if (to < 1 || to > kLastPosition)
    return "ERROR. `TO'-POSITION NOT BETWEEN `1' AND `253' NOR AN `X'. RE-ENTER.";
  return "";
}

// Both ends belong to the stretch: 10 to 59 is 50 long and passes, 10 to 60 is 51 and is refused.
// Equal ends make a stretch of one character.
std::string stretch_refusal(int from, int to) {
  if (to < from) return "ERROR. `TO'-POSITION LESS-THAN THE `FROM'-POSITION. RE-ENTER.";
  if (to - from + 1 > kMaxStretch)
    return "ERROR. FIELD-LENGTH AS DEFINED IS GREATER-THAN 50. RE-ENTER.";
  return "";
}

// Also called by run_keyorder, for the unsorted master file and before ask_user_ranges starts.
void clear_ranges(core::ChainState& st) {
  for (int i = 1; i <= 5; ++i) clear_range(st, i);
}

bool ask_user_ranges(Session& s) {
  core::ChainState& st = s.state;
  // Ranges replace field numbers as the sort keys, and each range has its own order, so the fields
  // are emptied and the common direction is set to `X'.
  for (int i = 1; i <= 5; ++i) st.sort_field[i] = 0;
  st.sort_direction = "X";
  draw_screen(s);
  for (;;) {
    clear_entry_row(s);
    const KeyAnswer a = read_key_at(s, kNumberCol);
    if (a.help) {
      core::field_definitions_screen(s);
      draw_screen(s);
      continue;
    }
    const char key = static_cast<char>(a.key.code);
    if (upper(key) == 'E') break;
    if (key < '1' || key > '5') {
      show_error(s, "USER-DEFINED SORT-FIELD-NO. NOT BETWEEN `1' AND `5' NOR AN `E'. RE-ENTER.");
      continue;
    }
    clear_error(s);
    const int k = key - '0';
    core::print_at(s.screen, kEntryRow, kNumberCol, std::string(1, key), colours::kBright);
    // Puts an existing range back into the columns, where Enter can take its start and end again
    // unchanged.
    if (st.sort_from[k] != 0)
      show_range(s, static_cast<int>(st.sort_from[k]), static_cast<int>(st.sort_to[k]),
                 st.sort_order[k]);
    // Help may be asked for at any of the three answers. The form is drawn afresh, and the next
    // turn asks for the range number again.
    if (enter_range(s, k) == RangeEnd::kHelp) {
      core::field_definitions_screen(s);
      draw_screen(s);
    }
  }
  clear_error(s);
  // Ranges may be entered under any of the five numbers, so they are packed before the count is
  // recorded; range 1 stays the most important.
  const int count = compact_ranges(st);
  // Ending with no range defined counts as backing out: sort_key_count is left alone and the
  // caller asks for the kind of sort again.
  if (count == 0) return false;
  st.sort_key_count = static_cast<float>(count);
  return true;
}

}  // namespace quillary::keyorder

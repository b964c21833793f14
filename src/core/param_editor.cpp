/*
 * Runs a form on the text screen in which fields can have handlers that judge their answers. Typed
 * text goes straight onto the screen, and answers are read back from there. Enter starts a
 * cascade: handlers run from field to field until one stops it or the screen is accepted. Each
 * returns a FieldResult, which apply turns into a cursor position, another cascade step or an
 * exit, while enter_flag_ tells a move whether an Enter is still being processed. The functions at
 * the end print the frame and the cursor hints.
 */
#include "core/param_editor.h"

#include <optional>
#include <stdexcept>

namespace quillary::core {

using platform::Screen;

namespace {

// Cuts a text at column 80 so that nothing the editor writes wraps onto the next row.
std::string_view within_row(std::string_view text, int col) {
  // A column off the screen gives an empty text, which put_text then skips. At column 75 there is
  // room for 80 - 75 + 1 = 6 characters.
  if (col < 1 || col > Screen::kCols) return {};
  const std::size_t room = static_cast<std::size_t>(Screen::kCols - col + 1);
  return text.substr(0, room);
}

void put_text(Screen& screen, int row, int col, std::string_view text, Colour c) {
  std::string_view cut = within_row(text, col);
  if (cut.empty()) return;
  print_at(screen, row, col, cut, c);
}

constexpr std::uint8_t kScanUp = 72, kScanDown = 80, kScanLeft = 75, kScanRight = 77;
constexpr std::uint8_t kCarriageReturn = 13, kBackspace = 8;
// A cascade that never reaches a field needing the keyboard is a fault of the field table.
constexpr int kCascadeLimit = 10000;

}  // namespace

FieldSpec make_field(int row, int first_col, int width, FieldHandler handler, Target enter,
                     Target down, Target up) {
  FieldSpec f;
  f.row = row;
  f.first_col = first_col;
  f.width = width;
  f.handler = std::move(handler);
  f.enter = std::move(enter);
  f.down = std::move(down);
  f.up = std::move(up);
  return f;
}

ParamEditor::ParamEditor(Session& session, ScreenSpec screen_spec)
    : session_(session), spec_(std::move(screen_spec)) {
  // Must come before any use of fields.front(), which run and move_to call without a test of their
  // own.
  if (spec_.fields.empty()) throw std::logic_error("run-parameter screen without fields");
  check_rows();
}

void ParamEditor::check_rows() const {
  for (const FieldSpec& f : spec_.fields) {
    const int last_col = f.last_col != 0 ? f.last_col : spec_.options.last_col;
    if (f.row < 1 || f.row > 24 || f.first_col < 1 || f.first_col > last_col || f.width < 1) {
      throw std::logic_error("run-parameter field with a bad row, column or width");
    }
    for (const Target* t : {&f.enter, &f.down, &f.up}) {
      // A dynamic target is known only at run time, so resolve checks it then. Row 0 means the
      // neighbour in table order, and kAcceptScreen is allowed for Enter alone.
      if (t->dynamic || t->row == 0 || (t == &f.enter && t->row == kAcceptScreen)) continue;
      if (!has_field(t->row)) throw std::logic_error("field table names a row without a field");
    }
  }
}

bool ParamEditor::has_field(int row) const { return index_of(row) >= 0; }

int ParamEditor::index_of(int row) const {
  for (std::size_t i = 0; i < spec_.fields.size(); ++i) {
    if (spec_.fields[i].row == row) return static_cast<int>(i);
  }
  return -1;
}

const FieldSpec& ParamEditor::field(int row) const {
  const int i = index_of(row);
  if (i < 0) throw std::logic_error("no run-parameter field on row " + std::to_string(row));
  return spec_.fields[static_cast<std::size_t>(i)];
}

// Turns a target into a row, filling in row 0 from the table order. With three fields, Enter on
// the last accepts the screen, Down on the last wraps to the first and Up on the first wraps to
// the last.
int ParamEditor::resolve(const Target& t, int row, Trigger which) const {
  int to = t.resolve();
  if (to == 0) {
    const int n = static_cast<int>(spec_.fields.size());
    const int i = index_of(row);
    switch (which) {
      case Trigger::kEnter:
        to = i + 1 < n ? spec_.fields[static_cast<std::size_t>(i + 1)].row : kAcceptScreen;
        break;
      case Trigger::kDown:
        to = spec_.fields[static_cast<std::size_t>((i + 1) % n)].row;
        break;
      case Trigger::kUp:
        // Adding n before the remainder keeps the index from going negative on the first field.
        to = spec_.fields[static_cast<std::size_t>((i + n - 1) % n)].row;
        break;
    }
  }
  if (to == kAcceptScreen && which == Trigger::kEnter) return to;
  if (!has_field(to)) throw std::logic_error("field table names a row without a field");
  return to;
}

// ---- reading and writing answers ------------------------------------------------------

std::string ParamEditor::read_back(int row) const {
  const FieldSpec& f = field(row);
  std::string text = session_.screen.read_back(row, f.first_col, f.width);
  // Only an answer one column wide goes through upper_above_96; wider answers are returned as they
  // stand on the screen.
  if (f.width == 1 && !text.empty()) {
    text[0] = static_cast<char>(upper_above_96(static_cast<std::uint8_t>(text[0])));
  }
  return text;
}

std::string ParamEditor::read_trimmed(int row) const {
  std::string text = read_back(row);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void ParamEditor::wipe(int row, int n) {
  if (n <= 0) return;
  put_text(session_.screen, row, field(row).first_col,
           std::string(static_cast<std::size_t>(n), ' '), colours::kNormal);
}

void ParamEditor::show_value(int row, std::string_view value, int trailing) {
  const int col = field(row).first_col;
  put_text(session_.screen, row, col, value, colours::kBright);
  // Counts the characters really shown, not the length of the value. A value of 15 at column 70 is
  // cut to 11, so the blanks would start at column 81 and put_text writes none.
  const int after = col + static_cast<int>(within_row(value, col).size());
  if (trailing > 0) {
    put_text(session_.screen, row, after, std::string(static_cast<std::size_t>(trailing), ' '),
             colours::kNormal);
  }
}

void ParamEditor::message(std::string_view text, int col, bool beep) {
  message_line(session_, text, col, colours::kReverse, beep);
}

void ParamEditor::clear_message() { clear_message_line(session_); }

FieldResult ParamEditor::refuse(int blanks, std::string_view text, int col, bool beep) {
  wipe(blanks);
  if (!text.empty()) message(text, col, beep);
  return FieldResult::refused();
}

// ---- cursor movement within a field ---------------------------------------------------

void ParamEditor::backspace() {
  // Stops at the first column so that the text in front of the field is not wiped.
  if (col_ - 1 < current().first_col) {
    session_.speaker.beep();
    return;
  }
  --col_;
  put_text(session_.screen, row_, col_, " ", colours::kNormal);
}

bool ParamEditor::move_right() {
  // The field's own last column wins over the screen's. It is where the cursor stops, not a place
  // to type: with columns 10 to 12, characters go into 10 and 11, and at 12 run beeps and writes
  // nothing.
  const int last_col = current().last_col != 0 ? current().last_col : spec_.options.last_col;
  if (col_ + 1 > last_col) {
    session_.speaker.beep();
    return false;
  }
  ++col_;
  return true;
}

void ParamEditor::place(int row) {
  const FieldSpec& f = field(row);
  row_ = row;
  col_ = f.first_col;
}

// ---- handlers, the cascade and moves --------------------------------------------------

ParamEditor::Step ParamEditor::move_to(int row, bool& continue_with_enter, int& next_row) {
  // The flag is cleared before the restart, so a second move in the same cascade just places the
  // cursor and does not start from the first field again.
  if (enter_flag_) {
    // A move while an Enter is still being processed: the cascade again from the top.
    enter_flag_ = false;
    continue_with_enter = true;
    next_row = spec_.fields.front().row;
    return Step::kKeyLoop;
  }
  place(row);
  return Step::kKeyLoop;
}

ParamEditor::Step ParamEditor::apply(const FieldResult& result, int row,
                                     std::optional<Trigger> trigger, bool& continue_with_enter,
                                     int& next_row) {
  switch (result.outcome) {
    case FieldOutcome::kAccepted: {
      // Without a trigger the result comes from an action key or from the accept step. There is
      // then no direction to follow, and the cursor stays where it is.
      if (!trigger) return Step::kKeyLoop;
      const FieldSpec& f = field(row);
      if (*trigger == Trigger::kEnter) {
        const int to = resolve(f.enter, row, Trigger::kEnter);
        if (to != kAcceptScreen) {
          continue_with_enter = true;
          next_row = to;
          return Step::kKeyLoop;
        }
        // The result of the accept step is applied without a trigger, so an accepted result here
        // returns to the key loop and cannot start the accept step again.
        const FieldResult accepted =
            spec_.accept ? spec_.accept(*this) : FieldResult::leave(Next::to("MENU"));
        return apply(accepted, row, std::nullopt, continue_with_enter, next_row);
      }
      const Target& t = *trigger == Trigger::kDown ? f.down : f.up;
      return move_to(resolve(t, row, *trigger), continue_with_enter, next_row);
    }
    case FieldOutcome::kRefused:
      place(row);
      return Step::kKeyLoop;
    case FieldOutcome::kPlace:
      place(result.row);
      return Step::kKeyLoop;
    case FieldOutcome::kMove:
      return move_to(result.row, continue_with_enter, next_row);
    // The screen is drawn before the cursor is placed, so whatever position drawing leaves behind
    // is replaced. Row 0 means the field the result came from.
    case FieldOutcome::kRedraw:
      if (spec_.draw) spec_.draw(*this);
      place(result.row != 0 ? result.row : row);
      return Step::kKeyLoop;
    case FieldOutcome::kLeave:
      next_ = result.next;
      return Step::kLeave;
  }
  return Step::kKeyLoop;
}

// Runs the handler of one field and follows the cascade from there. Down or Up counts for the
// first field only; each further field is handled as Enter. The cursor is placed first, so a
// handler works on its own field.
ParamEditor::Step ParamEditor::handle(int row, Trigger trigger) {
  for (int steps = 0; steps < kCascadeLimit; ++steps) {
    place(row);
    const FieldSpec& f = field(row);
    if (f.clears_message) clear_message();
    const FieldResult result = f.handler ? f.handler(*this, trigger) : FieldResult::accepted();
    bool continue_with_enter = false;
    int next_row = 0;
    const Step step = apply(result, row, trigger, continue_with_enter, next_row);
    if (!continue_with_enter) return step;
    row = next_row;
    trigger = Trigger::kEnter;
  }
  throw std::logic_error("the Enter cascade of a run-parameter screen does not end");
}

// ---- the key loop ---------------------------------------------------------------------

Next ParamEditor::run(int start_row) {
  // Reset on each call, so an editor that is run again does not carry over an unfinished Enter or
  // the previous exit.
  enter_flag_ = false;
  next_ = Next{};
  if (spec_.draw) spec_.draw(*this);
  place(start_row != 0 ? start_row : spec_.fields.front().row);
  Screen& screen = session_.screen;
  for (;;) {
    screen.locate(row_, col_);
    screen.show_cursor(true);
    std::optional<platform::Key> key = session_.keyboard.poll_idle();
    // No key waiting means the Enter has been worked off, so the next one counts as new. Keys
    // typed ahead find the flag still set, and a second Enter among them does not start another
    // cascade.
    if (!key) {
      enter_flag_ = false;
      key = session_.keyboard.wait_key();
    }
    Step step = Step::kKeyLoop;
    if (key->extended()) {
      last_key_ = key->scan;
      switch (key->scan) {
        case kScanDown:
          step = handle(row_, Trigger::kDown);
          break;
        case kScanUp:
          step = handle(row_, Trigger::kUp);
          break;
        case kScanLeft:
          if (col_ - 1 < current().first_col) {
            session_.speaker.beep();
          } else {
            --col_;
          }
          break;
        case kScanRight:
          move_right();
          break;
        default:
          session_.speaker.beep();
      }
    } else {
      std::uint8_t code = key->code;
      if (spec_.options.upper_case_keys) code = upper_above_96(code);
      if (!(code == kCarriageReturn && spec_.options.keep_last_key_on_enter)) last_key_ = code;
      const ActionKey* action = nullptr;
      // The search does not stop at the first hit, so of two actions on the same key the later one
      // is used.
      for (const ActionKey& a : current().keys) {
        if (a.key == code && a.action) action = &a;
      }
      // Enter is tested before the action keys, so an action bound to it runs only while
      // enter_flag_ is set. With enter_handles_field_as_up the field is handled as Up, and an
      // accepted answer then restarts the cascade at the first field through move_to.
      if (code == kCarriageReturn && !enter_flag_) {
        enter_flag_ = true;
        step =
            handle(row_, spec_.options.enter_handles_field_as_up ? Trigger::kUp : Trigger::kEnter);
      } else if (action != nullptr) {
        const int row = row_;
        bool continue_with_enter = false;
        int next_row = 0;
        step = apply(action->action(*this), row, std::nullopt, continue_with_enter, next_row);
        // Reached when an action asks for a move while enter_flag_ is still set; the cascade then
        // starts at the first field.
        if (continue_with_enter) step = handle(next_row, Trigger::kEnter);
      } else if (code == kBackspace) {
        backspace();
      } else if (code >= 32 && code <= 165) {
        // The column is kept because move_right changes col_ before the character is written. When
        // the cursor cannot move on, nothing is written.
        const int at = col_;
        if (move_right())
          put_text(screen, row_, at, std::string(1, static_cast<char>(code)), colours::kNormal);
      } else {
        session_.speaker.beep();
      }
    }
    if (step == Step::kLeave) return next_;
  }
}

// ---- the screen frame -----------------------------------------------------------------

void print_frame_title(Screen& screen, std::string_view title, int prompt_col,
                       bool trailing_blank) {
  print_at(screen, 1, 1, title, colours::kHeading);
  screen.locate(1, prompt_col);
  set_colour(screen, colours::kReverse);
  screen.print(" PRESS `ENTER'-KEY(");
  print_enter_symbol(screen);
  screen.print(trailing_blank ? ") TO ACCEPT SCREEN " : ") TO ACCEPT SCREEN");
  set_colour(screen, colours::kNormal);
}

void print_frame_rule(Screen& screen, int line_col) {
  print_at(screen, 2, 1, std::string(36, '-'), colours::kHeading);
  print_at(screen, 2, line_col, "Line", colours::kHeading);
}

std::string hint_line(int i, int extra) {
  std::string text;
  switch (i) {
    case 0:
      text = " MOVE CURSOR WITH";
      break;
    case 1:
      text = " `CURSOR-CONTROL'";
      break;
    default:
      text = "  ARROWS ";
      for (char arrow : {'\x18', '\x1A', '\x19', '\x1B'}) {
        text += arrow;
        text += ' ';
      }
  }
  // Each of the three texts is 17 characters long before this, so equal `extra` gives
  // print_hint_block an even right edge. A negative `extra` counts as 0, since the cast would turn
  // it into a huge length.
  text.append(static_cast<std::size_t>(extra > 0 ? extra : 0), ' ');
  return text;
}

void print_hint(Screen& screen, int i, int row, int col, int extra) {
  put_text(screen, row, col, hint_line(i, extra), colours::kReverse);
}

void print_hint_block(Screen& screen, int row, int col, int extra) {
  for (int i = 0; i < 3; ++i) print_hint(screen, i, row + i, col, extra);
}

}  // namespace quillary::core

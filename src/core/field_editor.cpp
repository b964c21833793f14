/*
 * Edits one line of text in place on the screen. The cells are the working copy: typing and
 * deleting change them at once, and `finish` reads them back as the value when a key ends the
 * field. Positions run from 1 to one past the width, where the cursor rests after the last column
 * is typed. A character typed there goes into `carry`, which the caller passes to the next call so
 * that typing flows on into the next field.
 */
#include "core/field_editor.h"

#include "core/records.h"
#include "core/screen_conventions.h"
#include "platform/basic_text.h"

namespace quillary::core {

namespace {

using platform::Cell;
using platform::Key;

bool printable(std::uint8_t c) { return (c >= 32 && c <= 165) || c == 225; }

// This list must agree with the switch in edit_line_field. Its default case takes every accepted
// key without a case of its own for a function key, so a cursor key added only here would end the
// field with a meaningless function number.
bool accepted_special(std::uint8_t scan) {
  namespace sc = platform::scan;
  switch (scan) {
    case sc::kUp:
    case sc::kDown:
    case sc::kLeft:
    case sc::kRight:
    case sc::kEnd:
    case sc::kIns:
    case sc::kDel:
    case sc::kCtrlEnd:
    case sc::kCtrlLeft:
    case sc::kShiftTab:
    case sc::kF1:
    case sc::kF2:
    case sc::kF3:
    case sc::kF4:
    case sc::kF5:
    case sc::kF6:
    case sc::kF8:
    case sc::kF9:
    case sc::kF10:
      return true;
    default:
      return false;
  }
}

const platform::Attr kTyped = platform::make_attr(0, 7);

}  // namespace

std::string upper_az(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

LineEdit edit_line_field(Session& s, const LineField& field, int start_position,
                         std::optional<Key>& carry) {
  platform::Screen& sc = s.screen;
  const int row = field.row;
  const int width = field.width;
  const int base = field.col - 1;  // screen column of position p is base + p
  int pos = start_position < 1 ? 1 : (start_position > width + 1 ? width + 1 : start_position);
  bool insert = false;

  auto cell = [&](int p) { return sc.cell(row, base + p); };
  auto set = [&](int p, Cell c) { sc.put(row, base + p, c); };
  // Takes the position and the text as they are at the call, so changes to the cells must come
  // before it.
  auto finish = [&](LineEdit e) {
    e.position = pos;
    e.value = sc.read_back(row, field.col, width);
    tall_cursor(sc);
    return e;
  };

  for (;;) {
    if (field.position_row > 0)
      print_at(sc, field.position_row, field.position_col, fit(platform::number_item(pos), 4),
               colours::kBright);
    // Past the last column of the screen the cursor stays on it.
    const int cursor_col = base + (pos > width ? width + 1 : pos);
    // A field at column 50 with width 31 ends in column 80. Position 32 would be column 81, so the
    // cursor is held at 80.
    sc.locate(row, cursor_col > platform::Screen::kCols ? platform::Screen::kCols : cursor_col);
    sc.show_cursor(true);
    Key k;
    // The carried key is cleared before it is handled, because this field may overflow in turn and
    // set it again.
    if (carry) {
      k = *carry;
      carry.reset();
      s.state.carry_key = 0;
    } else {
      k = s.keyboard.wait_key();
    }

    if (!k.extended()) {
      std::uint8_t c = k.code;
      // Only `c` is changed. An overflow carries `k` as it was typed, so the next field applies
      // its own letter rule.
      if (field.upper_letters && c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 32);
      // Enter leaves `scan` at 0, which tells it from cursor-down although both set the same flag.
      if (c == 13) {
        LineEdit e;
        e.enter_or_down = true;
        return finish(e);
      }
      if (c == 9) {
        // Tab stops at the last column: from 28 in a field of 31 it goes to 31, and from 32 it
        // steps back to 31.
        pos = pos + 8 > width ? width : pos + 8;
        s.keyboard.flush();
        continue;
      }
      if (c == 8) {
        if (pos > 1) {
          // Closes the gap from the left. At width + 1 the loop does not run and only the last
          // column is blanked.
          for (int p = pos - 1; p < width; ++p) set(p, cell(p + 1));
          set(width, Cell{});
          --pos;
        }
        continue;
      }
      if (!printable(c)) {
        tone_key_refused(s);
        continue;
      }
      if (pos > width) {
        // The field is full: the key moves on and starts the next field.
        tone_field_full(s);
        carry = k;
        s.state.carry_key = 1;
        LineEdit e;
        e.overflow = true;
        return finish(e);
      }
      if (insert) {
        // The shift pushes out the last cell, so that cell must be blank. Copying runs from right
        // to left so that no cell is overwritten before it has been moved. In the last column
        // itself an insertion is refused even over a blank.
        if (pos < width && cell(width).ch == ' ') {
          for (int p = width; p > pos; --p) set(p, cell(p - 1));
          set(pos, Cell{c, kTyped});
          ++pos;
        } else {
          tone_no_room(s);
        }
        continue;
      }
      set(pos, Cell{c, kTyped});
      ++pos;
      continue;
    }

    namespace scn = platform::scan;
    const std::uint8_t key_scan = k.scan;
    if (!accepted_special(key_scan)) {
      tone_key_refused(s);
      continue;
    }
    switch (key_scan) {
      case scn::kDown: {
        LineEdit down;
        down.scan = key_scan;
        down.enter_or_down = true;
        LineEdit e = finish(down);
        // `finish` has already read the value, so the letters are raised twice, in the result and
        // in the cells, to keep the two equal. The cells keep their colours.
        const std::string up = upper_az(e.value);
        if (field.upper_on_down && up != e.value) {
          e.value = up;
          for (int p = 1; p <= width; ++p) {
            Cell cl = cell(p);
            if (cl.ch >= 'a' && cl.ch <= 'z') cl.ch = static_cast<platform::Byte>(cl.ch - 32);
            set(p, cl);
          }
        }
        return e;
      }
      case scn::kUp: {
        LineEdit e;
        e.scan = key_scan;
        e.up = true;
        return finish(e);
      }
      case scn::kLeft:
        if (pos <= 1)
          tone_no_room(s);
        else
          --pos;
        s.keyboard.flush();
        break;
      case scn::kRight:
        // Cursor-right stops at the last column. The position past it is reached by typing or as
        // the start position.
        if (pos >= width)
          tone_no_room(s);
        else
          ++pos;
        s.keyboard.flush();
        break;
      case scn::kShiftTab:
        pos = pos - 8 < 1 ? 1 : pos - 8;
        s.keyboard.flush();
        break;
      case scn::kCtrlLeft:
        pos = 1;
        break;
      case scn::kEnd: {
        int last = 0;
        // Looks for the last character from the right. In a field of 10, text ending in column 5
        // puts the cursor at 6, a full field at 10 and an empty one at 1.
        for (int p = width; p >= 1; --p)
          if (cell(p).ch != ' ') {
            last = p;
            break;
          }
        pos = last == 0 ? 1 : (last >= width ? width : last + 1);
        break;
      }
      case scn::kDel:
        if (pos <= width) {
          for (int p = pos; p < width; ++p) set(p, cell(p + 1));
          set(width, Cell{});
        }
        break;
      case scn::kCtrlEnd:
        for (int p = pos; p <= width; ++p) set(p, Cell{});
        break;
      case scn::kIns:
        insert = !insert;
        if (!insert) tall_cursor(sc);
        sc.show_cursor(true);
        break;
      default: {
        // F2 to F6, F8, F9, F10 end the field; the function acts after it (F1 never
        // arrives here: its trap leaves the program).
        LineEdit e;
        e.scan = key_scan;
        // The scan codes of F1 to F10 follow one another, so the distance from F1 plus 1 is the
        // key's number.
        e.fkey = key_scan - scn::kF1 + 1;
        return finish(e);
      }
    }
  }
}

}  // namespace quillary::core

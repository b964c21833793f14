// The one-line editor that runs inside the field under the cursor. The field's text lives
// on the screen: keys change the cells there and the value is read back when the field ends.
#include "platform/basic_text.h"
#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

namespace {

using platform::Cell;
using platform::Key;

bool printable(std::uint8_t c) { return (c >= 32 && c <= 165) || c == 225; }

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

EditResult edit_field(Run& r, int f, int start_position) {
  platform::Screen& sc = r.s.screen;
  const int row = r.field_row(f);
  const int width = r.widths[f];
  int pos = start_position < 1 ? 1 : (start_position > width + 1 ? width + 1 : start_position);
  bool insert = false;
  EditResult res;

  auto cell = [&](int p) { return sc.cell(row, 20 + p); };
  auto set = [&](int p, Cell c) { sc.put(row, 20 + p, c); };
  auto finish = [&](EditResult e) {
    e.position = pos;
    std::string v = sc.read_back(row, 21, width);
    if (f == 2 || f == 3) v = core::rtrim(v);
    e.value = v;
    core::tall_cursor(sc);
    return e;
  };

  for (;;) {
    core::print_at(sc, 24, 47, core::fit(platform::number_item(pos), 4), core::colours::kBright);
    sc.locate(row, 20 + (pos > width ? width + 1 : pos));
    sc.show_cursor(true);
    Key k;
    if (r.carry) {
      k = *r.carry;
      r.carry.reset();
      r.s.state.carry_key = 0;
    } else {
      k = r.s.keyboard.wait_key();
    }

    if (!k.extended()) {
      std::uint8_t c = k.code;
      if (f == 1 && c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 32);
      if (c == 13) {
        EditResult e;
        e.enter_or_down = true;
        return finish(e);
      }
      if (c == 9) {
        pos = pos + 8 > width ? width : pos + 8;
        r.s.keyboard.flush();
        continue;
      }
      if (c == 8) {
        if (pos > 1) {
          for (int p = pos - 1; p < width; ++p) set(p, cell(p + 1));
          set(width, Cell{});
          --pos;
        }
        continue;
      }
      if (!printable(c)) {
        core::tone_key_refused(r.s);
        continue;
      }
      if (pos > width) {
        // The field is full: the key moves on and starts the next field.
        core::tone_field_full(r.s);
        r.carry = k;
        r.s.state.carry_key = 1;
        EditResult e;
        e.overflow = true;
        return finish(e);
      }
      if (insert) {
        if (pos < width && cell(width).ch == ' ') {
          for (int p = width; p > pos; --p) set(p, cell(p - 1));
          set(pos, Cell{c, kTyped});
          ++pos;
        } else {
          core::tone_no_room(r.s);
        }
        continue;
      }
      set(pos, Cell{c, kTyped});
      ++pos;
      continue;
    }

    namespace scn = platform::scan;
    const std::uint8_t s = k.scan;
    if (!accepted_special(s)) {
      core::tone_key_refused(r.s);
      continue;
    }
    switch (s) {
      case scn::kDown: {
        EditResult down;
        down.scan = s;
        down.enter_or_down = true;
        EditResult e = finish(down);
        const std::string up = upper_az(e.value);
        if (up != e.value) {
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
        EditResult e;
        e.scan = s;
        e.up = true;
        return finish(e);
      }
      case scn::kLeft:
        if (pos <= 1)
          core::tone_no_room(r.s);
        else
          --pos;
        r.s.keyboard.flush();
        break;
      case scn::kRight:
        if (pos >= width)
          core::tone_no_room(r.s);
        else
          ++pos;
        r.s.keyboard.flush();
        break;
      case scn::kShiftTab:
        pos = pos - 8 < 1 ? 1 : pos - 8;
        r.s.keyboard.flush();
        break;
      case scn::kCtrlLeft:
        pos = 1;
        break;
      case scn::kEnd: {
        int last = 0;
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
        if (!insert) core::tall_cursor(sc);
        sc.show_cursor(true);
        break;
      default: {
        // F2 to F6, F8, F9, F10 end the field; the function acts after it (F1 never
        // arrives here: its trap leaves the program).
        EditResult e;
        e.scan = s;
        e.fkey = s - scn::kF1 + 1;
        return finish(e);
      }
    }
  }
}

}  // namespace quillary::entryed

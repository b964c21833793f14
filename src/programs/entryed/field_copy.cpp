// F4 and F5: copying the previous entry's column or field into the entry on screen.
#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

// Puts one character of the previous value on the screen at the 1-based cursor position and moves
// one place on. The input columns start at 21, hence 20 + position. Beyond the end of the previous
// value a blank is put; r.cur is not changed here.
Goto column_copy(Run& r, int f, int position) {
  const std::string& pv = r.prev[f];
  const int row = r.field_row(f);
  const int width = r.widths[f];
  if (position <= width) {
    const std::size_t i = static_cast<std::size_t>(position - 1);
    const char ch = i < pv.size() ? pv[i] : ' ';
    r.s.screen.put(row, 20 + position,
                   platform::Cell{static_cast<platform::Byte>(ch), platform::make_attr(0, 7)});
  }
  ++position;
  // Passing the last column turns the copy into a whole-field copy. With width 5 and position 5
  // the character lands in column 25, position becomes 6, and field_copy reads five characters
  // back from the screen.
  if (position > width) {
    r.s.speaker.beep();
    return field_copy(r, f, position);
  }
  return Goto::same(f, position);
}

Goto field_copy(Run& r, int f, int position) {
  platform::Screen& sc = r.s.screen;
  const int row = r.field_row(f);
  const int width = r.widths[f];
  std::string pv = r.prev[f];
  // Only a format code that was accepted can be copied (an entry given up with F9 may
  // have left any character in field 1).
  if (f == 1 && pv != "L" && pv != "F") pv.clear();
  if (!r.block) {
    if (f >= 5 && pv.empty()) pv = std::string(static_cast<std::size_t>(width), ' ');
    if (f <= 3 && pv.empty()) {
      // Nothing to copy for the name: the entry starts again from its format code.
      for (int i = 1; i <= 4; ++i) r.cur[i].clear();
      standard_names(r);
      // Without a set-up code, entry_loop sees the screen as not matching and sets it up again
      // once field 1 ends with a valid code.
      r.setup_code = 0;
      core::print_at(sc, 4, 1, "LAST-NAME( 25)......");
      core::print_at(sc, 5, 1,
                     "First-Name( ?"
                     "?).....");
      core::print_at(sc, 6, 1, "Middle-Initial..(1).");
      for (int rw = 4; rw <= 6; ++rw) blank_columns(r, rw, 21, 51);
      blank_columns(r, 3, 21, 44);
      return Goto::field_(1);
    }
    if (f == 4 && pv.empty()) blank_columns(r, 6, 21, 51);
  }
  // What stands before the cursor is kept and the rest comes from the previous value: at position
  // 4, columns 21 to 23 are read back and copying goes on from pv[3].
  const int before = position > width ? width : position - 1;
  std::string copied = before > 0 ? sc.read_back(row, 21, before) : std::string();
  // substr throws when it starts beyond the end, so a previous value shorter than the kept part
  // must add nothing.
  if (static_cast<std::size_t>(before) < pv.size())
    copied += pv.substr(static_cast<std::size_t>(before));
  copied = core::fit(copied, static_cast<std::size_t>(width));
  const Colour shown = core::colours::kReverse;

  switch (f) {
    case 1: {
      const std::string code = pv;
      if (code.empty()) return Goto::field_(1);
      core::print_at(sc, 3, 21, code, shown);
      // A block entry also carries F as its format code; the title code of the previous entry
      // tells it from a full name.
      if (code == "F" && r.prev[20] == std::string(1, core::kBlockTitleCode))
        setup_format(r, 'B');
      else
        setup_format(r, code[0]);
      return Goto::field_(2);
    }
    case 2:
      if (r.block) {
        r.cur[2] = core::rtrim(copied);
        show_value(r, 2, shown);
      } else if (r.last_name_format()) {
        r.cur[2] = core::rtrim(copied.substr(0, 25));
        return Goto::field_(name_check_last(r));
      } else if (r.full_name_format()) {
        r.cur[2] = core::rtrim(copied.substr(0, 25));
        show_value(r, 2, shown);
      } else {
        r.cur[2].clear();
        blank_columns(r, 4, 21, 51);
      }
      break;
    case 3:
      if (r.block) {
        r.cur[3] = core::rtrim(copied);
        show_value(r, 3, shown);
      } else if (r.last_name_format()) {
        r.cur[3] = core::rtrim(copied);
        // The name check picks the next field: back to the last name when both names together are
        // too long, past the initial when they fill the space exactly.
        return Goto::field_(name_check_first(r));
      } else {
        r.cur[3].clear();
        blank_columns(r, 5, 21, 51);
      }
      break;
    case 4:
      if (r.block || r.last_name_format()) {
        r.cur[4] = copied;
        show_value(r, 4, shown);
      } else {
        r.cur[4].clear();
        blank_columns(r, 6, 21, 51);
      }
      break;
    case 22:
      r.cur[22] = copied;
      show_value(r, 22, shown);
      return Goto::field_(2);
    default:
      r.cur[f] = copied;
      show_value(r, f, shown);
      break;
  }
  return Goto::field_(next_field(r, f));
}

}  // namespace quillary::entryed

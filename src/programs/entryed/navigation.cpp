// Field by field through the entry screen: the order of the fields and their skips, the
// three name formats, the name checks, and what each function key does.
#include "platform/basic_text.h"
#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

namespace {

constexpr char kBlockTitle = core::kBlockTitleCode;

// Block format has no state field and has cleared its row, so showing field 9 there would paint
// over the block screen.
void show_state_upper(Run& r) {
  if (r.block || r.cur[9].empty()) return;
  r.cur[9] = upper_az(r.cur[9]);
  show_value(r, 9, core::colours::kReverse);
}

void show_last_name_names(Run& r) {
  platform::Screen& sc = r.s.screen;
  core::print_at(sc, 4, 1, "LAST-NAME( 25)......");
  core::print_at(sc, 5, 1,
                 "First-Name( ?"
                 "?).....");
  core::print_at(sc, 6, 1, "Middle-Initial..(1).");
  for (int row = 4; row <= 6; ++row) blank_columns(r, row, 21, 51);
}

// The rows that block format takes over get their standard names and values back.
void restore_standard_rows(Run& r) {
  for (int f = 5; f <= 12; ++f) {
    blank_columns(r, r.field_row(f), 1, 57);
    core::print_at(r.s.screen, r.field_row(f), 1, r.names[f]);
    if (!r.cur[f].empty()) show_value(r, f, r.pal.yellow);
  }
  blank_columns(r, 22, 1, 57);
  core::print_at(r.s.screen, 22, 1, r.names[20]);
}

}  // namespace

// Proposes the format of the previous entry for the next one. Zero means there is none to propose,
// and entry_loop then leaves the cursor in field 1.
char proposed_format(const Run& r) {
  if (r.prev[1] == "F" && r.prev[20] == std::string(1, kBlockTitle)) return 'B';
  if (r.prev[1] == "L" || r.prev[1] == "F") return r.prev[1][0];
  return 0;
}

// Brings the captions, r.block, the format code and r.setup_code into line with the code. Block
// format is kept as F plus the block marker in field 20, so the two must be set and cleared
// together.
void setup_format(Run& r, char code) {
  platform::Screen& sc = r.s.screen;
  const bool was_block = r.block;
  r.setup_code = code;
  if (r.untouched_setup) {
    // A restored or copied entry is already on the screen with its values.
    r.untouched_setup = false;
    r.block = code == 'B';
    standard_names(r);
    if (r.block) block_names(r);
    r.cur[1] = code == 'B' ? "F" : std::string(1, code);
    return;
  }
  // Fields 3 and 4 change their meaning with the format (first name and initial, or block lines),
  // so old values must not carry over.
  r.cur[3].clear();
  r.cur[4].clear();
  if (code == 'B') {
    r.block = true;
    standard_names(r);
    block_names(r);
    core::print_at(sc, 3, 21, "F", core::colours::kReverse);
    for (int f = 2; f <= 6; ++f) core::print_at(sc, r.field_row(f), 1, r.names[f]);
    blank_columns(r, 5, 21, 51);
    blank_columns(r, 6, 21, 51);
    for (int row = 9; row <= 14; ++row) blank_columns(r, row, 1, 57);
    blank_columns(r, 22, 1, 57);
    core::print_at(sc, 12, 1, "  BLOCK-FORMAT", core::colours::kBright);
    for (int f = 7; f <= 12; ++f)
      r.cur[f] = std::string(static_cast<std::size_t>(r.widths[f]), ' ');
    r.cur[1] = "F";
    r.cur[20] = std::string(1, kBlockTitle);
    return;
  }
  r.block = false;
  standard_names(r);
  // r.block has been overwritten by now, so the earlier value decides. Coming from block format,
  // the filler blanks and the block marker must go; a marker left in field 20 would make a
  // full-name entry count as a block when it is copied or restored.
  if (was_block) {
    for (int f = 7; f <= 12; ++f) r.cur[f].clear();
    r.cur[20].clear();
    restore_standard_rows(r);
  }
  r.cur[1] = std::string(1, code);
  core::print_at(sc, 3, 21, r.cur[1], core::colours::kReverse);
  if (code == 'L') {
    show_last_name_names(r);
  } else {
    core::print_at(sc, 4, 1, "FULL-NAME(25).......");
    blank_columns(r, 5, 1, 57);
    blank_columns(r, 6, 1, 57);
  }
}

// Gives the field after f, leaving out those the format does not use. After 22 it wraps to 2, past
// the format code. A full name goes from 2 to 5; block format goes from 6 to 13 and from 19 to 22.
int next_field(Run& r, int f) {
  show_state_upper(r);
  int n = f + 1;
  if (n == 23) n = 2;
  if (!r.block) {
    if (n == 21) n = 22;
    if (r.full_name_format() && (n == 3 || n == 4)) n = 5;
  } else {
    // Fields 7 to 12 are not used in block format (F8 from field 22 would land on 9).
    if (n >= 7 && n <= 12) n = 13;
    if (n == 20) n = 22;
    if (n == 21) n = 22;
  }
  return n;
}

// Mirror of next_field, but going back from 2 does reach the format code, and going back from 1
// wraps to 22. The names are first read back from their screen rows, so r.cur agrees with what is
// shown. In block format 13 leads to 6 and 22 to 19.
int previous_field(Run& r, int f) {
  platform::Screen& sc = r.s.screen;
  r.cur[2] = core::rtrim(sc.read_back(4, 21, r.widths[2]));
  if (r.last_name_format() || r.block) r.cur[3] = core::rtrim(sc.read_back(5, 21, r.widths[3]));
  show_state_upper(r);
  int n = f - 1;
  if (!r.block) {
    if (n == 21) n = 20;
    if (r.full_name_format() && (n == 4 || n == 3)) n = 2;
  } else {
    if (n == 21) n = 19;
    if (n == 20) n = 19;
    if (n == 12) n = 6;
  }
  if (n < 1) n = 22;
  return n;
}

// Trims the last name and shows its length in the caption, then shows in the first-name caption
// how much of the shared 25 characters is left: 16 after a last name of 9 letters, 0 after 25.
int name_check_last(Run& r) {
  platform::Screen& sc = r.s.screen;
  const std::string last = core::rtrim(r.cur[2]);
  r.cur[2] = last;
  const long len = static_cast<long>(last.size());
  core::print_at(sc, 4, 1, "LAST-NAME(" + two_columns(len) + ".......");
  core::print_at(sc, 4, 21, core::fit(last, 25), core::colours::kReverse);
  core::print_at(
      sc, 5, 1,
      "First-Name(" + (len >= 25 ? std::string(" 0") : two_columns(25 - len)) + ")......");
  return 3;
}

// Returns the field to go to. With a last name of 15 letters, a first name of 11 makes 26 and goes
// back to field 2, one of 10 makes 25 and skips the initial to field 5, and a shorter one leads to
// the initial in field 4.
int name_check_first(Run& r) {
  platform::Screen& sc = r.s.screen;
  const std::string first = core::rtrim(r.cur[3]);
  r.cur[3] = first;
  core::print_at(sc, 5, 1,
                 "First-Name(" + two_columns(static_cast<long>(first.size())) + ")......");
  core::print_at(sc, 5, 21, core::fit(first, 25), core::colours::kReverse);
  const std::size_t total = core::rtrim(r.cur[2]).size() + first.size();
  if (total > 25) {
    core::message_line(r.s, "Last-Name + First-Name GREATER THAN 25. RE-ENTER.");
    return 2;
  }
  if (total == 25) {
    core::message_line(r.s, "WARNING. Last-Name + First-Name = 25. NO ROOM FOR MIDDLE-INITIAL.", 1,
                       core::colours::kBright, false);
    blank_columns(r, 6, 1, 57);
    core::print_at(sc, 6, 1, "Middle-Initial..(1).");
    r.cur[4].clear();
    return 5;
  }
  return 4;
}

// Clears the entry but not r.prev, which F4, F5 and proposed_format still need. Whoever wants the
// old values there must copy r.cur to r.prev before calling this.
void start_new_entry(Run& r) {
  auto& st = r.s.state;
  for (auto& v : r.cur) v.clear();
  r.block = false;
  r.setup_code = 0;
  r.untouched_setup = false;
  r.carry.reset();
  standard_names(r);
  r.waiting_format = proposed_format(r);
  if (r.date_on) r.cur[16] = r.date_value;
  // A capacity of zero or less counts as unset and falls back to 65535. Once r.file_full is set,
  // store looks for a free record to reuse instead of adding one at the end.
  const double cap = st.capacity > 0 ? st.capacity : 65535.0;
  // A record number must fit the index files' 16-bit numbers.
  r.file_full = st.entry_count >= cap || st.entry_count >= 65535;
  draw_entry_screen(r, false);
}

void give_up_entry(Run& r) {
  core::message_line(r.s, " This Entry NOT Added. ", 1, core::colours::kReverse);
  // Must come before start_new_entry clears r.cur; it lets F4 and F5 bring back values of the
  // entry just given up.
  r.prev = r.cur;
  r.s.pause_ms(3000);
  start_new_entry(r);
  // The notice stays on the fresh screen until the next field action, as the notice of a
  // stored entry does.
  core::print_at(r.s.screen, 25, 1, " This Entry NOT Added. ", core::colours::kReverse);
}

// Edits one field after another until a key leaves the program. When duplicating, the entry must
// already be loaded, so just the full-file flag is worked out here; otherwise a saved entry is
// restored, or a new one started if there is none.
Next entry_loop(Run& r) {
  if (!r.duplicating && !restore_saved_entry(r)) {
    start_new_entry(r);
  } else if (r.duplicating) {
    r.file_full = r.s.state.entry_count >= (r.s.state.capacity > 0 ? r.s.state.capacity : 65535.0f);
  }
  int f = 1, pos = 1;
  for (;;) {
    r.dup_reported = false;
    if (f < 1) f = 22;
    if (f > 22) {
      f = 1;
      r.prev = r.cur;
    }
    // A proposed or arrived format is applied once and the cursor goes straight to field 2. For an
    // arrived entry, r.untouched_setup makes setup_format keep the values.
    if (r.waiting_format) {
      const char w = r.waiting_format;
      r.waiting_format = 0;
      setup_format(r, w);
      f = 2;
      pos = 1;
    }
    const EditResult e = edit_field(r, f, pos);
    pos = 1;
    // Stored before any key is acted on, so that F9 and F10 also work with the text just edited.
    r.cur[f] = e.value;
    core::clear_message_line(r.s);

    Goto g = Goto::field_(f);
    bool decided = false;
    if (e.fkey == 1) return core::return_to_menu(r.s);
    if (e.fkey == 9) {
      give_up_entry(r);
      g = Goto::new_entry();
      decided = true;
    } else if (e.fkey == 4) {
      g = column_copy(r, f, e.position);
      decided = true;
    } else if (e.fkey == 5) {
      r.s.speaker.beep();
      g = field_copy(r, f, e.position);
      decided = true;
    }
    // F10 checks the format code itself, after giving up an empty entry.
    if (!decided && f == 1 && e.fkey != 10) {
      const char c = r.format();
      if (c == 'B') {
        setup_format(r, 'B');
        g = Goto::field_(2);
        decided = true;
      } else if (c != 'F' && c != 'L') {
        core::message_line(r.s, "Format-code NOT an `L',`F' nor `B'. Re-enter.", 1,
                           core::colours::kUrgent);
        g = Goto::field_(1);
        decided = true;
      } else if (e.enter_or_down || e.overflow) {
        setup_format(r, c);
        g = Goto::field_(2);
        decided = true;
      } else {
        // Any other key that ends field 1 with a valid code: the screen is set up for that
        // code when it is not already, so that screen and format code always agree.
        const char shown = r.setup_code == 'B' ? 'F' : r.setup_code;
        // A block screen shows F in field 1 and so counts as F here; leaving the field with Up,
        // for instance, does not undo the block format.
        if (shown != c) setup_format(r, c);
      }
    }
    if (!decided) {
      decided = true;
      if (e.fkey == 6) {
        if (r.block) {
          g = Goto::field_(f);
        } else {
          title_help(r);
          g = Goto::field_(20);
        }
      } else if (e.fkey == 3) {
        state_code_help(r);
        g = Goto::field_(r.block ? f : 9);
      } else if (e.fkey == 10) {
        g = accept_entry(r, true);
      } else if (e.fkey == 2 && r.duplicating) {
        return hand_over_to_option_2(r);
      } else if (e.up) {
        if (r.last_name_format() && f == 3) {
          r.cur[3] = core::rtrim(r.s.screen.read_back(5, 21, 25));
          core::print_at(
              r.s.screen, 5, 1,
              "First-Name(" + two_columns(static_cast<long>(r.cur[3].size())) + ")......");
        }
        g = Goto::field_(previous_field(r, f));
      } else if (e.fkey == 8 && f != 1) {
        // F8 jumps eight fields on and then takes the normal step from there: from 5 it reaches 13
        // and lands on 14. From 16, 24 wraps to 2, where the last-name format runs its name check
        // and lands on 3.
        int mid = f + 8;
        if (mid > 22) mid -= 22;
        if (r.last_name_format() && mid == 2) {
          g = Goto::field_(name_check_last(r));
        } else if (r.last_name_format() && mid == 3) {
          g = Goto::field_(name_check_first(r));
        } else {
          g = Goto::field_(next_field(r, mid));
        }
      } else if (r.last_name_format() && f == 2) {
        g = Goto::field_(name_check_last(r));
      } else if (r.last_name_format() && f == 3) {
        g = Goto::field_(name_check_first(r));
      } else {
        g = Goto::field_(next_field(r, f));
      }
    }
    switch (g.kind) {
      case Goto::kLeave:
        return g.next;
      // The entry was already reset by give_up_entry or store, so only the cursor is reset here.
      case Goto::kNewEntry:
        f = 1;
        pos = 1;
        break;
      case Goto::kSameField:
        f = g.field;
        pos = g.position;
        break;
      case Goto::kField:
        f = g.field;
        pos = 1;
        break;
    }
  }
}

}  // namespace quillary::entryed

// The entry screen: its field table, ENTRYED's colours and the layout with the legend.
#include <cstdio>

#include "core/entry_fields.h"
#include "core/entry_screen_names.h"
#include "platform/basic_text.h"
#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

namespace {

// The rows of the 22 fields on the entry screen (field 21 is not shown); names, widths and
// user-label numbers are those of the entry-field table.
constexpr int kRows[kFieldCount + 1] = {0,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                        14, 15, 16, 17, 18, 19, 20, 21, 22, 0,  24};

// From column 58 these 23 hyphens reach column 80.
const std::string kHyphens(23, '-');

}  // namespace

// Colours are built as offsets from white, 7. On a colour display the title becomes 7 - 5 = 2 and
// the legend 7 + 6 = 13; on a monochrome one off() returns 0 and both stay 7. The index warning is
// left unset on monochrome, so users of it must test for a value first.
Palette make_palette(float display_type) {
  Palette p;
  p.mono = static_cast<int>(display_type) == 13;
  const int o[9] = {0, -5, -4, -3, -1, 6, 3, 4, 5};
  auto off = [&](int i) { return p.mono ? 0 : o[i]; };
  p.title = {7 + off(1), 0};
  p.print_question = {7 + off(2), 0};
  if (!p.mono) p.index_warning = Colour{7 + off(3), 8 + off(4)};
  p.dup_question = {7 + off(4), 0};
  p.legend = {7 + off(5), 0};
  p.press = {7 + off(8), 0};
  p.any = {8 - off(6) - off(7), 7};
  p.upper_case = {23 + off(3), 0};
  p.yellow = p.mono ? Colour{7, 0} : core::colours::kHeading;
  return p;
}

// The session's field names must be loaded before a Run is built, because standard_names copies
// them here; run_entryed therefore calls start_program first. The block line names are 20
// characters long and so end just before the values at column 21.
Run::Run(Session& session) : s(session), pal(make_palette(session.state.display_type)) {
  for (int i = 1; i <= 5; ++i) block_line_names[i] = "Line-#-" + std::to_string(i) + ".......(31).";
  standard_names(*this);
}

// Returns 0 for a number out of range as well as for field 21, and callers take 0 to mean that
// there is nothing to draw.
int Run::field_row(int f) const { return (f >= 1 && f <= kFieldCount) ? kRows[f] : 0; }

long Run::entry_count() const { return static_cast<long>(s.state.entry_count); }

std::string two_columns(long n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2ld", n);
  std::string t = buf;
  // Keeps the last two characters, so 7 gives a blank and 7, while 123 gives 23 and the label
  // keeps its length.
  return t.substr(t.size() - 2);
}

// Refills all names and widths, which also undoes block_names. A field without a fixed screen name
// takes the user's label, cut or padded to the 20 columns before the value.
void standard_names(Run& r) {
  for (int f = 1; f <= kFieldCount; ++f) {
    const core::EntryField& ef = core::entry_field(f);
    const char* name = core::entry_screen_name(f);
    r.names[f] = name ? name : core::fit(r.s.field_names[ef.user], 20);
    r.widths[f] = ef.width;
  }
}

void block_names(Run& r) {
  for (int f = 2; f <= 6; ++f) {
    r.names[f] = r.block_line_names[f - 1];
    r.widths[f] = 31;
  }
}

// Both end columns are included; nothing happens if from_col is greater than to_col.
void blank_columns(Run& r, int row, int from_col, int to_col) {
  for (int c = from_col; c <= to_col; ++c) r.s.screen.put(row, c, platform::Cell{});
}

// Fitting the value to the field's width pads it with blanks, so a shorter value also covers the
// rest of a longer one shown before.
void show_value(Run& r, int f, Colour c) {
  const int row = r.field_row(f);
  if (row == 0) return;
  core::print_at(r.s.screen, row, 21, core::fit(r.cur[f], static_cast<std::size_t>(r.widths[f])),
                 c);
}

// Last and first name share 25 characters, and the labels show the count. With SMITH and no first
// name, the first label shows 5 and the second 25 - 5 = 20; once JOHN is typed the second shows 4.
// Trailing blanks are trimmed first so that they do not count.
void show_name_rows_last_name(Run& r, Colour value_colour) {
  platform::Screen& sc = r.s.screen;
  const std::string last = core::rtrim(r.cur[2]), first = core::rtrim(r.cur[3]);
  core::print_at(sc, 4, 1, "LAST-NAME(" + two_columns(static_cast<long>(last.size())) + ".......");
  core::print_at(sc, 4, 21, core::fit(last, 25), value_colour);
  // Until a first name is typed its name shows the room the last name leaves.
  const long shown =
      first.empty() ? 25 - static_cast<long>(last.size()) : static_cast<long>(first.size());
  core::print_at(sc, 5, 1,
                 "First-Name(" + (shown <= 0 ? std::string(" 0") : two_columns(shown)) + ")......");
  core::print_at(sc, 5, 21, core::fit(first, 25), value_colour);
  core::print_at(sc, 6, 1, "Middle-Initial..(1).");
  core::print_at(sc, 6, 21, core::fit(r.cur[4], 1), value_colour);
}

void show_duplicating_marks(Run& r) {
  platform::Screen& sc = r.s.screen;
  using core::colours::kBright;
  core::print_at(sc, 4, 72, "Option-2", kBright);
  core::print_at(sc, 5, 70, "Duplicating", kBright);
  core::print_at(sc, 6, 68, "Entry-# " + platform::number_text(r.s.state.opt2_entry_number),
                 r.pal.title);
  const std::string& order = r.s.state.opt2_order;
  // Any order other than N, A or C, an empty one included, is shown as physical sequence.
  const char* by = order == "N"   ? "BY NAME"
                   : order == "A" ? "BY ACCNT-NOS."
                   : order == "C" ? "BY CTGRY-CDES"
                                  : "PHYSCL/SEQNTL";
  core::print_at(sc, 7, 68, by, kBright);
}

// Redraws the whole screen from the Run: headings, field names, key legend, duplicating marks,
// then values. The format and block flag must be set beforehand, since they decide which rows
// appear. Without values, only an active date stamp is filled in.
void draw_entry_screen(Run& r, bool with_values) {
  platform::Screen& sc = r.s.screen;
  const Palette& p = r.pal;
  using core::print_at;
  using core::colours::kBright;
  core::set_colour(sc, core::colours::kNormal);
  sc.cls();
  print_at(sc, 1, 1, "Option-1 (DATA-ENTRY)", p.title);
  // The tens stand over the zeros of the ruler below: column 30 is position 10 of a value starting
  // at column 21.
  print_at(sc, 1, 30, "1         2         3", p.yellow);
  print_at(sc, 1, 66, "Date:" + r.s.clock.date_text());
  print_at(sc, 2, 21, "1234567890123456789012345678901", p.yellow);
  print_at(sc, 2, 66, "Time:  " + r.s.clock.time_text());
  print_at(sc, 3, 45, "Data-Set= ", p.yellow);
  // Prints from where the line before left the cursor, so the two calls must stay together; the
  // legend pairs below work the same way.
  core::print_in(sc, r.s.state.data_set_name, kBright);

  for (int f = 1; f <= kFieldCount; ++f) {
    const int row = r.field_row(f);
    if (row == 0) continue;
    if (r.block && ((f >= 7 && f <= 12) || f == 20)) continue;  // not used in block format
    std::string name = r.names[f];
    // The full name takes one 25-character row, so the label is replaced in the local copy alone
    // and the rows of fields 3 and 4 stay empty.
    if (!r.block && f == 2 && r.format() == 'F') name = "FULL-NAME( 25)......";
    if (!r.block && r.format() == 'F' && (f == 3 || f == 4)) continue;
    print_at(sc, row, 1, name);
  }
  // Row 12 belongs to field 10, which block format leaves out, so the mark overwrites no field
  // name.
  if (r.block) print_at(sc, 12, 1, "  BLOCK-FORMAT", kBright);

  // The legend of the control keys.
  print_at(sc, 9, 58, "DATA-ENTRY Control Keys", p.yellow);
  print_at(sc, 10, 58, kHyphens, p.yellow);
  print_at(sc, 11, 58, "(\x18)  -   ", p.legend);
  core::print_in(sc, "PREVIOUS-Field", kBright);
  print_at(sc, 12, 58, "(\x19)or (" + core::enter_symbol() + ")-", p.legend);
  core::print_in(sc, "NEXT-Field", kBright);
  print_at(sc, 13, 58, kHyphens, p.legend);
  print_at(sc, 14, 58, "F1 - Return - Main-Menu", p.legend);
  print_at(sc, 15, 58, "F2 - Rtrn-OPT.2/Duplict", p.yellow);
  print_at(sc, 16, 58, "F3 -", kBright);
  core::print_in(sc, " HELP-`State'-Codes", core::colours::kReverse);
  print_at(sc, 17, 58, kHyphens, p.legend);
  print_at(sc, 18, 58, "F4/F5 -Column/Field-Dup", p.legend);
  print_at(sc, 19, 58, "F6 -", kBright);
  core::print_in(sc, " HELP/Adrsee-Titles", core::colours::kReverse);
  print_at(sc, 20, 58, kHyphens, p.legend);
  print_at(sc, 21, 58, "F8 - Skip NEXT 8 Fields", p.legend);
  print_at(sc, 22, 58, "F9 - Start Entry Again ", p.legend);
  print_at(sc, 23, 58, kHyphens, p.legend);
  print_at(sc, 24, 58, "F10- Accept/ADD Entry", kBright);
  print_at(sc, 24, 43, "COL.");

  if (r.duplicating) show_duplicating_marks(r);

  if (with_values) {
    if (!r.cur[1].empty()) print_at(sc, 3, 21, r.cur[1].substr(0, 1), p.yellow);
    // Both format tests are false in block format, where the loop below draws the lines from field
    // 2 on. Otherwise the name rows are handled here and the loop starts at 5.
    if (r.last_name_format()) {
      show_name_rows_last_name(r, p.yellow);
    } else if (r.full_name_format()) {
      show_value(r, 2, p.yellow);
    }
    for (int f = r.block ? 2 : 5; f <= kFieldCount; ++f) {
      if (f == 21) continue;
      // The same fields are left out as in the name loop above; the two tests must change
      // together, or values would appear without names.
      if (r.block && ((f >= 7 && f <= 12) || f == 20)) continue;
      if (r.cur[f].empty()) continue;
      // Field 16 is the date: it is bright while it still equals the automatic stamp and yellow
      // once it differs.
      show_value(r, f, (f == 16 && r.date_on && r.cur[f] == r.date_value) ? kBright : p.yellow);
    }
  } else if (r.date_on) {
    // Row 18 is the row of field 16, so the stamp appears in its place on an otherwise empty form.
    print_at(sc, 18, 21, r.date_value, kBright);
  }
  core::set_colour(sc, core::colours::kNormal);
}

}  // namespace quillary::entryed

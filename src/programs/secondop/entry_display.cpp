// The entry display: every field with its number and name, the entry's number, its place
// in the chosen order and its status, and the keys of the screen.
#include <cstdio>

#include "platform/basic_text.h"
#include "programs/secondop/browse.h"

namespace quillary::secondop {

namespace {

using core::print_at;
namespace colours = core::colours;

// Twenty-three hyphens starting in column 58 end exactly in column 80.
const std::string kHyphens(23, '-');

// The row counter runs from 4 to 19, one step for each line, so a line added here moves the lines
// below it down.
void legend_browsing(Browse& b) {
  platform::Screen& sc = b.s.screen;
  int row = 4;
  print_at(sc, row++, kLegendCol, "OPTION-2 Control Keys", colours::kHeading);
  print_at(sc, row++, kLegendCol, kHyphens, colours::kHeading);
  print_at(sc, row++, kLegendCol, "Pg-Dn/Pg-Up- Next/Prev.");
  print_at(sc, row++, kLegendCol, "Home/End - First/Last");
  print_at(sc, row++, kLegendCol, "G - Go to an Entry-#");
  print_at(sc, row++, kLegendCol, "N - Find a NAME");
  print_at(sc, row++, kLegendCol, kHyphens);
  print_at(sc, row++, kLegendCol, "C - CHANGE this Entry", colours::kBright);
  print_at(sc, row++, kLegendCol, "D - DELETE (mark `D')");
  print_at(sc, row++, kLegendCol, "U - UNDELETE (mark `A')");
  print_at(sc, row++, kLegendCol, "P - PURGE (free it)");
  print_at(sc, row++, kLegendCol, kHyphens);
  // Both branches take exactly one row (16), so the lines below stay in place whichever way Option
  // 2 was reached.
  if (!b.from_option_1) {
    print_at(sc, row++, kLegendCol, "F2 - DUPLICATE (Opt.1)", colours::kHeading);
  } else {
    print_at(sc, row++, kLegendCol, "F10- Back to OPTION-1", colours::kBright);
  }
  print_at(sc, row++, kLegendCol, "F1 - Return - Main-Menu");
  print_at(sc, row++, kLegendCol, kHyphens);
  print_at(sc, row++, kLegendCol, "R - REVIEW Duplicates", colours::kHeading);
}

void legend_changing(Browse& b) {
  platform::Screen& sc = b.s.screen;
  int row = 4;
  print_at(sc, row++, kLegendCol, "CHANGE Control Keys", colours::kHeading);
  print_at(sc, row++, kLegendCol, kHyphens, colours::kHeading);
  // \x18 and \x19 are the up and down arrows of the PC character set. A hex escape takes in every
  // hex digit that follows it, so the closing parenthesis is what ends it here; a digit or a
  // letter from A to F in that place would change the character.
  print_at(sc, row++, kLegendCol, "(\x18)  -   ");
  core::print_in(sc, "PREVIOUS-Field", colours::kBright);
  print_at(sc, row++, kLegendCol, "(\x19)or (" + core::enter_symbol() + ")-");
  core::print_in(sc, "NEXT-Field", colours::kBright);
  print_at(sc, row++, kLegendCol, kHyphens);
  print_at(sc, row++, kLegendCol, "F3 -");
  core::print_in(sc, " HELP-`State'-Codes", colours::kReverse);
  print_at(sc, row++, kLegendCol, "F6 -");
  core::print_in(sc, " HELP/Adrsee-Titles", colours::kReverse);
  print_at(sc, row++, kLegendCol, kHyphens);
  print_at(sc, row++, kLegendCol, "F9 - CANCEL the Changes");
  print_at(sc, row++, kLegendCol, "F10- SAVE the Changes", colours::kBright);
  print_at(sc, row++, kLegendCol, "F1 - Return - Main-Menu");
}

}  // namespace

std::string status_text(char active_code) {
  switch (active_code) {
    case 'A':
      return "ACTIVE";
    case 'D':
      return "MARKED DELETED";
    case ' ':
      return "FREE RECORD";
    // An unknown code is shown as it stands, so X gives "CODE `X'" instead of passing for one of
    // the three known states.
    default:
      return std::string("CODE `") + active_code + "'";
  }
}

// Redraws the whole screen from `values`, while the entry number and its place come from `b`, so
// the values must belong to the current entry. The screen is cleared first: a message on row 25
// has to be written after this call, as save and check_names do.
void draw_entry(Browse& b, const EntryValues& values, bool changing) {
  platform::Screen& sc = b.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  const long n = b.current();
  print_at(sc, 1, 1, "Option-2 (CHANGE/DELETE Entries)", colours::kLightGreen);
  print_at(sc, 1, 45, "Data-Set= ", colours::kHeading);
  core::print_in(sc, b.s.state.data_set_name, colours::kBright);
  print_at(sc, 2, 1, "Entry-#");
  core::print_in(sc, platform::number_item(static_cast<double>(n)), colours::kBright);
  sc.print("  ");
  // pos counts from 0, so the first of 120 entries shows as "1 OF 120".
  sc.print(platform::number_text(static_cast<double>(b.pos + 1)) + " OF " +
           platform::number_text(static_cast<double>(b.order.size())) + "  ");
  core::print_in(sc, order_caption(b.order_code), colours::kHeading);
  // An empty value counts as a blank code and shows as FREE RECORD, which also avoids reading the
  // first character of an empty string.
  const char code = values.v[kActiveField].empty() ? ' ' : values.v[kActiveField][0];
  print_at(sc, 2, kLegendCol, " " + status_text(code) + " ",
           code == 'A' ? colours::kBright : colours::kReverse);

  for (int f = 1; f <= kFields; ++f) {
    const int row = field_row(f);
    char number[4];
    std::snprintf(number, sizeof number, "%2d", f);
    const bool used = field_used(values.layout, f) || values.layout == Layout::kFree;
    // The number is printed before the tests that skip a field, so an unused field keeps its
    // number, in the normal colour. In a block entry these are fields 7 to 12 and 20.
    print_at(sc, row, kNumberCol, number, used ? colours::kHeading : colours::kNormal);
    // A free record shows the values of fields 1 and 21 only; whatever else its bytes still hold
    // is not displayed.
    if (values.layout == Layout::kFree && f != kActiveField && f != 1) continue;
    if (!used) continue;
    print_at(sc, row, kNameCol, field_label(values.layout, f, values, b.s.field_names));
    const std::size_t w = static_cast<std::size_t>(field_width(values.layout, f));
    std::string value = values.v[f];
    // A block entry's title code is its block-format marker, not a character to show.
    print_at(sc, row, kValueCol, core::fit(value, w), colours::kHeading);
  }
  // Row 11 belongs to field 9, which a block entry does not use, so the caption overwrites no
  // field name.
  if (values.layout == Layout::kBlock)
    print_at(sc, field_row(9), kNameCol, "  BLOCK-FORMAT", colours::kBright);
  if (values.layout == Layout::kFree)
    print_at(sc, field_row(5), kNameCol, "FREE RECORD: data entry re-uses it for a new entry.");
  if (changing)
    legend_changing(b);
  else
    legend_browsing(b);
  core::set_colour(sc, colours::kNormal);
}

// The answer starts right after the prompt: a prompt of 10 characters puts it in column 11. A
// prompt that needs a gap must therefore end in a blank, and it must be short enough to leave room
// for max_length characters on the row.
std::string ask_on_row_25(Browse& b, const std::string& prompt, std::size_t max_length) {
  core::clear_message_line(b.s);
  print_at(b.s.screen, 25, 1, prompt, colours::kBright);
  const int col = static_cast<int>(prompt.size()) + 1;
  std::string typed = core::read_typed_line(b.s, 25, col, max_length, platform::make_attr(0, 7));
  core::clear_message_line(b.s);
  return typed;
}

bool confirm(Browse& b, const std::string& question) {
  core::message_line(b.s, question + " (`Y'/`N')", 1, colours::kBright);
  platform::Screen& sc = b.s.screen;
  // The added " (`Y'/`N')" is 10 characters long, and the other 3 set the cursor apart from it: a
  // question of 56 characters gives column 69. From 66 characters on, the cursor stays in column
  // 79.
  const int col = static_cast<int>(question.size()) + 13;
  for (;;) {
    sc.locate(25, col > 79 ? 79 : col);
    sc.show_cursor(true);
    const platform::Key k = b.s.keyboard.wait_key();
    // An extended key counts as 0, because its code could happen to equal the letter Y or N. Such
    // a key is refused with the tone, and the loop waits for another.
    const std::uint8_t c = k.extended() ? 0 : core::upper_letter(k.code);
    if (c == 'Y' || c == 'N') {
      core::clear_message_line(b.s);
      return c == 'Y';
    }
    core::tone_key_refused(b.s);
  }
}

}  // namespace quillary::secondop

/*
 * Turns one typed line of field numbers into the sort keys of the chain state. ask_standard_fields
 * shows the list of fields and loops: parse_field_list splits the line, field_list_refusal judges
 * it, and a refused line is asked for again. Once a line is taken, ask_direction gets one
 * direction for all the keys, and the nonzero numbers are packed to the front of sort_field.
 * Parsing and checking touch neither the screen nor the session, so they can be called without
 * either.
 */
#include "programs/keyorder/sort_fields.h"

#include <cmath>

#include "core/screen_conventions.h"

namespace quillary::keyorder {

namespace {

namespace colours = core::colours;

// Cuts the fraction off toward zero: 13.9 gives 13, and -0.5 gives 0, which then counts as a blank
// field and not as a negative one.
int whole_value(std::string_view text) {
  const double v = core::basic_val(text);
  // Field numbers are whole numbers; far-out values are kept far out so the checks refuse
  // them.
  if (v > 1e6) return 1000000;
  if (v < -1e6) return -1000000;
  // The limits above also keep this cast defined, since converting a double outside the range of
  // int is undefined behaviour.
  return static_cast<int>(std::trunc(v));
}

// The list of fields that may be chosen, two columns; the user fields show their labels.
void show_field_list(core::Session& s) {
  platform::Screen& screen = s.screen;
  const core::FieldNames& names = s.field_names;
  // Slot 0 is a filler, so that left[i] is field i.
  const std::string left[13] = {"",
                                "Name/Key format (L/F)",
                                "Last name (variable, up to 25)",
                                "First name (variable)",
                                "Middle initial",
                                "2nd line of entry (31)",
                                "3rd line of entry (31)",
                                "Street address (31)",
                                "City (16)",
                                "State (2)",
                                "ZIP code (9)",
                                "Phone area code (3)",
                                "Phone number (7)"};
  // This column starts at slot 0, so field n stands in right[n - 13]: names[1] is field 13, the
  // date is 16, names[7] is 22 and the full name is 23. Moving a line changes the number the user
  // sees for that field.
  const std::string right[12] = {names[1],
                                 names[2],
                                 names[3],
                                 "Date (6) (YMD/MDY/DMY)",
                                 names[4],
                                 names[5],
                                 names[6],
                                 "Addressee-title code",
                                 "Active/delete code (A/D)",
                                 names[7],
                                 "Full name (25)",
                                 ""};
  core::print_at(screen, 1, 1,
                 "THE FOLLOWING FIELDS MAY BE CHOSEN FOR SORTING:", colours::kHeading);
  // Pads to two figures so that the descriptions line up: 7 becomes " 7  " and 13 becomes "13  ".
  auto number = [](int n) { return (n < 10 ? " " : "") + std::to_string(n) + "  "; };
  // Line i stands on row 2 + i and holds field i on the left and field 12 + i on the right. The
  // right column stops at i = 11, which is field 23, the highest number field_list_refusal lets
  // through.
  for (int i = 1; i <= 12; ++i) {
    core::print_at(screen, 2 + i, 2, number(i), colours::kBright);
    screen.print(left[i]);
    if (i <= 11) {
      core::print_at(screen, 2 + i, 42, number(12 + i), colours::kBright);
      screen.print(right[i - 1]);
    }
  }
  screen.locate(16, 1);
  core::print_in(screen, " Note:", colours::kBright);
  screen.print(" Numbers in ");
  core::print_in(screen, "( )", colours::kBright);
  screen.print(" are");
  core::print_in(screen, "Field-Lengths", colours::kHeading);
  core::print_at(screen, 18, 1,
                 "Enter 5 field-`nos.' in order of sorting-importance, each separated by a comma.",
                 colours::kHeading);
  core::print_at(screen, 19, 1,
                 "Enter a BLANK or ZERO for FIELDS NOT USED in the sort. The first field entered",
                 colours::kHeading);
  core::print_at(screen, 20, 1, "will be the highest-sort-order, etc.", colours::kHeading);
  core::print_in(screen, "(EXAMPLE:", colours::kHeading);
  core::print_in(screen, " 13,10,2,0,0 ", colours::kReverse);
  core::print_in(screen, ") ", colours::kHeading);
  core::print_in(screen, core::enter_symbol(), colours::kBright);
}

// The list and its instructions end on row 20, so these two rows can be blanked without spoiling
// them.
constexpr int kInputRow = 22;
constexpr int kErrorRow = 24;

// Blanks a whole row without moving the cursor past it (a full row printed on row 24
// would scroll the screen).
void blank_row(platform::Screen& screen, int row) {
  for (int c = 1; c <= platform::Screen::kCols; ++c) screen.put(row, c, platform::Cell{});
}

// Asked once the field list is accepted. It takes the place of the heading on row 1, so the
// numbered fields stay in view, and row 2 is free for the refusal because the list starts on row
// 3.
char ask_direction(core::Session& s) {
  platform::Screen& screen = s.screen;
  blank_row(screen, 1);
  screen.locate(1, 1);
  screen.print("PRESS THE SORT-ORDER-KEY:   ");
  core::print_in(screen, " ASCENDING ", colours::kReverse);
  screen.print("-(`A')");
  screen.print(" OR ");
  core::print_in(screen, " DESCENDING ", colours::kReverse);
  screen.print("-(`D')?");
  core::OneKeyQuestion q;
  q.answer_row = 1;
  q.answer_col = 74;
  q.allowed = "AD";
  q.error_row = 2;
  q.error_text = "";
  q.before_error = [&screen] {
    screen.locate(2, 1);
    core::print_in(screen, "ERROR. PLEASE ENTER ONLY AN ", colours::kBright);
    core::print_in(screen, " `A' ", colours::kReverse);
    core::print_in(screen, "-(ASCENDING) OR A ", colours::kBright);
    core::print_in(screen, " `D' ", colours::kReverse);
    core::print_in(screen, "-(DESCENDING). RE-ENTER.", colours::kBright);
  };
  return static_cast<char>(core::ask_one_key(s, q));
}

}  // namespace

// Takes one number off the front of the line per turn. "13,10,2" gives 13 and 10 at their commas,
// then 2 from the rest, with fields 4 and 5 left at 0; ",5" gives 0 and then 5.
FieldList parse_field_list(std::string_view line) {
  FieldList fields{};
  std::string_view rest = line;
  for (int k = 1; k <= 5; ++k) {
    if (!rest.empty() && rest.front() == ',') {
      rest.remove_prefix(1);
      continue;
    }
    const std::size_t comma = rest.find(',');
    // No comma is left, so the rest is the last number; fields not reached keep the 0 they were
    // created with.
    if (comma == std::string_view::npos) {
      fields[static_cast<std::size_t>(k)] = whole_value(rest);
      break;
    }
    fields[static_cast<std::size_t>(k)] = whole_value(rest.substr(0, comma));
    rest.remove_prefix(comma + 1);
  }
  return fields;
}

// A list can be both negative and too high, as "-1,30" is, and is then reported as negative; an
// all-zero list can be neither. Zeros among other numbers pass, and a number given twice is not
// refused.
std::string field_list_refusal(const FieldList& f) {
  bool negative = false, all_zero = true, too_high = false;
  for (int k = 1; k <= 5; ++k) {
    const int v = f[static_cast<std::size_t>(k)];
    negative = negative || v < 0;
    all_zero = all_zero && v == 0;
    too_high = too_high || v > 23;
  }
  if (negative) return " * AT LEAST ONE OF THE SORT-FIELDS WAS NEGATIVE. RE-ENTER.";
  if (all_zero) return " * ALL THE SORT-FIELD-NUMBERS WERE ZERO. RE-ENTER.";
  if (too_high) return " * AT LEAST ONE OF THE SORT-FIELDS WAS GREATER THAN 23. RE-ENTER.";
  return "";
}

bool ask_standard_fields(core::Session& s) {
  platform::Screen& screen = s.screen;
  core::ChainState& st = s.state;
  // Cleared before the line is asked for, so that leaving with an empty line keeps no field of an
  // earlier order.
  for (int i = 1; i <= 5; ++i) st.sort_field[i] = 0;
  core::set_colour(screen, colours::kNormal);
  screen.cls();
  show_field_list(s);

  FieldList fields{};
  for (;;) {
    blank_row(screen, kInputRow);
    const std::string line = core::read_typed_line(s, kInputRow, 1, 79, platform::make_attr(15, 0));
    if (line.empty()) return false;
    fields = parse_field_list(line);
    const std::string refusal = field_list_refusal(fields);
    // Blanked before the verdict is acted on, so an accepted line also takes away the refusal of
    // the line before it.
    blank_row(screen, kErrorRow);
    if (refusal.empty()) break;
    core::print_at(screen, kErrorRow, 1, refusal, colours::kReverse);
    for (int i = 0; i < 3; ++i) s.speaker.beep();
  }

  const char direction = ask_direction(s);
  // One direction serves all the keys here, whereas each user range carries its own order.
  st.sort_direction = std::string(1, direction);
  int count = 0;
  // Closes the gaps while keeping the order of importance: 13,0,2,0,0 is stored as sort_field[1] =
  // 13 and sort_field[2] = 2 with a count of 2. The slots after that still hold the 0 they were
  // given at the start.
  for (int k = 1; k <= 5; ++k) {
    const int v = fields[static_cast<std::size_t>(k)];
    if (v != 0) st.sort_field[++count] = static_cast<float>(v);
  }
  st.sort_key_count = static_cast<float>(count);
  return true;
}

}  // namespace quillary::keyorder

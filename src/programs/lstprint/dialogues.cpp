// The dialogues of screen 2: the restart help, the suppressed-fields screen and the
// page-control field screen.
#include <algorithm>
#include <vector>

#include "core/field_definitions.h"
#include "programs/lstprint/listing.h"

namespace quillary::lstprint {

namespace colours = core::colours;

namespace {

void clear_row(platform::Screen& sc, int row) { core::print_at(sc, row, 1, std::string(80, ' ')); }

// A typed whole number: digits, blanks around them allowed; an empty answer is 0.
std::optional<long> typed_number(std::string_view text) {
  // For text of blanks only the search gives npos, and min brings it back to the length, because
  // substr throws for a start beyond the end. The result is then empty and counts as 0.
  const std::string t =
      core::rtrim(text.substr(std::min(text.find_first_not_of(' '), text.size())));
  if (t.empty()) return 0L;
  // Signs, points and blanks between digits are refused. Nine digits at most keep the value, up to
  // 999999999, within a long even where that has 32 bits, so stol cannot overflow.
  if (t.size() > 9 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stol(t);
}

// Reads a number at row, col until the answer is one.
long read_number(core::Session& s, int row, int col, std::size_t max_length,
                 const std::function<void(platform::Key)>& on_extended = {}) {
  // Goes on until typed_number accepts the answer, wiping the field before each try and beeping
  // after a refusal. Only the form is checked here; the range is left to the callers, who also
  // have to expect 0 from Enter alone.
  for (;;) {
    // The blanks stop at column 80 however long the answer may be: at column 76 there is room for
    // five, and a length of 4 is wiped in full.
    core::print_at(s.screen, row, col,
                   std::string(std::min<std::size_t>(max_length, 81 - col), ' '));
    const std::string typed =
        on_extended ? core::read_typed_line(s, row, col, max_length, platform::make_attr(15, 0),
                                            on_extended)
                    : core::read_typed_line(s, row, col, max_length, platform::make_attr(15, 0));
    if (const std::optional<long> n = typed_number(typed)) return *n;
    s.speaker.beep();
  }
}

// Draws the Enter symbol with two reversed blanks on each side and sets the colour back to normal
// for what is printed next.
void glyph_box(platform::Screen& sc, int row, int col) {
  sc.locate(row, col);
  core::set_colour(sc, colours::kReverse);
  sc.print("  ");
  core::print_enter_symbol(sc);
  sc.print("  ");
  core::set_colour(sc, colours::kNormal);
}

}  // namespace

// ---- Restart help -----------------------------------------------------------------------

void restart_help(Listing& l) {
  platform::Screen& sc = l.s.screen;
  core::ChainState& st = l.st;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_in(sc, "ENTER THE NUMBER OF THE ENTRY ", colours::kLightGreen);
  core::print_in(sc, "(THE POINT)", colours::kLightRed);
  core::print_in(sc, " WHERE THE PROCESSING IS TO BEGIN.", colours::kLightGreen);
  sc.newline();
  sc.newline();
  const std::string count = std::to_string(l.entry_count);
  for (;;) {
    sc.locate(3, 1);
    core::print_in(sc, "(THERE ARE ", colours::kNormal);
    core::print_in(sc, count, colours::kBright);
    core::print_in(sc, " ENTRIES.    ENTERING A `ZERO' MEANS START AT THE BEGINNING.)",
                   colours::kNormal);
    glyph_box(sc, 5, 51);
    // Seven digits at most, so the number stays exact when it is stored as a float below.
    const long n = read_number(l.s, 5, 66, 7);
    // Enter alone also arrives here as 0. The entry is set to 1 with the restart switched off, so
    // processing begins with the first entry.
    if (n == 0) {
      st.restart_wanted = "N";
      st.restart_entry = 1;
      return;
    }
    // With no entries at all this can't be met, and 0 is the one answer that ends the dialogue.
    if (n >= 1 && n <= l.entry_count) {
      st.restart_wanted = "Y";
      st.restart_entry = static_cast<float>(n);
      return;
    }
    sc.locate(6, 1);
    sc.newline();
    sc.newline();
    // The two new lines lead from row 6 to row 8, where the message stays while the question is
    // asked again.
    sc.tab(16);
    core::print_in(sc, "ENTRY-NUMBER NOT BETWEEN `0' AND `" + count + "'. RE-ENTER.",
                   colours::kBright);
  }
}

// ---- Suppressed fields ------------------------------------------------------------------

namespace {

// The upper limit for a typed number. It must agree with the tables in internal_numbers, which are
// indexed without a check of their own, and with the rows shown by field_list.
int highest_number(Format f) {
  switch (f) {
    case Format::kOne:
      return 5;
    case Format::kTwo:
      return 9;
    case Format::kPhone:
      return 2;
    default:
      return field::kCount;
  }
}

// The internal field numbers a number typed on the suppressed-fields screen stands for.
std::vector<int> internal_numbers(Format f, int n) {
  // The number must already lie between 1 and highest_number; slot 0 of each table is only a
  // filler. One choice can stand for several fields: the full name is 23, 2, 3 and 4 together. In
  // format 2, typing 9 gives field 16, while the standard and card formats use the typed number as
  // it is.
  switch (f) {
    case Format::kOne: {
      static const std::vector<int> kOne[] = {{}, {23, 2, 3, 4}, {22}, {11}, {12}, {13}};
      return kOne[n];
    }
    case Format::kTwo: {
      static const std::vector<int> kTwo[] = {{},   {23, 2, 3, 4}, {7},  {8},  {9},
                                              {10}, {11},          {12}, {13}, {16}};
      return kTwo[n];
    }
    case Format::kPhone:
      return {n == 1 ? 11 : 12};
    default:
      return {n};
  }
}

std::string two(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? " " + s : s;
}

void field_list(Listing& l) {
  platform::Screen& sc = l.s.screen;
  const core::FieldNames& names = l.s.field_names;
  auto user = [&](int i) { return core::fit(names[static_cast<std::size_t>(i)], 20); };
  // These two formats show the internal numbers themselves: 1 to 10 on the left and 11 to 20 in
  // the middle, both on rows 11 to 20, then 21 to 23 on the right.
  if (l.format == Format::kStandard || l.format == Format::kCards) {
    for (int col : {1, 30, 60}) core::print_at(sc, 9, col, "FLD-#  FLD-NAME");
    core::print_at(sc, 10, 1,
                   "-----  --------------"
                   "---     "
                   "-----  --------------"
                   "------   "
                   "-----  --------------");
    for (int i = 1; i <= 10; ++i) {
      core::print_at(sc, 10 + i, 1, " " + two(i) + "    " + label(l, i));
      core::print_at(sc, 10 + i, 31, two(i + 10) + "    " + label(l, i + 10));
    }
    core::print_at(sc, 11, 61, "21    " + label(l, 21));
    core::print_at(sc, 12, 61, "22    " + first_n(user(7), 14));
    core::print_at(sc, 13, 61, "23    FULL-NAME/25", colours::kBright);
    core::print_at(sc, 14, 61, "(`F'-FORMAT ENTRIES,", colours::kBright);
    core::print_at(sc, 15, 76, "ONLY)", colours::kBright);
    return;
  }
  // The other formats count their own fields from 1. The order of these rows must match the tables
  // in internal_numbers, or a typed number would suppress a field other than the one shown beside
  // it.
  std::vector<std::string> rows{"FLD-#  FLD-NAME", "-----  " + std::string(23, '-')};
  if (l.format == Format::kOne) {
    rows.insert(rows.end(), {"  1    FULL-NAME (All Formats)", "  2    " + user(7),
                             "  3    AREA-CODE", "  4    PHONE-NO.", "  5    " + user(1)});
  } else if (l.format == Format::kTwo) {
    rows.insert(rows.end(), {"  1    FULL-NAME (All Formats)", "  2    STRT-ADDRESS", "  3    CITY",
                             "  4    STATE", "  5    ZIP-CODE", "  6    AREA-CODE",
                             "  7    PHONE-NO.", "  8    " + user(1), "  9    DATE"});
  } else {
    rows.insert(rows.end(), {"  1    AREA-CODE", "  2    PHONE-NO."});
  }
  for (std::size_t i = 0; i < rows.size(); ++i)
    core::print_at(sc, 9 + static_cast<int>(i), 1, rows[i]);
}

std::string format_caption(const Listing& l) {
  // Any card size other than `2' gets the caption of size 1, the same default that card_setup
  // takes.
  switch (l.format) {
    case Format::kCards:
      return l.st.card_size == "2" ? "`ROLODEX'-Size-#2 / (2-1/8\" x 4\")"
                                   : "`ROLODEX'-Size-#1 / (3\" x 5\")";
    case Format::kStandard:
      return "`STANDARD'";
    case Format::kOne:
      return "`1'";
    case Format::kTwo:
      return "`2'";
    default:
      return "`3'";
  }
}

// The list in the chain state: the numbers in the order given, and their count.
void store_list(Listing& l, const std::vector<int>& list) {
  // Slots are counted from 1, and those past the end of the list are set to 0, so nothing of a
  // longer earlier list is left. The list 23, 2 gives slot 1 = 23, slot 2 = 2, zeros after that
  // and a count of 2.
  for (int i = 1; i <= kMaxSuppressed; ++i)
    l.st.suppressed_fields[i] = i <= static_cast<int>(list.size())
                                    ? static_cast<float>(list[static_cast<std::size_t>(i - 1)])
                                    : 0;
  l.st.work_count = static_cast<float>(list.size());
}

}  // namespace

// Starts a new selection and takes one number at a time. Each accepted number goes into the flags,
// the list and the chain state in the same pass, so the three agree whenever the user ends with
// `A' or `E'.
void suppressed_fields_screen(Listing& l) {
  platform::Screen& sc = l.s.screen;
  const int highest = highest_number(l.format);
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_in(sc,
                 "ENTER THE NUMBER (1-" + std::to_string(highest) +
                     ") FOR THE FIELD(S) TO BE SUPPRESSED, ONE NUMBER AT A TIME,",
                 colours::kLightGreen);
  sc.locate(3, 1);
  core::set_colour(sc, colours::kLightGreen);
  sc.print("FOLLOWED BY THE `ENTER'-KEY (");
  core::print_enter_symbol(sc);
  sc.print(").      ");
  core::print_in(sc, " ENTER AN `A' TO SUPPRESS ALL FIELDS. ", colours::kReverse);
  core::print_at(sc, 5, 1, " ENTER AN `E' TO END SELECTIONS.", colours::kReverse);
  core::print_at(sc, 8, 1, std::string(80, '\xCD'));
  field_list(l);
  core::print_at(sc, 23, 1, "Output-Format = " + format_caption(l), colours::kBright);

  std::vector<int> list;
  // The earlier selection is dropped on entry, before the first answer, so ending at once with `E'
  // leaves nothing suppressed.
  l.suppressed.fill(false);
  l.all_suppressed = false;
  store_list(l, list);
  for (;;) {
    core::print_at(sc, 5, 67, std::string(9, ' '));
    const std::string typed = core::read_typed_line(l.s, 5, 68, 12, platform::make_attr(15, 0));
    const char first = typed.empty() ? ' ' : typed[0];
    // Only the first character counts. `A' sets its own flag and leaves the single fields chosen
    // so far as they are.
    if (first == 'A' || first == 'a') {
      l.all_suppressed = true;
      return;
    }
    if (first == 'E' || first == 'e') {
      // Ending without a choice also withdraws the wish to suppress fields.
      if (list.empty()) l.st.suppress_wanted = "N";
      return;
    }
    const double v = core::basic_val(typed);
    const int n = static_cast<int>(v);
    clear_row(sc, 7);
    // Comparing the whole part with the value refuses fractions: 2.5 gives n = 2, which differs.
    // The error stays on row 7 until the next number is typed.
    if (v < 1 || v > highest || n != v) {
      core::print_at(sc, 7, 1,
                     "ERROR. FIELD-NO. NOT BETWEEN `1' AND `" + std::to_string(highest) +
                         "', NOR `A' NOR `E'. PLEASE TRY AGAIN.",
                     colours::kBright);
      continue;
    }
    const std::vector<int> internal = internal_numbers(l.format, n);
    std::vector<int> fresh;
    // Fields already chosen are left out, so typing a number twice adds nothing to the list and
    // cannot fill it up.
    for (int f : internal)
      if (!l.suppressed[static_cast<std::size_t>(f)]) fresh.push_back(f);
    // The limit is tested for the whole group before any of it is added, so the four fields of the
    // full name are taken together or not at all.
    if (list.size() + fresh.size() > static_cast<std::size_t>(kMaxSuppressed)) {
      core::print_at(sc, 7, 1,
                     "ERROR. NO MORE THAN `30' FIELDS CAN BE SUPPRESSED. ENTER AN `E' TO END.",
                     colours::kBright);
      continue;
    }
    for (int f : fresh) {
      l.suppressed[static_cast<std::size_t>(f)] = true;
      list.push_back(f);
    }
    // Only the first internal number is passed on, which for the full name is 23.
    blank_label(l, internal.front());
    store_list(l, list);
    core::print_at(sc, 5, 68, std::string(12, ' '));
  }
}

// ---- Page-control field -----------------------------------------------------------------

namespace {

// A field of one column, from equal to to, is valid. The zeros stored when page control is
// switched off are not, so no old definition is offered then.
bool valid_field(float from, float to) { return from >= 1 && from <= to && to <= 253; }

// "`PAGE-BREAK CONTROL-FIELD' DEFINED AS ..." : true to keep the field as it is.
bool keep_defined_field(Listing& l, long from, long to) {
  platform::Screen& sc = l.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_in(sc, "`PAGE-BREAK CONTROL-FIELD' DEFINED AS COLUMNS ", colours::kNormal);
  core::print_in(sc, "`" + std::to_string(from) + "'", colours::kReverse);
  core::print_in(sc, " TO ", colours::kNormal);
  core::print_in(sc, "`" + std::to_string(to) + "'", colours::kReverse);
  core::print_in(sc, ".", colours::kNormal);
  sc.newline();
  sc.newline();
  sc.newline();
  core::print_in(sc, "PRESS `ENTER'-KEY (", colours::kBright);
  core::set_colour(sc, colours::kReverse);
  sc.print(" ");
  core::print_enter_symbol(sc);
  sc.print(" ");
  core::print_in(sc, ") TO RETAIN THIS FIELD-DEFINITION, AS IS.", colours::kBright);
  sc.newline();
  core::print_in(sc, std::string(80, '-'), colours::kNormal);
  sc.newline();
  sc.newline();
  core::print_in(sc, "PRESS ", colours::kNormal);
  core::print_in(sc, "ANY OTHER KEY", colours::kUrgent);
  core::print_in(sc, " TO RE-DEFINE THIS `PAGE-BREAK CONTROL-FIELD'.", colours::kNormal);
  const platform::Key k = l.s.keyboard.wait_key();
  // Just the plain Enter key keeps the field; every other key, extended ones included, leads to
  // the new definition.
  return !k.extended() && k.code == 13;
}

// Clears the whole screen, so it is called again after the help screen has been shown, and the
// questions are then written into it anew.
void define_frame(Listing& l) {
  platform::Screen& sc = l.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_at(sc, 19, 1, std::string(80, '-'));
  core::print_at(sc, 20, 1,
                 "(`F6'/`ENTER') displays a HELP-Screen allowing review of the MASTER-DATA-FILE's",
                 colours::kBright);
  core::print_at(sc, 21, 39, "Fields and the `TO/FROM'-Field-Positions.", colours::kBright);
  sc.locate(1, 1);
  core::print_in(sc, "ENTER a ZERO(`0') for either ", colours::kBright);
  core::print_in(sc, "`FROM'-OR-`TO'", colours::kReverse);
  core::print_in(sc, " Column-Numbers ", colours::kBrown);
  core::print_in(sc, "to Return to RUN-", colours::kBright);
  sc.newline();
  sc.newline();
  core::print_in(sc, "PARAMETERS-SCREEN-#2.  Otherwise,", colours::kBright);
  sc.newline();
  core::print_in(sc, std::string(80, '-'), colours::kNormal);
}

// The Enter symbol is printed right after the tail, so the blanks that end the tail decide its
// column.
void ask_line(platform::Screen& sc, int row, std::string_view what, std::string_view tail) {
  sc.locate(row, 1);
  core::print_in(sc, "ENTER", colours::kBright);
  core::print_in(sc, what, colours::kNormal);
  core::print_in(sc, "`PAGE-BREAK-CONTROL-FIELD'", colours::kBright);
  core::print_in(sc, tail, colours::kNormal);
  core::print_enter_symbol(sc);
}

}  // namespace

// Works on local copies of the two columns and stores them at the very end, so the old definition
// stays in the chain state until a new one is complete or a zero switches it off. Keeping the
// defined field returns at once and changes nothing.
void page_control_screen(Listing& l) {
  core::ChainState& st = l.st;
  platform::Screen& sc = l.s.screen;
  long from = static_cast<long>(st.sort_from[0]);
  long to = static_cast<long>(st.sort_to[0]);
  if (valid_field(st.sort_from[0], st.sort_to[0]) && keep_defined_field(l, from, to)) return;
  // Storing zeros as well makes valid_field fail the next time, so the screen then goes straight
  // to the definition.
  auto off = [&] {
    st.line_effects[0] = "N";
    st.sort_from[0] = 0;
    st.sort_to[0] = 0;
  };
  // F6 takes effect when the answer is ended with Enter: the field definitions, then this
  // screen again from its frame, with the values kept.
  bool help = false;
  const auto note_f6 = [&help](platform::Key k) {
    if (k.scan == platform::scan::kF6) help = true;
  };
  // Lowers the flag before showing the help, so one F6 opens it once. True tells the caller that
  // its screen is gone and has to be drawn again.
  auto show_help = [&] {
    if (!help) return false;
    help = false;
    core::field_positions_screen(l.s);
    return true;
  };
  // Each pass draws the frame and asks for both columns; it is repeated only when help was shown
  // during one of the two questions.
  for (bool done = false; !done;) {
    define_frame(l);
    // FROM.
    bool again = false;
    for (;;) {
      // The current value is displayed as the default, which Enter alone accepts below.
      if (from != 0) core::print_at(sc, 7, 75, std::to_string(from) + "  ", colours::kBright);
      ask_line(sc, 6, " `FROM'(Beginning)-Column of ", " (1-253)     ");
      const std::string typed =
          core::read_typed_line(l.s, 7, 76, 4, platform::make_attr(15, 0), note_f6);
      // A blank answer keeps the value, so with 0 still in it Enter alone switches page control
      // off. The value is taken over before the help test, so a number typed before F6 is still
      // there when the screen returns.
      if (core::rtrim(typed).find_first_not_of(' ') != std::string::npos)
        from = static_cast<long>(core::basic_val(typed));
      // Tested before the zero, because F6 with nothing typed would otherwise be taken as the wish
      // to leave.
      if (show_help()) {
        again = true;
        break;
      }
      core::print_at(sc, 7, 75, std::string(6, ' '));
      core::print_at(sc, 7, 75, std::to_string(from), colours::kBright);
      if (from == 0) {
        off();
        return;
      }
      if (from < 1 || from > 253) {
        core::print_at(sc, 14, 1,
                       "ERROR. `FROM'-COLUMN-NO. NOT BETWEEN `1' AND `253'. PLEASE TRY AGAIN.",
                       colours::kBright);
        continue;
      }
      clear_row(sc, 9);
      to = 0;
      clear_row(sc, 14);
      break;
    }
    if (again) continue;
    // TO.
    for (;;) {
      ask_line(sc, 11, " `TO'(Ending)-Column of the ", " (1-253)      ");
      // Unlike the first question, this one has no default: Enter alone reads as 0 and switches
      // page control off.
      to = read_number(l.s, 12, 76, 4, note_f6);
      // After help the questions begin again with the first column, which has kept its value, so
      // Enter is enough to get back here.
      if (show_help()) {
        again = true;
        break;
      }
      core::print_at(sc, 12, 75, std::string(6, ' '));
      core::print_at(sc, 12, 75, std::to_string(to), colours::kBright);
      if (to == 0) {
        off();
        return;
      }
      if (to < 1 || to > 253) {
        core::print_at(sc, 14, 1,
                       "ERROR. `TO'-COLUMN-NO. NOT BETWEEN `1' AND `253'. PLEASE TRY AGAIN.",
                       colours::kBright);
        continue;
      }
      // Equal columns pass: from 12 to 12 is a field one column wide.
      if (to < from) {
        core::print_at(sc, 14, 1,
                       "ERROR. `TO'-COLUMN-NO. Less-Than `FROM'-COLUMN-NO. PLEASE TRY AGAIN.",
                       colours::kBright);
        continue;
      }
      clear_row(sc, 14);
      break;
    }
    done = !again;
  }
  // Reached only with 1 <= from <= to <= 253, so the stored pair passes valid_field the next time
  // and is offered to be kept.
  st.line_effects[0] = "Y";
  st.sort_from[0] = static_cast<float>(from);
  st.sort_to[0] = static_cast<float>(to);
}

}  // namespace quillary::lstprint

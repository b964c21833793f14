// The additional-data screen: one extra item on every label, envelope or interface record,
// either a stretch of the entry's record image or a sequential number, placed on a label
// line so that it ends at a given print position. Also the numbering help (Alt-H).
#include <algorithm>
#include <cmath>

#include "core/entry_fields.h"
#include "core/field_definitions.h"
#include "core/screen_conventions.h"
#include "programs/lblscrn3/visit.h"

namespace quillary::lblscrn3 {

namespace {

namespace colours = core::colours;
using platform::Screen;

// Compared with the scan code of extended keys only. The ordinary character with code 35, the
// number sign, takes the other path in run and is typed as text.
constexpr std::uint8_t kScanAltH = 35;
const core::Colour kBlinkYellow{30, 0};
const core::Colour kBlinkBright{31, 0};
const core::Colour kBlinkWhite{23, 0};

constexpr int kInputRow = 15;
// The four columns of the input row: FROM, TO, label line, rightmost print position.
constexpr std::array<int, 5> kCol = {0, 6, 25, 43, 65};
// Entry 0 is unused so that columns count from 1, as in kCol. Four characters hold NUMA or F23,
// and seven hold the largest base number, 9999999.
constexpr std::array<int, 5> kWidth = {0, 4, 7, 1, 2};

// One additional item as numbers; all zeros means that there is none. A from of 1001 to 1004
// stands for NUMA to NUMD and cannot be mistaken for a position, since positions end at 253. With
// such a scheme, to holds the base number and not the end of a stretch.
struct Item {
  long from = 0, to = 0, line = 0, right = 0;
  bool scheme() const { return from >= 1001 && from <= 1004; }
  // Both ends count, so 10 to 12 is 3 characters. A sequential number is taken as one character,
  // whatever number of digits it will have.
  long length() const { return scheme() ? 1 : to - from + 1; }
};

std::string arrow() { return std::string(1, '\x1A'); }

// The box of the screen's heading: the texts of its four columns (17, 17, 20 and 22 wide)
// between double and single vertical lines.
void box_row(Screen& sc, int row, const std::array<std::string, 4>& text, bool join12 = false) {
  // The first two columns form one wide heading when join12 is set, because the line in column 19
  // between them is then left out.
  const char vbar = '\xBA', single = '\xB3';
  core::print_at(sc, row, 1, std::string(1, vbar));
  const int starts[] = {2, 20, 38, 59};
  for (int i = 0; i < 4; ++i) core::print_at(sc, row, starts[i], text[static_cast<std::size_t>(i)]);
  if (!join12) core::print_at(sc, row, 19, std::string(1, single));
  core::print_at(sc, row, 37, std::string(1, vbar));
  core::print_at(sc, row, 58, std::string(1, vbar));
}

void rule_row(Screen& sc, int row, char at19, char at37, char at58) {
  std::string line(80, '\xCD');
  // String indexes run one behind screen columns: index 18 is column 19, where box_row puts its
  // single line.
  line[18] = at19;
  line[36] = at37;
  line[57] = at58;
  core::print_at(sc, row, 1, line);
}

void enter_cell(Screen& sc, int row, int col) {
  sc.locate(row, col);
  sc.print("(");
  core::print_in(sc, core::enter_symbol(), colours::kBright);
  sc.print(")");
}

std::string from_text(const Item& it) {
  // The reverse of scheme_of: 1003 gives 'A' + 2, so NUMC.
  if (it.scheme()) return std::string("NUM") + static_cast<char>('A' + (it.from - 1001));
  return it.from == 0 ? "" : std::to_string(it.from);
}

void show_item(Screen& sc, const Item& it) {
  core::print_at(sc, kInputRow, 2, std::string(78, ' '));
  // An item with nothing set leaves the row blank instead of showing a row of zeros.
  if (it.from == 0 && it.to == 0 && it.line == 0 && it.right == 0) return;
  core::print_at(sc, kInputRow, kCol[1], from_text(it), colours::kBright);
  core::print_at(sc, kInputRow, kCol[2], std::to_string(it.to), colours::kBright);
  core::print_at(sc, kInputRow, kCol[3], std::to_string(it.line), colours::kBright);
  core::print_at(sc, kInputRow, kCol[4], std::to_string(it.right), colours::kBright);
}

// Redraws everything from nothing, with the input row filled from the given item. Characters typed
// but not yet taken into the item by take_column or accept are therefore not shown again after a
// help screen.
void draw(Visit& v, int item_no, const Item& it) {
  Screen& sc = v.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_at(sc, 1, 6, "SPECIFYING `ADDITIONAL' DATA TO BE PRINTED ON LABELS/ENVELOPES/FLYERS",
                 colours::kBright);
  rule_row(sc, 2, '\xCD', '\xCB', '\xCB');
  box_row(sc, 3, {"", "", "", ""}, true);
  sc.locate(3, 2);
  sc.print(" Define ");
  core::print_in(sc, item_no == 1 ? "1st-Data-Field" : "2nd-Data-Field", kBlinkYellow);
  sc.print(" from which  ");
  sc.locate(3, 59);
  sc.print(" ");
  core::print_in(sc, "Rightmost-Position", colours::kBright);
  box_row(sc, 4, {"", "", "", " (on Label/Envelope)"}, true);
  core::print_at(sc, 4, 2, "     Contents will be Printed      ");
  sc.locate(4, 38);
  sc.print(" ");
  core::print_in(sc, "Line", colours::kBright);
  sc.print(" on which Data-");
  rule_row(sc, 5, '\xD1', '\xCE', '\xCE');
  box_row(sc, 6, {"", "", "  Field is to Print ", ""});
  sc.locate(6, 2);
  // Text in mixed colours is printed piece by piece into the space that box_row left. The pieces
  // have to add up to the column's width: here 2 + 4 + 11 = 17, which fills columns 2 to 18 and
  // stops short of the line in column 19.
  sc.print(" `");
  core::print_in(sc, "FROM", colours::kBright);
  sc.print("'-Position ");
  sc.locate(6, 20);
  sc.print("  `");
  core::print_in(sc, "TO", colours::kBright);
  sc.print("'-Position  ");
  sc.locate(6, 59);
  sc.print("  to ");
  core::print_in(sc, "END", colours::kBright);
  sc.print(". (1 " + arrow() + " 82)");
  box_row(sc, 7,
          {"    (1 " + arrow() + " 253)    ", "    (1 " + arrow() + " 253)    ",
           "      (1 " + arrow() + " 6)       ", std::string(22, '-')});
  box_row(sc, 8, {" `Fxx'=FIELD-NOS.", "", "", " (can be Greater-Than"});
  box_row(sc, 9, {"  (F1 " + arrow() + " F23/Fxx) ", "", "", ""});
  sc.locate(9, 59);
  sc.print(" the ");
  core::print_in(sc, "SET", colours::kBright);
  sc.print(" Label-Width)");
  box_row(sc, 10, {"", "", "", ""});
  sc.locate(10, 2);
  sc.print("   ");
  core::print_in(sc, "`NUMA,B,C,D'", colours::kReverse);
  sc.print("  ");
  sc.locate(10, 20);
  sc.print("  ");
  core::print_in(sc, "`Base-Number'", colours::kReverse);
  sc.print("  ");
  box_row(sc, 11,
          {"    `X'=Clear    ", "    `X'=Clear    ", "    `X'=Clear       ", "     `X'=Clear"});
  box_row(sc, 12, {"", "", "", ""});
  enter_cell(sc, 12, 8);
  enter_cell(sc, 12, 26);
  enter_cell(sc, 12, 45);
  enter_cell(sc, 12, 67);
  box_row(sc, 13, {"", "", "", ""});
  rule_row(sc, 14, '\xD8', '\xCE', '\xB9');
  core::print_at(sc, 16, 1, std::string(79, '\xCD'));
  core::print_at(sc, 20, 1, std::string(79, '\xCD'));
  core::print_at(sc, 21, 1, "Press `ALT/H' for HELP with Sequential-Numbering of Output.");
  core::print_at(sc, 22, 1, "Press Function-Key-`F10' To Accept and/or Exit Screen.",
                 colours::kHeading);
  core::print_at(sc, 24, 1,
                 "`F6' displays a HELP-Screen allowing review of the Entry-Fields and the `TO'-");
  core::print_at(sc, 25, 52, "and-`FROM' Field-Positions.");
  show_item(sc, it);
}

// Clears the screen for its text and does not restore it, so the caller has to draw the data
// screen again afterwards.
void numbering_help(Visit& v) {
  Screen& sc = v.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_at(sc, 1, 13, "SEQUENTIAL NUMBERING OF OUTPUT (LABELS/ENVELOPES/FLYERS)",
                 colours::kHeading);
  core::print_at(sc, 2, 13, std::string(56, '-'), colours::kHeading);
  sc.locate(4, 1);
  sc.print("Sequential-Numbering is specified by entering ` NUM");
  core::print_in(sc, "x", kBlinkWhite);
  sc.print(" ' in Column-1 (`FROM')");
  sc.newline();
  sc.print("on this `ADDITIONAL-Data' Screen. The `");
  core::print_in(sc, "x", kBlinkWhite);
  sc.print("' is the ");
  sc.print("Numbering-Mode(Scheme) to be");
  sc.newline();
  sc.print("used: `A, B, C or D'. Therefore, you will enter `NUMA, NUMB, NUMC or NUMD' in");
  sc.newline();
  sc.print("the `FROM'-column to specify the Sequential-Numbering scheme you desire. ");
  core::print_in(sc, "These", colours::kBright);
  sc.newline();
  sc.print("4 Numbering Schemes are shown with examples in the Manual, page 8-46.");
  sc.newline();
  sc.newline();
  sc.newline();
  sc.print("The 2nd-Column (`TO'-Column) is used as a `base-number' for sequencing, up to");
  sc.newline();
  sc.newline();
  sc.print("7-digits; i.e., if the `base-number' is `1000000', the count (sequence) would be");
  core::print_at(sc, 19, 1, "1000001, 1000002, etc.");
  sc.print(" If the `base-number' is `blank' or zero (`TO'-Column),");
  sc.newline();
  sc.newline();
  sc.print("the sequence (count) is just the count, itself: 1, 2, 3, . . .");
  core::key_pause(v.s, core::kPressAnyKey, 24, 1);
}

// Edits one item, with row 15 of the screen itself as the typing buffer. Keys are printed there,
// raw reads them back, and the values go into the member it when a column is left or F10 is
// pressed. The member column runs from 1 to 4, and cursor stays between the column's first
// position and one past its last.
struct Editor {
  Visit& v;
  int item_no;
  Item it;
  int column = 1;
  int cursor = kCol[1];

  Screen& sc() { return v.s.screen; }

  void clear_messages() {
    core::print_at(sc(), 17, 1, std::string(80, ' '));
    core::print_at(sc(), 18, 1, std::string(80, ' '));
  }
  void error(std::string_view first, std::string_view second = {}) {
    // Both message rows are cleared first, so that a one-line message does not stand above the
    // second line of an older one.
    clear_messages();
    core::print_at(sc(), 17, 1, first, colours::kBright);
    if (!second.empty()) core::print_at(sc(), 18, 1, second, colours::kBright);
  }
  // Column and cursor are changed together here; setting just one of them would leave the cursor
  // outside the limits that run works out from the column.
  void go(int col) {
    column = col;
    cursor = kCol[static_cast<std::size_t>(col)];
  }

  std::string raw(int col) {
    std::string t = sc().read_back(kInputRow, kCol[static_cast<std::size_t>(col)],
                                   kWidth[static_cast<std::size_t>(col)]);
    // Only the first letter is raised, which is enough for the tests for X, F and N in
    // take_column. The scheme letters after it are raised in scheme_of.
    if (!t.empty()) t[0] = static_cast<char>(core::upper_letter(static_cast<std::uint8_t>(t[0])));
    return t;
  }

  static std::string upper(std::string s) {
    for (char& ch : s) ch = static_cast<char>(core::upper_letter(static_cast<std::uint8_t>(ch)));
    return s;
  }
  static std::string trimmed(std::string s) {
    // For a text of blanks only, the first search finds nothing and the whole string is erased.
    // The second search then gives npos, which plus 1 is 0, so the empty string stays empty.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

  // NUMA..NUMD as a scheme number, 0 for anything else.
  static long scheme_of(const std::string& text) {
    const std::string t = upper(trimmed(text));
    // 'A' is 65, so NUMA gives 936 + 65 = 1001 and NUMD gives 1004, the range that Item::scheme
    // tests.
    if (t.size() == 4 && t.compare(0, 3, "NUM") == 0 && t[3] >= 'A' && t[3] <= 'D')
      return 936 + static_cast<unsigned char>(t[3]);
    return 0;
  }

  void reprint(int col, const std::string& text) {
    const int at = kCol[static_cast<std::size_t>(col)];
    // The 14 blanks start two positions before the column and stay between its vertical lines: for
    // column 2 they cover 23 to 36, and the line is in 37.
    core::print_at(sc(), kInputRow, at - 2, std::string(14, ' '));
    core::print_at(sc(), kInputRow, at, text, colours::kBright);
  }

  void clear_item() {
    // An X in any column ends up here, so it clears all four values and not just the one under the
    // cursor.
    it = Item{};
    core::print_at(sc(), kInputRow, 2, std::string(78, ' '));
    clear_messages();
    go(1);
  }

  bool check_from() {
    if (it.from < 1 || it.from > 253) {
      error("ERROR. `FROM'-Position NOT Between `1'-`253' NOR Between `F1'-`F23'. Re-Enter.");
      go(1);
      return false;
    }
    return true;
  }
  bool check_to() {
    // With a numbering scheme, to is a base number, so neither the position range nor the order of
    // the two ends applies. Its own range is tested in accept.
    if (it.scheme()) return true;
    if (it.to < 1 || it.to > 253) {
      error("ERROR. `TO'-Position NOT Between `1' and `253'. Re-Enter.");
      go(2);
      return false;
    }
    if (it.to < it.from) {
      error("ERROR. `TO'-Position Less-Than the `FROM'-Position. Re-Enter.");
      go(2);
      return false;
    }
    // From 100 to 181 is 82 characters and passes; 100 to 182 is 83 and is refused. The start is
    // then set to 0 and the cursor goes back to the first column, as either end may be the one to
    // change.
    if (it.length() > 82) {
      it.from = 0;
      error("ERROR. Data-Field Length as defined IS Greater-Than 82. Re-Enter.");
      go(1);
      return false;
    }
    return true;
  }
  bool check_line() {
    if (it.line < 1 || it.line > 6) {
      error("ERROR. Label Line-Number to receive Data-Field Must be `1'-`6'. Re-Enter.");
      go(3);
      return false;
    }
    return true;
  }
  bool check_right_range() {
    if (it.right < 1 || it.right > 82) {
      error("ERROR. Rightmost-Position for Line-Specified Must be `1'-`82'. Re-Enter.");
      go(4);
      return false;
    }
    return true;
  }
  bool check_right_fit() {
    const long len = it.length();
    // The data ends at right and starts at right - len + 1. With 20 characters and a right end of
    // 19 the start would be position 0, so the item is refused.
    if (it.right < len) {
      clear_messages();
      sc().locate(17, 1);
      core::set_colour(sc(), colours::kBright);
      sc().print("ERROR. Rightmost-Position NOT far enough RIGHT to print ALL(");
      sc().print(std::to_string(len));
      sc().print(") characters");
      core::print_at(sc(), 18, 1, "of Data-Field as specified. Re-Enter.", colours::kBright);
      go(4);
      return false;
    }
    const int w = v.width();
    // Only the start has to lie within the label width; the rest may run past it. With a width of
    // 31 and 20 characters, a right end of 50 starts at 31 and passes, while 51 starts at 32 and
    // is refused.
    if (it.right - len + 1 > w) {
      clear_messages();
      sc().locate(17, 1);
      core::print_in(sc(), "ERROR. Rightmost-Position TOO far RIGHT to print ", colours::kBright);
      core::print_in(sc(), it.scheme() ? "ALL" : "ANY", kBlinkBright);
      core::print_in(sc(), " of Data-Field, specified", colours::kBright);
      sc().locate(18, 1);
      core::print_in(sc(), "above, on Labels/Envelopes/WP-Interface (Width of", colours::kBright);
      core::print_in(sc(), " " + std::to_string(w) + " ", colours::kBright);
      core::print_in(sc(), "). Re-Enter.", colours::kBright);
      go(4);
      return false;
    }
    return true;
  }

  void field_number(const std::string& text) {
    const std::string rest = trimmed(text.substr(1));
    // Anything but digits after the F gives 0, which fails the range test below together with F0
    // and F24.
    const bool digits = !rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos;
    const long n = digits ? static_cast<long>(core::basic_val(rest)) : 0;
    if (n < 1 || n > 23) {
      error("ERROR. `FROM'-Position NOT Between `1'-`253' NOR Between `F1'-`F23'. Re-Enter.");
      go(1);
      return;
    }
    const core::MasterField at = core::entry_field(static_cast<int>(n)).at;
    it.from = at.from;
    // A field number fills both ends of the stretch: a field that starts at 40 with a length of 20
    // gives 40 to 59. This is why the cursor can go straight on to the label line in column 3.
    it.to = at.from + at.length - 1;
    core::print_at(sc(), kInputRow, 4, std::string(34, ' '));
    // The leading blank puts the first digit in column 6, and in column 25 for the next value,
    // exactly where raw will read them back.
    core::print_at(sc(), kInputRow, 5, " " + std::to_string(it.from) + " ", colours::kBright);
    core::print_at(sc(), kInputRow, 24, " " + std::to_string(it.to) + " ", colours::kBright);
    if (!check_to()) return;
    clear_messages();
    go(3);
  }

  // Tab or Enter (checks) or Shift-Tab (no range checks) on the current column.
  void take_column(bool check) {
    // The first character decides what the column holds: X clears the row, F names an entry field,
    // N starts a numbering scheme, and anything else is read as a number.
    const std::string text = raw(column);
    const char first = text.empty() ? ' ' : text[0];
    if (first == 'X') {
      clear_item();
      return;
    }
    if (first == 'F') {
      if (column != 1) {
        v.s.speaker.beep();
        go(column);
        return;
      }
      field_number(text);
      return;
    }
    if (first == 'N') {
      switch (column) {
        case 1: {
          const long s = scheme_of(text);
          if (s == 0) {
            error("ERROR. Specification of Sequential-Numbering Scheme Not `NUMA', `NUMB', `NUMC'",
                  "Nor `NUMD'. Re-Enter.");
            go(1);
            return;
          }
          it.from = s;
          reprint(1, upper(trimmed(text)));
          clear_messages();
          // Going forward leads to the base number; going back from the first column wraps round
          // to the last.
          go(check ? 2 : 4);
          return;
        }
        case 2:
          error("ERROR. Cannot Specify Sequential-Numbering Scheme in `TO'-Column. Re-Enter.");
          go(2);
          return;
        case 3:
          // Zero is outside 1 to 6, so this call shows the line-number error and puts the cursor
          // back in column 3.
          check_line_value(0);
          return;
        default:
          it.right = 0;
          check_right_fit();
          go(4);
          return;
      }
    }
    const long value = static_cast<long>(core::basic_val(text));
    // The number is shown again in its plain form, so that 007 becomes 7 and the row agrees with
    // the stored value.
    reprint(column, std::to_string(value));
    switch (column) {
      case 1:
        it.from = value;
        break;
      case 2:
        it.to = value;
        break;
      case 3:
        it.line = value;
        break;
      default:
        it.right = value;
    }
    // Going back stores the value unchecked, so the item may hold values out of range for a while.
    // accept tests them all again before anything is saved.
    if (!check) {
      go(column == 1 ? 4 : column - 1);
      return;
    }
    bool ok = true;
    switch (column) {
      case 1:
        ok = check_from();
        break;
      case 2:
        ok = check_to();
        break;
      case 3:
        ok = check_line();
        break;
      default:
        // The fit is tested before the range, so a position that fails both gets the message about
        // the fit. The range still matters on wide labels: with a width of 82 and 10 characters, a
        // right end of 85 starts at 76 and fits, but is over 82.
        ok = check_right_fit() && check_right_range();
    }
    if (!ok) return;
    clear_messages();
    go(column == 4 ? 1 : column + 1);
  }

  void check_line_value(long value) {
    it.line = value;
    check_line();
  }

  // F10: every column read afresh; true when the item (or "none") is stored.
  bool accept() {
    // The values come from the screen and not from the member it, so text typed in a column that
    // was not left with Tab or Enter counts too.
    Item f;
    const std::string from = raw(1);
    if (trimmed(from).compare(0, 3, "NUM") == 0) {
      f.from = scheme_of(from);
      if (f.from == 0) {
        error("ERROR. Specification of Sequential-Numbering Scheme Not `NUMA', `NUMB', `NUMC'",
              "Nor `NUMD'. Re-Enter.");
        go(1);
        return false;
      }
    } else {
      f.from = static_cast<long>(core::basic_val(from));
    }
    f.to = static_cast<long>(core::basic_val(raw(2)));
    f.line = static_cast<long>(core::basic_val(raw(3)));
    f.right = static_cast<long>(core::basic_val(raw(4)));
    core::ChainState& st = v.st;
    std::string& item_answer = item_no == 1 ? st.extra1_spec : st.extra2_spec;
    float& line = item_no == 1 ? st.extra1_line : st.extra2_line;
    float& end = item_no == 1 ? st.extra1_end_column : st.extra2_end_column;
    // No start means no item: the answer becomes N, line and end are zeroed, and the other columns
    // are not looked at.
    if (f.from == 0) {
      item_answer = "N";
      line = 0;
      end = 0;
      return true;
    }
    // The check methods work on the member it, so the fresh values have to be there first. The
    // checks are joined with && so that the first failure alone sets the message and the cursor.
    it = f;
    if (!it.scheme() && !(check_from() && check_to())) return false;
    if (it.scheme() && (it.to < 0 || it.to > 9999999)) {
      error("ERROR. `Base-Number' for Sequential-Numbering NOT (0 - 9999999). Re-Enter.");
      go(2);
      return false;
    }
    if (!(check_line() && check_right_range() && check_right_fit())) return false;
    std::string from4 = std::to_string(it.from);
    // The start is padded to four characters so that stored_item can split the text by position.
    // From 45 to 60 is stored as Y, two blanks, 4560; NUMB with base 1000000 as Y10021000000.
    from4.insert(0, 4 - std::min<std::size_t>(4, from4.size()), ' ');
    item_answer = "Y" + from4 + std::to_string(it.to);
    line = static_cast<float>(it.line);
    end = static_cast<float>(it.right);
    return true;
  }

  void run() {
    draw(v, item_no, it);
    for (;;) {
      sc().locate(kInputRow, cursor);
      sc().show_cursor(true);
      const platform::Key k = v.s.keyboard.wait_key();
      const int first = kCol[static_cast<std::size_t>(column)];
      // The cursor may stand one past the last character. The one-character line column runs from
      // 43 to 44: a digit goes into 43, and at 44 further characters are refused with a beep.
      const int last = first + kWidth[static_cast<std::size_t>(column)];
      if (k.extended()) {
        switch (k.scan) {
          case platform::scan::kShiftTab:
            take_column(false);
            break;
          case platform::scan::kLeft:
            if (cursor > first) --cursor;
            break;
          case platform::scan::kRight:
            if (cursor < last) ++cursor;
            break;
          case kScanAltH:
            numbering_help(v);
            draw(v, item_no, it);
            break;
          case platform::scan::kF6:
            core::field_definitions_screen(v.s);
            draw(v, item_no, it);
            break;
          case platform::scan::kF10:
            // The loop returns only here, after accept has stored an item or its absence; a
            // refused F10 leaves the user on the screen.
            if (accept()) return;
            break;
          default:
            v.s.speaker.beep();
        }
        continue;
      }
      if (k.code == 9 || k.code == 13) {
        take_column(true);
      } else if (k.code == 8) {
        // Backspace only moves the cursor. The character stays on the screen, and is read back
        // with the column, until it is typed over.
        if (cursor > first) --cursor;
      } else if (k.code >= 32 && cursor < last) {
        core::print_at(sc(), kInputRow, cursor, std::string(1, static_cast<char>(k.code)),
                       colours::kBright);
        ++cursor;
      } else {
        // Each column takes at most its own width.
        v.s.speaker.beep();
      }
    }
  }
};

// Reads back what accept stored, so that a second visit to the screen starts with the earlier
// item. An answer that does not begin with a capital Y gives an empty item.
Item stored_item(const Visit& v, int item_no) {
  const core::ChainState& st = v.st;
  const std::string& item_answer = item_no == 1 ? st.extra1_spec : st.extra2_spec;
  Item it;
  if (flag(item_answer) != 'Y') return it;
  it.from = static_cast<long>(core::basic_val(item_answer.substr(1, 4)));
  // substr throws when its start lies beyond the end of the text, so a short answer is given 0
  // here without being cut.
  it.to = item_answer.size() > 5 ? static_cast<long>(core::basic_val(item_answer.substr(5))) : 0;
  it.line = static_cast<long>(item_no == 1 ? st.extra1_line : st.extra2_line);
  it.right = static_cast<long>(item_no == 1 ? st.extra1_end_column : st.extra2_end_column);
  return it;
}

}  // namespace

// Item 1 is the first data field; any other number is treated as the second.
void additional_data_screen(Visit& v, int item) {
  Editor e{v, item, stored_item(v, item)};
  e.run();
}

}  // namespace quillary::lblscrn3

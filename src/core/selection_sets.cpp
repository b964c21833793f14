/*
 * Runs the screen on which up to 49 numbered selection sets are entered, changed and cleared.
 * run() asks for a set number and then takes the set through link code, FROM and TO, relationship
 * code and value; each step returns a Flow that says whether to go on, clear the set, show help or
 * return to the number. Positions are read back from the screen cells, so what is printed or
 * blanked on row 13 is part of the input. The link code is stored as soon as it is accepted, the
 * other parts together once the value line ends. On leaving, the state is settled so that no set
 * in use means no selection by sets.
 */
#include "core/selection_sets.h"

#include <algorithm>
#include <optional>

#include "core/combination_help.h"
#include "core/field_definitions.h"
#include "core/records.h"
#include "core/screen_conventions.h"
#include "platform/basic_text.h"
#include "platform/keys.h"

namespace quillary::core {

using platform::Screen;

// For a length of 5, "AB" typed in a change set gives five blanks, whereas another set gets "AB"
// brought to five characters by fit(). The blank value goes with the note that run() shows for a
// short change value. A negative length counts as 0.
std::string set_value_from_line(std::string_view line, int length, bool change_set) {
  const std::size_t n = static_cast<std::size_t>(std::max(length, 0));
  if (change_set && line.size() < n) return std::string(n, ' ');
  return fit(line, n);
}

namespace {

constexpr int kMaxSets = 49;
constexpr int kLastPosition = 253;
constexpr int kMaxStretch = 79;
constexpr int kSetRow = 13;
constexpr int kValueRow = 18;
constexpr int kErrorRow = 22;
// FROM and TO are the columns where three characters are typed and read back. Numbers from
// number_item are printed one column further left, so that their digits land there.
constexpr int kNumberCol = 6, kLinkCol = 20, kFromCol = 34, kToCol = 51, kRelationCol = 71;
constexpr Colour kError{31, 0};  // blinking bright white
constexpr Colour kRed{4, 0};
constexpr platform::Attr kTyped = platform::make_attr(7, 0);

const char kArrow[] = "\x1A";

// Where the heading box puts its column separators, and the relationship table's bars.
constexpr int kSeparators[] = {14, 26, 44, 60};
constexpr int kSingleBars[] = {64, 76};
constexpr int kDoubleBar = 71;

class SetsScreen {
 public:
  SetsScreen(Session& s, ParamScreens screens)
      : s_(s), sc_(s.screen), st_(s.state), change_sets_(screens == ParamScreens::kListings) {}

  void run();

 private:
  // What a step of a set ended with.
  enum class Flow { kNext, kCleared, kHelp, kBack };

  void draw();
  void draw_box();
  void draw_lower();
  void f6_lines();
  void error(std::string_view text) { print_at(sc_, kErrorRow, 1, text, kError); }
  void clear_error() { print_at(sc_, kErrorRow, 1, std::string(80, ' ')); }
  void blank_row(int row) { print_at(sc_, row, 1, std::string(80, ' ')); }
  void blank(int row, int col, int n) {
    print_at(sc_, row, col, std::string(static_cast<std::size_t>(n), ' '));
  }
  // Both forms count as unused: a link that was never filled, and the blank that clear_set()
  // stores.
  bool in_use(int n) const { return !st_.set_link[n].empty() && st_.set_link[n] != " "; }
  void clear_set(int n);
  void show_set(int n);
  void help();

  // Input that notes F6: a line (F6 takes effect when it is ended) or one key (at once).
  std::string line_at(int row, int col, std::size_t max);
  std::optional<std::uint8_t> key_at(int row, int col);

  Flow link_step(int n, bool from_help);
  Flow position_steps(int n, int& from, int& to);
  Flow relation_step(std::string& relation);
  int read_position(int col, bool from_field, int& to_out, Flow& flow);

  Session& s_;
  Screen& sc_;
  ChainState& st_;
  const bool change_sets_;
  // Raised by line_at() and key_at() and lowered in help(). A step that finds it raised has to end
  // with kHelp, or the next line typed would count as a request for help.
  bool f6_ = false;
};

void SetsScreen::f6_lines() {
  print_at(sc_, 24, 1,
           "(`F6'/`ENTER') displays a HELP-Screen allowing review of the MASTER-DATA-FILE's",
           colours::kBright);
  print_at(sc_, 25, 39, "Fields and the `TO/FROM'-Field-Positions.", colours::kBright);
}

void SetsScreen::draw_box() {
  const std::string enter = "(" + enter_symbol() + ")";
  // The bar is laid across all 80 columns first and the crossings are put on it afterwards; the
  // other order would wipe them out.
  auto bar_row = [&](int row, unsigned char fill, unsigned char cross) {
    print_at(sc_, row, 1, std::string(80, static_cast<char>(fill)), colours::kHeading);
    for (int c : kSeparators)
      print_at(sc_, row, c, std::string(1, static_cast<char>(cross)), colours::kHeading);
  };
  bar_row(5, 205, 203);
  bar_row(12, 205, 202);
  // The inner bars of the relationship table run from row 8 down to 11, so they meet this lower
  // bar but not the upper one on row 5.
  for (int c : kSingleBars) print_at(sc_, 12, c, "\xCF", colours::kHeading);
  print_at(sc_, 12, kDoubleBar, "\xCF", colours::kHeading);
  // The separators leave 13, 11, 17, 15 and 20 columns between them. The captions below are cut to
  // those widths, and a longer one would overwrite a bar.
  for (int row = 6; row <= 11; ++row) {
    for (int c : kSeparators) print_at(sc_, row, c, "\xBA", colours::kHeading);
  }
  // Set number.
  print_at(sc_, 6, 1, " Set-#(1-49) ");
  print_at(sc_, 7, 1, "`X'=Clear ALL", colours::kBright);
  print_at(sc_, 8, 10, "Sets", colours::kBright);
  print_at(sc_, 9, 1, " `E' TO END  ");
  print_at(sc_, 10, 1, "-------------");
  print_at(sc_, 11, 1, "   " + enter);
  // Link codes.
  if (change_sets_) {
    print_at(sc_, 6, 15, "  `A'=AND  ");
    print_at(sc_, 7, 15, "  `O'= OR  ");
    print_at(sc_, 8, 15, "-----------");
    print_at(sc_, 9, 15, " `C'=CHNGE ", colours::kReverse);
    print_at(sc_, 10, 15, " `S'=SAVE  ", colours::kReverse);
    print_at(sc_, 11, 15, " `X'=CLEAR ", colours::kReverse);
  } else {
    print_at(sc_, 6, 15, "  `A'=AND  ");
    print_at(sc_, 7, 15, "  `O'=OR   ");
    print_at(sc_, 9, 15, " `X'=CLEAR ", colours::kReverse);
    print_at(sc_, 10, 15, "-----------");
    print_at(sc_, 11, 15, " `S'=SAVE  ", colours::kReverse);
  }
  // FROM.
  print_at(sc_, 6, 27, " `FROM'-POSITION ");
  print_at(sc_, 7, 27, std::string("    (1 ") + kArrow + " 253)    ");
  print_at(sc_, 8, 27, "    `X'=CLEAR    ", colours::kReverse);
  print_at(sc_, 9, 27, " `Fxx' = Fld-No./", colours::kBright);
  print_at(sc_, 10, 27, std::string("   (F1 ") + kArrow + " F23)    ", colours::kBright);
  print_at(sc_, 11, 27, "      " + enter, colours::kReverse);
  // TO.
  print_at(sc_, 6, 45, " `TO'-POSITION ");
  print_at(sc_, 7, 45, std::string("   (1 ") + kArrow + " 253)   ");
  print_at(sc_, 9, 45, "   `X'=CLEAR   ", colours::kReverse);
  print_at(sc_, 10, 45, "---------------");
  print_at(sc_, 11, 45, "     " + enter);
  // Relationship codes: two pairs of columns parted by single and double bars.
  print_at(sc_, 6, 61, "  RELATIONSHIP-CODE");
  print_at(sc_, 7, 63, "   `X'=CLEAR     ", colours::kReverse);
  print_at(sc_, 8, 61, std::string(20, '\xC4'), colours::kHeading);
  for (int c : kSingleBars) print_at(sc_, 8, c, "\xC2", colours::kHeading);
  print_at(sc_, 8, kDoubleBar, "\xD2", colours::kHeading);
  static constexpr const char* kTable[3][4] = {{"`A'", "  =   ", " `D'", "  <"},
                                               {"`B'", "NT-EQL", " `E'", " >="},
                                               {"`C'", "  >   ", " `F'", " <="}};
  // Row 9 shows codes A and D, row 10 B and E, row 11 C and F, with the bars at columns 64, 71 and
  // 76 between the cells.
  for (int i = 0; i < 3; ++i) {
    const int row = 9 + i;
    print_at(sc_, row, 61, kTable[i][0]);
    print_at(sc_, row, 64, "\xB3", colours::kHeading);
    print_at(sc_, row, 65, kTable[i][1]);
    print_at(sc_, row, kDoubleBar, "\xBA", colours::kHeading);
    print_at(sc_, row, 72, kTable[i][2]);
    print_at(sc_, row, 76, "\xB3", colours::kHeading);
    print_at(sc_, row, 77, kTable[i][3]);
  }
}

// Wipes rows 13 to 20 and stops above the error row, so a message on row 22 outlives this redraw
// and needs clear_error() to go.
void SetsScreen::draw_lower() {
  for (int row = kSetRow; row <= 20; ++row) blank_row(row);
  print_at(sc_, 15, 1, std::string(80, '\xCD'), colours::kGreen);
  print_at(sc_, 16, 10, "1    1    2    2    3    3    4    4    5    5    6    6    7    7   7",
           colours::kHeading);
  print_at(sc_, 17, 1,
           "1...5....0....5....0....5....0....5....0....5....0....5....0....5....0....5...9",
           colours::kHeading);
  print_at(sc_, 20, 1, " SELECTION-CRITERIA-VALUE ", colours::kReverse);
  print_in(sc_, "  (" + enter_symbol() + ") ", colours::kBright);
}

void SetsScreen::draw() {
  set_colour(sc_, colours::kNormal);
  sc_.cls();
  if (change_sets_) {
    print_at(sc_, 1, 5, "USER-DEFINED FIELDS/VALUES FOR SELECTION-AND/OR-MODIFICATION OF ENTRIES",
             colours::kBright);
  } else {
    print_at(sc_, 1, 13, "USER-DEFINED FIELDS AND VALUES FOR SELECTION OF ENTRIES",
             colours::kBright);
  }
  print_at(sc_, 2, 1, std::string(80, '\xC4'), kRed);
  if (change_sets_) {
    print_at(sc_, 3, 1,
             "1 SET FOR EACH SELECTION-OR-MODIFICATION-FIELD DESIRED (49 SETS, MAXIMUM). ",
             colours::kLightGreen);
    print_in(sc_, "ONLY", colours::kBright);
    print_at(sc_, 4, 1, "COLUMNS WITH THIS SYMBOL (", colours::kLightGreen);
  } else {
    print_at(sc_, 3, 1, "1 SET FOR EACH SELECTION-FIELD DESIRED(49 SETS, MAXIMUM). ",
             colours::kLightGreen);
    print_in(sc_, "ONLY", colours::kBright);
    print_in(sc_, " COLUMNS WITH THIS", colours::kLightGreen);
    print_at(sc_, 4, 10, "SYMBOL (", colours::kLightGreen);
  }
  // Both branches leave the cursor just behind the opening bracket, so this shared tail completes
  // either sentence.
  print_in(sc_, enter_symbol(), colours::kBright);
  print_in(sc_, ") REQUIRE PRESSING THE `ENTER'-KEY TO ENTER DATA.", colours::kLightGreen);
  draw_box();
  draw_lower();
  f6_lines();
}

// Leaves set_count as it is; a cleared set below that number is passed over by in_use() at the end
// of run().
void SetsScreen::clear_set(int n) {
  st_.set_link[n] = " ";
  st_.set_from[n] = 0;
  st_.set_to[n] = 0;
  st_.set_relation[n] = " ";
  st_.set_value[n] = " ";
}

// The positions shown here are live input: Enter alone at FROM or TO takes the digits standing
// there. The old value is shown for reference, since run() blanks its row before a new one is
// typed, and the relationship code is asked for again.
void SetsScreen::show_set(int n) {
  if (!in_use(n)) return;
  print_at(sc_, kSetRow, kLinkCol, st_.set_link[n]);
  print_at(sc_, kSetRow, kFromCol - 1, platform::number_item(st_.set_from[n]));
  print_at(sc_, kSetRow, kToCol - 1, platform::number_item(st_.set_to[n]));
  print_at(sc_, kSetRow, kRelationCol, st_.set_relation[n]);
  print_at(sc_, kValueRow, 1, st_.set_value[n].substr(0, 80));
}

// The help screen takes over the display and draw() restores the frame without any answers, so
// run() prints the set number and the stored set again.
void SetsScreen::help() {
  f6_ = false;
  field_definitions_screen(s_);
  draw();
}

std::string SetsScreen::line_at(int row, int col, std::size_t max) {
  // F6 does not end the line; it is noted here and acted on after Enter. Callers therefore test
  // f6_ before they use the returned text.
  return read_typed_line(s_, row, col, max, kTyped, [this](platform::Key k) {
    if (k.scan == platform::scan::kF6) f6_ = true;
  });
}

// Answers at the first key, without Enter. F6 gives no value, Enter counts as a blank, and codes
// above 96 lose 32, so 'a' (97) arrives as 'A' (65).
std::optional<std::uint8_t> SetsScreen::key_at(int row, int col) {
  sc_.locate(row, col);
  sc_.show_cursor(true);
  const platform::Key k = s_.keyboard.wait_key();
  if (k.extended()) {
    if (k.scan == platform::scan::kF6) {
      f6_ = true;
      return std::nullopt;
    }
    return std::uint8_t{0};  // no answer any question takes
  }
  return upper_above_96(k.code == 13 ? ' ' : k.code);
}

SetsScreen::Flow SetsScreen::link_step(int n, bool from_help) {
  // After help the link code is not asked for again if the set has one. This works because an
  // accepted code is stored at once, before the positions are typed.
  if (from_help && in_use(n)) return Flow::kNext;
  const std::string allowed = change_sets_ ? "AOCSX" : "AOSX";
  for (;;) {
    const std::optional<std::uint8_t> key = key_at(kSetRow, kLinkCol);
    if (!key) return Flow::kHelp;
    const char k = static_cast<char>(*key);
    print_at(sc_, kSetRow, kLinkCol, std::string(1, k == 0 ? ' ' : k));
    if (k == 0 || allowed.find(k) == std::string::npos) {
      error(change_sets_ ? "ERROR. `AND/OR'/CHANGE/SAVE/CLEAR FIELD NOT AN `A',`O',`C',`S' NOR "
                           "`X'.RE-ENTER"
                         : "ERROR. LOGICAL `AND/OR/' & CLEAR/SAVE-FIELD NOT AN `A',`O',`X' NOR "
                           "`S'.RE-ENTER");
      continue;
    }
    clear_error();
    if (k == 'X') {
      clear_set(n);
      return Flow::kCleared;
    }
    // Leaves before anything is written, so the set stays as it was stored.
    if (k == 'S') return Flow::kBack;
    st_.set_link[n] = std::string(1, k);
    return Flow::kNext;
  }
}

// Reads FROM (or TO) from the three characters shown at `col` once a line typed there ends.
// 0 with `flow` set when the step ends otherwise (help, cleared set); -1 to ask again.
int SetsScreen::read_position(int col, bool from_field, int& to_out, Flow& flow) {
  // The returned line is dropped and the cells are read instead, so that a position printed by
  // show_set() or by an "Fxx" answer is taken when just Enter is pressed.
  line_at(kSetRow, col, 3);
  if (f6_) {
    flow = Flow::kHelp;
    return 0;
  }
  const std::string text = sc_.read_back(kSetRow, col, 3);
  if (text[0] == 'X' || text[0] == 'x') {
    flow = Flow::kCleared;
    return 0;
  }
  if (from_field && (text[0] == 'F' || text[0] == 'f')) {
    const std::optional<long> field = whole_number(text.substr(1));
    if (field && *field >= 1 && *field <= 23) {
      const int i = static_cast<int>(*field);
      // Standard positions are filled into a copy, which keeps them out of the stored field
      // definitions when a field has no start or length of its own.
      ChainState positions = st_;
      if (st_.field_from[i] < 1 || st_.field_length[i] < 1) standard_field_positions(positions);
      const int start = static_cast<int>(positions.field_from[i]);
      // The end is inclusive: a field starting at 41 with length 20 gives 41 to 60.
      const int end = start + static_cast<int>(positions.field_length[i]) - 1;
      blank(kSetRow, col, 80 - col + 1);
      print_at(sc_, kSetRow, kFromCol - 1, platform::number_item(start), colours::kBright);
      print_at(sc_, kSetRow, kToCol - 1, platform::number_item(end), colours::kBright);
      to_out = end;
      return -1;  // FROM again: Enter takes the values shown
    }
  } else if (const std::optional<long> v = whole_number(text);
             v && *v >= 1 && *v <= kLastPosition) {
    // Seven blanks from FROM reach column 40 and spare the TO number that an "Fxx" answer put
    // there, so Enter can take that as well. From TO, 28 blanks reach column 78 and remove an old
    // relationship code.
    blank(kSetRow, col, from_field ? 7 : 28);
    print_at(sc_, kSetRow, col, text, colours::kBright);
    clear_error();
    return static_cast<int>(*v);
  }
  // A refused position is wiped, so that the next answer is not read with its leftovers.
  blank(kSetRow, col, 3);
  error(from_field
            ? "ERROR. `FROM'-POSITION NOT BETWEEN `1'-`253' NOR BETWEEN `F1'-`F23'. RE-ENTER."
            : "ERROR. `TO'-POSITION NOT BETWEEN `1' AND `253'. RE-ENTER.");
  return -1;
}

// On kNext both positions lie in 1 to 253 with `to` not below `from`. A 0 from read_position()
// ends the step with the flow it set, while -1 asks for the same position again.
SetsScreen::Flow SetsScreen::position_steps(int /*n*/, int& from, int& to) {
  for (;;) {
    Flow flow = Flow::kNext;
    int unused = 0;
    from = read_position(kFromCol, true, unused, flow);
    if (from == 0) return flow;
    if (from < 0) continue;
    for (;;) {
      to = read_position(kToCol, false, unused, flow);
      if (to == 0) return flow;
      if (to > 0) break;
    }
    // Both ends count: 10 to 88 is 79 characters and passes, 10 to 89 is 80 and is refused.
    if (to < from || to - from + 1 > kMaxStretch) {
      // The pair is refused: both are typed again.
      blank(kSetRow, kFromCol, 3);
      blank(kSetRow, kToCol, 3);
      error(to < from ? "ERROR. `TO'-POSITION LESS-THAN THE `FROM'-POSITION. RE-ENTER."
                      : "ERROR. FIELD-LENGTH AS DEFINED IS GREATER-THAN 79. RE-ENTER.");
      continue;
    }
    return Flow::kNext;
  }
}

// The code is handed back through `relation` and not stored here, so help or "X" at this point
// leaves the stored relationship to the caller.
SetsScreen::Flow SetsScreen::relation_step(std::string& relation) {
  for (;;) {
    const std::optional<std::uint8_t> key = key_at(kSetRow, kRelationCol);
    if (!key) return Flow::kHelp;
    const char k = static_cast<char>(*key);
    if (k == 'X') return Flow::kCleared;
    print_at(sc_, kSetRow, kRelationCol, std::string(1, k == 0 ? ' ' : k));
    if (k < 'A' || k > 'F') {
      error("ERROR. RELATIONSHIP-CODE NOT BETWEEN `A' AND `F'. RE-ENTER.");
      continue;
    }
    clear_error();
    print_at(sc_, kSetRow, kRelationCol, std::string(1, k), colours::kBright);
    relation = std::string(1, k);
    return Flow::kNext;
  }
}

void SetsScreen::run() {
  draw();
  int n = 0;
  bool from_help = false;
  for (;;) {
    if (!from_help) {
      // The set number, "X" (clear all) or "E" (end).
      n = 0;
      const std::string typed = line_at(kSetRow, kNumberCol, 8);
      if (f6_) {
        help();
        continue;
      }
      const std::size_t first = typed.find_first_not_of(' ');
      const std::string answer = first == std::string::npos ? "" : rtrim(typed.substr(first));
      if (answer == "E" || answer == "e") break;
      if (answer == "X" || answer == "x") {
        print_at(sc_, kSetRow, kNumberCol, "XXXX", kError);
        for (int i = 1; i <= kMaxSets; ++i) clear_set(i);
        clear_error();
        blank(kSetRow, kNumberCol, 8);
        // A count of 1 with set 1 empty is still settled at the end: "X" followed by "E" finds no
        // set in use and sets the count to 0.
        st_.set_count = 1;
        continue;
      }
      const std::optional<long> number = whole_number(answer);
      if (!number || *number < 1 || *number > kMaxSets) {
        blank(kSetRow, kNumberCol, 8);
        error("ERROR. USER-DEFINED SELECTION-SET-# NOT `1 - 49' NOR `X' NOR `E'. RE-ENTER.");
        continue;
      }
      clear_error();
      n = static_cast<int>(*number);
      blank(kSetRow, kNumberCol, 8);
      print_at(sc_, kSetRow, kNumberCol, std::to_string(n), colours::kBright);
    } else {
      print_at(sc_, kSetRow, kNumberCol, std::to_string(n), colours::kBright);
    }
    show_set(n);
    // Remembered for link_step() before the mark is dropped, so that one request for help skips
    // the number question once.
    const bool resumed = from_help;
    from_help = false;

    Flow flow = link_step(n, resumed);
    int from = 0, to = 0;
    std::string relation = " ";
    if (flow == Flow::kNext) flow = position_steps(n, from, to);
    if (flow == Flow::kNext) {
      // A change set takes no relationship code: any old one is wiped from the screen and the
      // blank in `relation` is stored.
      if (change_sets_ && st_.set_link[n] == "C") {
        blank(kSetRow, kRelationCol, 4);
      } else {
        flow = relation_step(relation);
      }
    }
    std::string warning;
    if (flow == Flow::kNext) {
      blank_row(kValueRow);
      const std::string line = line_at(kValueRow, 1, 80);
      if (f6_) {
        flow = Flow::kHelp;
      } else {
        const int length = to - from + 1;
        const bool change = change_sets_ && st_.set_link[n] == "C";
        // Nothing but the link code has been stored before this point, so help asked for during
        // the positions, the relationship or the value leaves the earlier ones in place.
        st_.set_from[n] = static_cast<float>(from);
        st_.set_to[n] = static_cast<float>(to);
        st_.set_relation[n] = relation;
        st_.set_value[n] = set_value_from_line(line, length, change);
        if (change && line.size() < static_cast<std::size_t>(length)) {
          // number_item brings its own blanks around the number, which is why the words on either
          // side have none.
          warning = "NOTE: THE VALUE IS SHORTER THAN" + platform::number_item(length) +
                    "POSITIONS; THIS CHANGE-SET CHANGES NOTHING.";
        }
      }
    }
    // Each case continues the outer loop. After kHelp the set number is kept and the set resumes;
    // after the other flows a new number is asked for.
    switch (flow) {
      case Flow::kHelp:
        help();
        from_help = true;
        continue;
      case Flow::kCleared:
        clear_set(n);
        blank_row(kValueRow);
        blank_row(kSetRow);
        clear_error();
        draw_lower();
        continue;
      case Flow::kBack:
        blank_row(kValueRow);
        blank_row(kSetRow);
        draw_lower();
        continue;
      case Flow::kNext:
        blank_row(kValueRow);
        blank_row(kSetRow);
        // This is the highest set number stored, not how many there are: entering sets 1 and 7
        // gives 7, and the gaps are sorted out by in_use().
        if (n > st_.set_count) st_.set_count = static_cast<float>(n);
        draw_lower();
        // Printed after the error row was last cleared; it stands until a valid set number, or "X"
        // for all sets, clears that row.
        if (!warning.empty()) print_at(sc_, kErrorRow, 1, warning.substr(0, 80), colours::kBright);
        continue;
    }
  }
  // The end: the sets in use go on to the selection; none switches the selection off.
  const int count = std::clamp(static_cast<int>(st_.set_count), 0, kMaxSets);
  bool any = false;
  for (int i = 1; i <= count; ++i) any = any || in_use(i);
  // One set in use is enough to keep the selection on, and user_sets_wanted then stays as it was.
  if (st_.set_count == 0 || !any) {
    st_.set_count = 0;
    st_.user_sets_wanted = "N";
  }
}

}  // namespace

// The screen object lives for this one call; what was entered remains in the session's state, so a
// later visit shows the stored sets again.
void user_sets_screen(Session& session, ParamScreens screens) {
  SetsScreen(session, screens).run();
}

}  // namespace quillary::core

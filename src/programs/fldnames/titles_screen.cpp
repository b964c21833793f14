// The user addressee titles of codes "L" to "Z": a table of all fifteen and a command line
// "c,Title" that sets one, "c," that edits one in place, and "E" that ends the option.
#include <string>

#include "core/screen_conventions.h"
#include "programs/fldnames/screens.h"

namespace quillary::fldnames {

namespace {

using core::colours::kBright;
using core::colours::kBrown;
using core::colours::kCyan;
using core::colours::kGreen;
using core::colours::kNormal;
using core::colours::kReverse;
using platform::Key;

constexpr std::size_t kTitleLength = 12;
constexpr int kTableRow = 14;  // code L (and T) stands on row 14
constexpr int kLeftRows = 8;   // L to S on the left, T to Z on the right
constexpr int kCommandRow = 23, kCommandCol = 58, kCommandWidth = 22;
constexpr int kErrorRow = 24;
// The title being edited in place stands after its code and comma.
constexpr int kInPlaceCol = kCommandCol + 2, kInPlaceLast = 79;

constexpr std::string_view kCommandError =
    " ERROR. TITLE-CODE NOT (L-Z), `E'(EXIT) OR A COMMA(,) IS MISSING.";

// Title i (1..15) belongs to code "K" + i.
char code_of(int i) { return static_cast<char>('K' + i); }
int index_of(char code) {
  const char c = static_cast<char>(core::upper_letter(static_cast<std::uint8_t>(code)));
  return c >= 'L' && c <= 'Z' ? c - 'K' : 0;
}

struct Place {
  int row, col;  // where the title's first character stands
};
Place place_of(int i) {
  return i <= kLeftRows ? Place{kTableRow + i - 1, 15} : Place{kTableRow + i - 1 - kLeftRows, 47};
}

// A title as it is kept: at most 12 characters, no trailing blanks.
std::string kept(std::string_view title) { return core::rtrim(core::fit(title, kTitleLength)); }

void blank(platform::Screen& sc, int row, int col, int n) {
  for (int c = col; c < col + n && c <= platform::Screen::kCols; ++c)
    sc.put(row, c, platform::Cell{' ', platform::make_attr(kNormal.fg, kNormal.bg)});
}

void rule(core::Session& s) {
  s.screen.print(s.state.rule_line + "-");
  s.screen.newline();
}

void draw(core::Session& s) {
  platform::Screen& sc = s.screen;
  core::set_colour(sc, kNormal);
  sc.cls();
  core::print_in(sc, "OPTION-# 13.       ", kBright);
  core::print_in(sc, "This option allows the user the ability to define his/her OWN", kBrown);
  sc.newline();
  sc.newline();
  sc.print("`ADDRESSEE-TITLES' corresponding to the 15 ADDRESSEE-TITLE-CODES `L' thru `Z'.");
  sc.newline();
  rule(s);
  sc.print("TO ");
  core::print_in(sc, " MODIFY ", kReverse);
  sc.print(" A `TITLE', ENTER THE ADDRESSEE-TITLE-CODE(`L'-`Z'),A COMMA(,) AND");
  sc.newline();
  sc.newline();
  sc.print("THE NEW ADDRESSEE-TITLE. ");
  core::print_enter_symbol(sc);
  sc.print("     TO ");
  core::print_in(sc, " END ", kReverse);
  sc.print(" THIS OPTION, ENTER AN ");
  core::print_in(sc, "`E'", kReverse);
  sc.print(". ");
  core::print_enter_symbol(sc);
  sc.newline();
  sc.newline();
  rule(s);
  core::print_in(sc, " EACH OF THE 15 ADDRESSEE-TITLES CAN CONTAIN UP TO 12-CHARACTERS.", kReverse);

  core::print_at(sc, kTableRow - 2, 1, "TITLE-CODES      TITLES      |  TITLE-CODES      TITLES",
                 kGreen);
  core::print_at(sc, kTableRow - 1, 1,
                 "-----------  --------------  |  -----------  --------------", kGreen);
  for (int r = 0; r < kLeftRows; ++r) {
    const int row = kTableRow + r;
    for (int i : {r + 1, r + 1 + kLeftRows}) {
      if (i > 15) continue;
      const Place p = place_of(i);
      core::print_at(sc, row, p.col - 9, std::string(1, code_of(i)));
      core::print_at(sc, row, p.col - 1, "`" + kept(s.state.user_titles[i]) + "'");
    }
    core::print_at(sc, row, 30, "|");
  }
  core::print_at(sc, 21, 69, "1 1", kBright);
  core::print_at(sc, 22, kCommandCol, ".C", kReverse);
  core::print_in(sc, "1...5....0.2", kBright);
}

void prompt(core::Session& s) {
  core::print_at(s.screen, kCommandRow, 1,
                 "ENTER TITLE-CODE(L-Z),A COMMA(,) & TITLE or AN `E' :", kCyan);
  core::set_colour(s.screen, kCyan);
  core::print_enter_symbol(s.screen);
  core::set_colour(s.screen, kNormal);
}

// Edits the title standing from column 60 of the command row: typed characters replace
// the ones under the cursor, Backspace and Del take one out, Esc blanks the line and
// Ctrl-End blanks it from the cursor on. Returns what stands there when Enter is pressed.
std::string edit_in_place(core::Session& s) {
  platform::Screen& sc = s.screen;
  const int width = kInPlaceLast - kInPlaceCol + 1;
  const auto text = [&] { return sc.read_back(kCommandRow, kInPlaceCol, width); };
  const auto rewrite = [&](const std::string& t) {
    for (int i = 0; i < width; ++i)
      sc.put(kCommandRow, kInPlaceCol + i,
             platform::Cell{static_cast<std::uint8_t>(t[static_cast<std::size_t>(i)]),
                            platform::make_attr(kReverse.fg, kReverse.bg)});
  };
  int col = kInPlaceCol;
  sc.show_cursor(true);
  for (;;) {
    sc.locate(kCommandRow, col);
    const Key k = s.keyboard.wait_key();
    std::string t = text();
    const std::size_t at = static_cast<std::size_t>(col - kInPlaceCol);
    if (k == platform::keys::kEnter) return core::rtrim(t);
    if (k.extended()) {
      switch (k.scan) {
        case platform::scan::kLeft:
          col = col > kInPlaceCol ? col - 1 : col;
          break;
        case platform::scan::kRight:
          col = col < kInPlaceLast ? col + 1 : col;
          break;
        case platform::scan::kHome:
          col = kInPlaceCol;
          break;
        case platform::scan::kEnd:
          col = kInPlaceCol + static_cast<int>(core::rtrim(t).size());
          if (col > kInPlaceLast) col = kInPlaceLast;
          break;
        case platform::scan::kDel:
          t.erase(at, 1);
          rewrite(core::fit(t, static_cast<std::size_t>(width)));
          break;
        case platform::scan::kCtrlEnd:
          rewrite(core::fit(t.substr(0, at), static_cast<std::size_t>(width)));
          break;
        default:
          break;
      }
      continue;
    }
    if (k == platform::keys::kBackspace) {
      if (col == kInPlaceCol) continue;
      --col;
      t.erase(at - 1, 1);
      rewrite(core::fit(t, static_cast<std::size_t>(width)));
      continue;
    }
    if (k == platform::keys::kEsc) {
      rewrite(std::string(static_cast<std::size_t>(width), ' '));
      col = kInPlaceCol;
      continue;
    }
    if (k.code < 32 || k.code == 127) continue;
    t[at] = static_cast<char>(k.code);
    rewrite(t);
    if (col < kInPlaceLast) ++col;
  }
}

void show_title(core::Session& s, int i) {
  const Place p = place_of(i);
  core::print_at(s.screen, p.row, p.col, core::fit(s.state.user_titles[i] + "'", 13), kBright);
}

// Sets title i from the typed text; the table shows it, and the command line is emptied.
void set_title(core::Session& s, int i, std::string_view text) {
  s.state.user_titles[i] = kept(text);
  show_title(s, i);
  blank(s.screen, kErrorRow, 1, platform::Screen::kCols);
  blank(s.screen, kCommandRow, kCommandCol, kCommandWidth);
}

}  // namespace

core::Next titles_screen(core::Session& s) {
  draw(s);
  prompt(s);
  std::string line;
  bool from_edit = false;  // `line` is what an in-place edit left: it is a command again
  for (;;) {
    if (!from_edit)
      line = core::read_typed_line(s, kCommandRow, kCommandCol, kCommandWidth,
                                   platform::make_attr(kNormal.fg, kNormal.bg));
    from_edit = false;
    if (!line.empty() && (line[0] == 'E' || line[0] == 'e')) {
      for (int i = 1; i <= 15; ++i) s.state.user_titles[i] = kept(s.state.user_titles[i]);
      return core::return_to_menu(s);
    }
    const int i = line.size() >= 2 && line[1] == ',' ? index_of(line[0]) : 0;
    if (i == 0) {
      core::print_at(s.screen, kErrorRow, 1, kCommandError, kReverse);
      blank(s.screen, kCommandRow, 1, platform::Screen::kCols);
      prompt(s);
      continue;
    }
    if (line.size() > 2) {
      set_title(s, i, line.substr(2, kTitleLength));
      continue;
    }
    // The code and the comma alone: the title is edited where it stands.
    const std::string head = std::string(1, code_of(i)) + ",";
    core::print_at(s.screen, kCommandRow, kCommandCol,
                   head + core::fit(s.state.user_titles[i], kTitleLength), kReverse);
    const std::string edited = edit_in_place(s);
    if (edited.size() >= 2 && edited[1] == ',' && index_of(edited[0]) != 0) {
      blank(s.screen, kCommandRow, kCommandCol, kCommandWidth);
      line = edited;
      from_edit = true;
      continue;
    }
    set_title(s, i, edited);
  }
}

}  // namespace quillary::fldnames

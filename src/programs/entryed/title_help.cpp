// F6: the addressee-title codes with their prefixes, and the typed code.
#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

namespace {

constexpr const char* kBuiltIn[11] = {"Mr.",        "Mr.& Mrs.", "Mrs.",       "Miss",
                                      "Ms.",        "Dr.",       "Dr.& Mrs.",  "Rev.",
                                      "Rev.& Mrs.", "Prof.",     "Prof.& Mrs."};

std::string frame_line() {
  return "*" + std::string(25, '-') + "*" + std::string(25, '-') + "-*" + std::string(25, '-') +
         "*";
}

// Cell widths of the three columns (the middle one is one column wider).
constexpr int kCellWidth[3] = {26, 27, 26};

void print_cell(Run& r, int column, char code) {
  platform::Screen& sc = r.s.screen;
  const int start = sc.col();
  sc.print("|");
  if (code == ' ') {
    sc.print("   (blank)      ");
    core::print_in(sc, " none ", core::colours::kReverse);
  } else {
    const bool user = code >= 'L';
    const std::string title =
        user ? core::rtrim(r.s.state.user_titles[code - 'K']) : std::string(kBuiltIn[code - 'A']);
    sc.print("      ");
    const Colour c = user ? core::colours::kBright : core::colours::kNormal;
    core::print_in(sc, std::string(1, code), c);
    sc.print("   `");
    core::print_in(sc, title.substr(0, 12), c);
    sc.print("'");
  }
  const int end = start + kCellWidth[column];
  while (sc.col() < end) sc.print(" ");
}

}  // namespace

void title_help(Run& r) {
  platform::Screen& sc = r.s.screen;
  const Colour help = r.pal.dup_question;
  const std::string old_code = r.cur[20].empty() ? " " : r.cur[20].substr(0, 1);
  core::set_colour(sc, core::colours::kNormal);
  sc.cls();
  core::print_at(sc, 1, 1, "The following are the ", help);
  core::print_in(sc, "`Addressee-Title-Codes'", core::colours::kReverse);
  core::print_in(sc, " and their corresponding Addressee-", help);
  core::print_at(sc, 3, 1, "Line Prefixes for Labels / Envelopes / Wordprocessing Interface.",
                 help);
  core::print_at(sc, 5, 1, frame_line());
  sc.locate(6, 1);
  sc.print("|`Title-Code'    Prefix   |`Title-Code'     Prefix   |`Title-Code'    Prefix   |");
  core::print_at(
      sc, 7, 1,
      "|" + std::string(25, '-') + "|" + std::string(26, '-') + "|" + std::string(25, '-') + "|");
  const char rows[9][3] = {{' ', 'I', 'R'}, {'A', 'J', 'S'}, {'B', 'K', 'T'},
                           {'C', 'L', 'U'}, {'D', 'M', 'V'}, {'E', 'N', 'W'},
                           {'F', 'O', 'X'}, {'G', 'P', 'Y'}, {'H', 'Q', 'Z'}};
  for (int i = 0; i < 9; ++i) {
    sc.locate(8 + i, 1);
    for (int c = 0; c < 3; ++c) print_cell(r, c, rows[i][c]);
    sc.put(8 + i, 80, platform::Cell{'|', platform::make_attr(7, 0)});
  }
  core::print_at(sc, 17, 1, frame_line());
  core::print_at(sc, 18, 77, ".");
  sc.locate(19, 1);
  core::print_in(sc, "Enter ", help);
  core::print_in(sc, "UPPER-CASE ", r.pal.upper_case);
  core::print_in(sc, " (A-Z) ", core::colours::kReverse);
  core::print_in(sc, " ,Only, for the ", help);
  core::print_in(sc, " `Addressee-Title-Codes' ", core::colours::kReverse);
  sc.print("...(");
  core::print_enter_symbol(sc);
  sc.print(")..");
  sc.print(old_code);
  sc.locate(19, 77);
  core::block_cursor(r.s);
  read_line(r.s, 4);
  const char code = static_cast<char>(sc.char_at(19, 77));
  core::block_cursor(r.s);
  r.cur[20] = std::string(1, code);
  draw_entry_screen(r, true);
  core::print_at(sc, 22, 21, r.cur[20]);
  core::print_at(sc, 24, 21, core::fit(r.cur[22], 8), r.pal.yellow);
}

}  // namespace quillary::entryed

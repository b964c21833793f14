// F6: the addressee-title codes with their prefixes, and the typed code.
#include "core/title_help.h"

#include "core/records.h"

namespace quillary::core {

namespace {

// Codes "A" to "K" in order, found by code - 'A': "D" is entry 3, "Miss".
constexpr const char* kBuiltIn[11] = {"Mr.",        "Mr.& Mrs.", "Mrs.",       "Miss",
                                      "Ms.",        "Dr.",       "Dr.& Mrs.",  "Rev.",
                                      "Rev.& Mrs.", "Prof.",     "Prof.& Mrs."};

// 80 characters wide, with the stars in columns 1, 27, 54 and 80, where the bars of the cells
// stand.
std::string frame_line() {
  return "*" + std::string(25, '-') + "*" + std::string(25, '-') + "-*" + std::string(25, '-') +
         "*";
}

// Cell widths of the three columns (the middle one is one column wider).
constexpr int kCellWidth[3] = {26, 27, 26};

// Starts at the cursor's column and stops at the next cell's left edge, so the calls for one row
// follow each other without a locate.
void print_cell(Session& s, int column, char code) {
  platform::Screen& sc = s.screen;
  const int start = sc.col();
  sc.print("|");
  if (code == ' ') {
    sc.print("   (blank)      ");
    print_in(sc, " none ", colours::kReverse);
  } else {
    // The user's titles begin at "L", one place into their array: "L" reads element 1 and "Z"
    // element 15, so it needs at least 16 elements.
    const bool user = code >= 'L';
    const std::string title =
        user ? rtrim(s.state.user_titles[code - 'K']) : std::string(kBuiltIn[code - 'A']);
    sc.print("      ");
    const Colour c = user ? colours::kBright : colours::kNormal;
    print_in(sc, std::string(1, code), c);
    sc.print("   `");
    // The cut to 12 keeps the cell inside its width: 1 + 6 + 1 + 4 + 12 + 1 = 25 of 26 columns.
    print_in(sc, title.substr(0, 12), c);
    sc.print("'");
  }
  const int end = start + kCellWidth[column];
  while (sc.col() < end) sc.print(" ");
}

}  // namespace

char title_code_help(Session& s, char old_code, const TitleHelpColours& palette) {
  platform::Screen& sc = s.screen;
  const Colour help = palette.help;
  set_colour(sc, colours::kNormal);
  sc.cls();
  print_at(sc, 1, 1, "The following are the ", help);
  print_in(sc, "`Addressee-Title-Codes'", colours::kReverse);
  print_in(sc, " and their corresponding Addressee-", help);
  print_at(sc, 3, 1, "Line Prefixes for Labels / Envelopes / Wordprocessing Interface.", help);
  print_at(sc, 5, 1, frame_line());
  sc.locate(6, 1);
  sc.print("|`Title-Code'    Prefix   |`Title-Code'     Prefix   |`Title-Code'    Prefix   |");
  print_at(
      sc, 7, 1,
      "|" + std::string(25, '-') + "|" + std::string(26, '-') + "|" + std::string(25, '-') + "|");
  const char rows[9][3] = {{' ', 'I', 'R'}, {'A', 'J', 'S'}, {'B', 'K', 'T'},
                           {'C', 'L', 'U'}, {'D', 'M', 'V'}, {'E', 'N', 'W'},
                           {'F', 'O', 'X'}, {'G', 'P', 'Y'}, {'H', 'Q', 'Z'}};
  for (int i = 0; i < 9; ++i) {
    sc.locate(8 + i, 1);
    for (int c = 0; c < 3; ++c) print_cell(s, c, rows[i][c]);
    // The three cells end at column 80 (1 + 26 + 27 + 26), the place of the closing bar.
    sc.put(8 + i, 80, platform::Cell{'|', platform::make_attr(7, 0)});
  }
  print_at(sc, 17, 1, frame_line());
  print_at(sc, 18, 77, ".");
  sc.locate(19, 1);
  print_in(sc, "Enter ", help);
  print_in(sc, "UPPER-CASE ", palette.upper_case);
  print_in(sc, " (A-Z) ", colours::kReverse);
  print_in(sc, " ,Only, for the ", help);
  print_in(sc, " `Addressee-Title-Codes' ", colours::kReverse);
  sc.print("...(");
  print_enter_symbol(sc);
  sc.print(")..");
  // Printed before the typing because the answer is read back from the screen cell, not from the
  // typed line; the prompt has to end in column 76.
  sc.print(std::string(1, old_code));
  sc.locate(19, 77);
  block_cursor(s);
  read_typed_line(s, 19, 77, 4, platform::make_attr(sc.fg(), sc.bg()));
  const char code = static_cast<char>(sc.char_at(19, 77));
  block_cursor(s);
  return code;
}

}  // namespace quillary::core

// The print-line length check of the alignment menu and the view of the values that decide
// the length of a print line.
#include "core/screen_conventions.h"
#include "programs/lblscrn3/visit.h"

namespace quillary::lblscrn3 {

namespace {

namespace colours = core::colours;
using platform::Screen;

const core::Colour kBlinkReverse{16, 7};
constexpr std::uint8_t kBullet = 249;

void put(Screen& sc, std::string_view text, core::Colour c = colours::kNormal) {
  core::print_in(sc, text, c);
}

}  // namespace

// `clear`: on a screen of its own; else it follows what the screen shows.
void variables_view(Visit& v, bool clear) {
  Screen& sc = v.s.screen;
  core::ChainState& st = v.st;
  if (clear) {
    core::set_colour(sc, colours::kNormal);
    sc.cls();
  }
  put(sc, "THE FOLLOWING ", colours::kHeading);
  put(sc, " ALTERABLE ", colours::kReverse);
  put(sc, " VARIABLES AFFECT THE LENGTH/CONTENTS OF THE PRINTLINE", colours::kHeading);
  sc.newline();
  sc.newline();
  const std::pair<const char*, double> rows[] = {
      {"Codes for Altering", -1e9},
      {"------------------", -1e9},
      {"  W  - Printing-WIDTH of Label (Chars.) =", v.width()},
      {"  S  - Horizontal-Spaces BETWEEN Labels =", st.label_gap},
      {"  L  - Number of LABELS Across-the-Page =", st.labels_across},
      {"  M  - Horizontal-Spaces From the LEFT-MARGIN =", st.left_margin},
      {"  P  - Specified LINE-PRINTING Width (Chars.) =", st.printer_width}};
  for (const auto& [text, value] : rows) {
    sc.print(text);
    if (value > -1e8) sc.print_number(value);
    sc.newline();
  }
  sc.print(std::string(80, '-'));
  sc.locate(13, 3);
  sc.print(std::string(1, static_cast<char>(kBullet)) +
           "    Max.-Number Condensed/Compressed-Chars. possible for Print-Line =");
  sc.print_number(condensed_maximum(st.printer_width == 132 ? 132 : 80));
  sc.newline();
  sc.print("  E  - Specifying ALL 6 Lines for `Condensed'-Font(`Special-EFFECTS'-Code =`C')");
  sc.newline();
  sc.newline();
  put(sc, " ADDITIONAL VARIABLES OF INTEREST:", colours::kReverse);
  sc.newline();
  sc.newline();
  sc.tab(3);
  const std::string bullet(1, static_cast<char>(kBullet));
  if (!v.envelopes()) {
    sc.print(bullet + "    Additional ");
    put(sc, "VERTICAL-SPACING", colours::kBright);
    sc.print(" Between Labels (VS)=");
    sc.print_number(st.vertical_spacing);
    sc.print("Lines @ 6 Lines/Inch");
  } else {
    sc.print(bullet + "    ");
    put(sc, "Height", colours::kHeading);
    sc.print("-of-Envelope (VS) =");
    sc.print_number(st.vertical_spacing);
    sc.print("Lines @ 6 Lines/Inch. ");
    put(sc, "For Envelopes WITH a", colours::kBright);
    sc.newline();
    sc.tab(3);
    sc.print("     `Return-Address' OR an `Indicia', Minimum-Height(VS) should be 13 Lines.");
  }
  sc.locate(21, 3);
  sc.print(bullet + "    ");
  put(sc, " Printer `Special-Effects'-Codes (by Label-Lines):", colours::kReverse);
  // The line number is printed as a number, with its blanks.
  for (int r = 0; r < 2; ++r) {
    const int row = 22 + r;
    const int cols[] = {8, 33, 59};
    for (int i = 0; i < 3; ++i) {
      const int line = 1 + r + 2 * i;
      core::print_at(sc, row, cols[i],
                     "Line-# " + std::to_string(line) + " -Code = `" +
                         std::string(1, flag(st.line_effects[line])) + "'");
    }
  }
  core::key_pause(v.s, " Press ANY Key to Continue.", 25, 3);
  st.work_flag = 1;
}

// The print-line length check; false (after the variables view) when the line is too long.
bool length_check(Visit& v) {
  store_gaps(v);
  const LengthCheck lc = check_length(v.geometry());
  if (lc.fits) {
    v.st.device_width = static_cast<float>(lc.device_width);
    v.st.work_flag = 0;
    return true;
  }
  Screen& sc = v.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  v.s.speaker.beep();
  core::set_colour(sc, kBlinkReverse);
  sc.print(" Total Length of Print-Line Exceeds ");
  sc.print("User-Specified Line-Width of");
  sc.print_number(v.st.printer_width);
  sc.print(".");
  core::set_colour(sc, colours::kNormal);
  // The view follows on the next row, so that its rows stay above the ones it places.
  sc.newline();
  variables_view(v, false);
  v.st.work_flag = 1;
  build_picture(v);
  return false;
}

}  // namespace quillary::lblscrn3

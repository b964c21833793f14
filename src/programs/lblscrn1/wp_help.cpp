// The word-processor help of screen 1: the fifteen systems an interface file can be made
// for, and the number typed there.
#include <optional>

#include "core/combination_help.h"
#include "core/records.h"
#include "core/screen_conventions.h"
#include "programs/lblscrn1/steps.h"

namespace quillary::lblscrn1 {

namespace colours = core::colours;
using platform::Screen;

namespace {

// One system of the list: an asterisk marks the double-quoted, comma-delimited systems.
struct System {
  // Position of the first cell. For a quoted system the asterisk takes that cell and the text
  // starts one column further right.
  int row, col;
  bool quoted;
  const char* text;
};
// Quoted systems start further left, so that asterisk and blank do not push the numbers out of
// line: in the left column the 1 of "* 1)" and the 4 of "4)" both stand in column 6. The table is
// only drawn; the number typed is not looked up in it.
constexpr System kSystems[] = {
    {8, 4, true, " 1) EasyWriter-II"},   {8, 30, true, " 6) Xy-Write"},
    {8, 62, false, "11) WordPerfect"},   {10, 4, true, " 2) The WORD"},
    {10, 32, false, "7) SpellBinder"},   {10, 62, false, "12) WordPlus"},
    {12, 4, true, " 3) MultiMate"},      {12, 32, false, "8) SuperWriter"},
    {12, 60, true, " 13) WordStar"},     {14, 6, false, "4) PerfectWriter"},
    {14, 32, false, "9) VisiWord"},      {14, 62, false, "14) S A M N A"},
    {16, 6, false, "5) PowerText"},      {16, 29, true, " 10) VolksWriter"},
    {16, 60, true, " 15) DisplayWrite"}, {17, 66, false, "PC-WRITE"},
};

constexpr int kAnswerRow = 19, kAnswerCol = 73;

// Turns a value of 0 into no value and passes everything else on. The caller recognises a plain
// "0" itself, so a zero written in another way, such as "00", ends in the error.
std::optional<long> zero_refused(std::optional<long> v) {
  if (v && *v == 0) return std::nullopt;
  return v;
}

void draw(Screen& sc) {
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_at(sc, 1, 1, " Enter ", colours::kReverse);
  core::print_in(sc, " the Number (0, 1 - 15) corresponding to your Wordprocessing-System. An",
                 colours::kHeading);
  core::print_at(sc, 3, 1, "Interface-File (");
  core::print_in(sc, " INTRFACE.DAT / .DOC ", colours::kBright);
  sc.print(") of Selected Names-&-Addresses");
  sc.print(" will be");
  core::print_at(sc, 5, 1, "created ");
  core::print_in(sc, "on Disk", colours::kBright);
  sc.print(".");
  core::print_at(sc, 5, 50, "(0 = NO WORD-PROCESSING SYSTEM)", colours::kReverse);
  for (const System& sys : kSystems) {
    sc.locate(sys.row, sys.col);
    if (sys.quoted) core::print_in(sc, "*", colours::kBright);
    sc.print(sys.text);
  }
  core::print_at(sc, kAnswerRow, 60, "(");
  core::print_in(sc, " ", colours::kReverse);
  core::print_enter_symbol(sc);
  sc.print(" )");
  core::print_at(sc, 22, 1, "NOTE:", colours::kBright);
  sc.print(" The WP-Systems marked with an asterisk (` * ') produce a `double-quote,");
  core::print_at(sc, 23, 7,
                 "comma-delimited', Sequential, ASCII interface-file (`INTRFACE.DAT/.DOC').");
}

}  // namespace

// Returns only once a number from 0 to 15 is stored; any other input shows the error and asks
// again.
void wp_help(core::Session& s) {
  Screen& sc = s.screen;
  draw(sc);
  for (;;) {
    const std::string typed =
        core::read_typed_line(s, kAnswerRow, kAnswerCol, 6, platform::make_attr(7, 0));
    const std::size_t first = typed.find_first_not_of(' ');
    // Enter alone is none; otherwise a 0 is taken only when typed as exactly "0".
    const std::optional<long> v = first == std::string::npos ? std::optional<long>(0)
                                  : core::rtrim(typed.substr(first)) == "0"
                                      ? std::optional<long>(0)
                                      : zero_refused(core::whole_number(typed));
    // Blanks columns 71 to 76 and shows the number as it was understood, even one out of range.
    // Input without a value leaves the field blank.
    core::print_at(sc, kAnswerRow, 71, std::string(6, ' '), colours::kReverse);
    if (v) core::print_at(sc, kAnswerRow, kAnswerCol, std::to_string(*v), colours::kReverse);
    if (v && *v >= 0 && *v <= 15) {
      core::ChainState& st = s.state;
      st.wp_system = static_cast<float>(*v);
      // A 0 switches off both the file and the listing. The numbers 1 to 15 switch the file on and
      // leave the listing answer as it was.
      if (*v == 0) {
        st.wp_file_wanted = "N";
        st.wp_listing_wanted = "N";
      } else {
        st.wp_file_wanted = "Y";
      }
      return;
    }
    core::message_line(s, "ERROR. WORDPROCESSING SYSTEM DESIRED NOT (0, 1 - 15). RE-ENTER.", 9,
                       colours::kBright, false);
    // Removes the refused number, so the next input starts in an empty field.
    core::print_at(sc, kAnswerRow, 71, std::string(6, ' '), colours::kReverse);
  }
}

}  // namespace quillary::lblscrn1

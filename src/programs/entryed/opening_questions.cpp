// The three questions before the first entry: the additions listing (and the printer's line
// width), the date stamp, and duplicate checking.
#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

namespace {

// Asks until the number is exactly 80 or 132. The screen is cleared once, before the loop, so a
// repeated question appears below the error text.
void printer_width_question(Run& r) {
  platform::Screen& sc = r.s.screen;
  core::set_colour(sc, core::colours::kNormal);
  sc.cls();
  for (;;) {
    sc.print("   For Printer-Output, Enter the Line-Width (`80'/`132')-Characters");
    sc.print(":");
    core::print_enter_symbol(sc);
    const double width = core::basic_val(read_line(r.s, 8));
    if (width == 80 || width == 132) {
      r.s.state.printer_width = static_cast<float>(width);
      return;
    }
    sc.newline();
    sc.newline();
    sc.newline();
    core::print_in(sc, "Error. Printer's-Line-Width NOT `80' nor `132'. Re-enter.",
                   core::colours::kBright);
    for (int i = 0; i < 4; ++i) sc.newline();
  }
}

}  // namespace

// Puts the answers into the session state, where the rest of the program reads them as
// one-character strings.
void opening_questions(Run& r) {
  platform::Screen& sc = r.s.screen;
  auto& st = r.s.state;
  core::set_colour(sc, core::colours::kNormal);
  sc.cls();
  core::print_at(sc, 23, 71, "OPTION-#1", core::colours::kBright);
  sc.locate(1, 1);
  const std::uint8_t print = core::ask_one_key_entryed(
      r.s,
      [&] {
        core::print_in(sc, "Are these Entry-`ADDITIONS' to be printed?  (`Y'/`N')",
                       r.pal.print_question);
      },
      1, 70);
  st.print_additions = std::string(1, static_cast<char>(print));
  // Without a printed listing the width is not asked, and the state keeps the width it had.
  if (print == 'Y') printer_width_question(r);

  date_stamp_question(r);

  core::set_colour(sc, core::colours::kNormal);
  sc.cls();
  const std::uint8_t dup = core::ask_one_key_entryed(
      r.s,
      [&] {
        core::set_colour(sc, r.pal.dup_question);
        sc.print("Do you wish to check for DUPLICATE Entries each time a NEW Entry is added to");
        sc.newline();
        sc.newline();
        sc.print("the List?                   Press `Y'(Yes) or `N'(No).");
        core::set_colour(sc, core::colours::kNormal);
      },
      3, 72);
  // accept_entry searches for duplicates only when this is exactly "Y".
  st.dup_check_wanted = std::string(1, static_cast<char>(dup));
  // These two are reset only when duplicates are to be checked; after `N' they keep their former
  // values.
  if (dup == 'Y') {
    st.resume_entry = 0;
    st.index_reuse.assign(1, 'N');
  }
}

}  // namespace quillary::entryed

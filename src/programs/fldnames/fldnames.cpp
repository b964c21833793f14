/*
 * Asks which kind of name is to be changed and passes control to the matching screen, whose result
 * becomes the program's next step.
 */
#include "programs/fldnames/fldnames.h"

#include "core/screen_conventions.h"
#include "programs/fldnames/screens.h"

namespace quillary::fldnames {

namespace {

using core::colours::kNormal;

// The choice between the field names and the titles; F1 returns to the main menu.
char choose_mode(core::Session& s) {
  platform::Screen& sc = s.screen;
  core::set_colour(sc, kNormal);
  sc.cls();
  for (std::string_view line :
       {"OPTION - 13.", "------------", "", "Press `N' to modify the Field-NAMES of 7 fields.", "",
        "PRESS `A' to modify Addressee-Titles and/or their codes.", "",
        "Press `F1' to return to the Main-Menu."}) {
    sc.print(line);
    sc.newline();
  }
  core::OneKeyQuestion q;
  q.answer_row = 11;
  q.answer_col = 1;
  q.echo_row = 11;
  q.echo_col = 1;
  q.allowed = "NA";
  q.error_text = "YOUR CHOICE MUST BE EITHER AN `N' OR AN `A'. RE-ENTER.";
  q.error_row = 15;
  q.error_col = 1;
  return static_cast<char>(core::ask_one_key(s, q));
}

}  // namespace

core::Next run_fldnames(core::Session& s) {
  // The F1 trap is set before the first question because choose_mode already offers F1 as a way
  // out. That question allows just N and A, so an answer other than N means the titles.
  core::start_program(s, {.f1_trap = true});
  if (choose_mode(s) == 'N') return field_names_screen(s);
  return titles_screen(s);
}

}  // namespace quillary::fldnames

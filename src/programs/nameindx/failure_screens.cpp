// What NAMEINDX shows when an index cannot be built.
#include "core/program.h"
#include "core/screen_conventions.h"
#include "programs/nameindx/steps.h"

namespace quillary::nameindx {

namespace {

// Starts from wherever the caller left the cursor: both callers end on row 12, so four newlines
// put the caption on row 16. The key itself is discarded.
void standard_wait(core::Session& s) {
  platform::Screen& screen = s.screen;
  for (int i = 0; i < 4; ++i) screen.newline();
  screen.tab(21);
  core::print_in(screen, " PRESS ANY KEY WHEN READY TO CONTINUE. ", core::colours::kReverse);
  s.keyboard.wait_key();
}

}  // namespace

// Prints below what is already on the screen, without clearing it. The loaded argument is the
// number of keys read before memory ran out, which build_name_index passes on in OutOfKeyMemory.
void show_insufficient_memory(core::Session& s, std::uint64_t loaded) {
  platform::Screen& screen = s.screen;
  for (int i = 0; i < 3; ++i) s.speaker.beep();
  core::set_colour(screen, core::colours::kNormal);
  screen.newline();
  screen.newline();
  screen.print(" INSUFFICIENT INTERNAL-MEMORY AVAILABLE TO STORE THE PRE-SORT FILE OF SELECTED-");
  // The text above is 79 characters long, so the cursor is already past column 28 and the move to
  // the next row is left to tab().
  screen.tab(28);
  screen.print("ENTRIES PRIOR TO SORTING.");
  screen.newline();
  screen.print(s.state.rule_line);
  screen.newline();
  screen.newline();
  screen.print("ABLE TO PRE-PROCESS ONLY");
  // The strings on either side carry no blanks, so the gaps around the number come from
  // print_number.
  screen.print_number(static_cast<double>(loaded));
  screen.print("SELECTED-ENTRIES, EACH WITH A KEY-LENGTH OF");
  // Must agree with the name_key_length that run_nameindx sets.
  screen.print_number(25);
  screen.newline();
  screen.newline();
  screen.print("PRESSING ");
  core::print_in(screen, " ANY ", core::colours::kReverse);
  screen.print(" KEY WILL RETURN YOU TO THE MAIN-`Quillary'-MENU.");
  screen.newline();
  screen.newline();
  s.keyboard.wait_key();
}

// Shown before keep_master_order runs. Its text holds because reorder_master reports an unfit
// index before it renames anything.
void show_presort_unfit(core::Session& s) {
  platform::Screen& screen = s.screen;
  core::set_colour(screen, core::colours::kNormal);
  screen.cls();
  s.speaker.beep();
  screen.locate(7, 1);
  screen.print("THE PRE-SORT FILE, `PRSRTF', DOES NOT NAME EVERY ENTRY OF THE MASTER-FILE ONCE.");
  screen.newline();
  screen.newline();
  screen.print("THE MASTER-FILE STAYS IN ITS PRESENT ORDER AND THE NAME-INDEX IS INCOMPLETE.");
  screen.newline();
  screen.newline();
  screen.print("TRY THIS OPTION-#3, AGAIN.");
  screen.newline();
  standard_wait(s);
  screen.cls();
}

// One text serves every FileError that run_nameindx and its helpers catch; the kind of error is
// not passed in.
void show_cannot_complete(core::Session& s) {
  platform::Screen& screen = s.screen;
  core::set_colour(screen, core::colours::kNormal);
  screen.cls();
  screen.locate(7, 1);
  screen.print("CANNOT COMPLETE CREATION OF ALL INDEX-FILES AT THIS TIME BECAUSE OF THE NUMBER");
  screen.newline();
  screen.newline();
  screen.print("OF FILES ON THE HARD-DISK. ");
  screen.print("REMOVE ALL UNWANTED FILES FROM THE HARD-DISK AND TRY");
  screen.newline();
  screen.newline();
  screen.print("THIS OPTION-#3, AGAIN.");
  screen.newline();
  standard_wait(s);
  screen.cls();
}

}  // namespace quillary::nameindx

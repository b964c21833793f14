/*
 * Paints centred messages on the session's 80-column screen and presents them on the console.
 * show_working clears the screen and hides the cursor first; show_selected adds row 14 without
 * clearing, so it relies on that heading still being there. show_stop clears again, beeps and ends
 * in a key pause.
 */
#include "programs/select/screens.h"

#include "core/screen_conventions.h"
#include "platform/basic_text.h"

namespace quillary::select {

namespace {

// Gives a 1-based column: 20 characters start at (80 - 20) / 2 + 1 = 31. The test for 80 or more
// also keeps the unsigned subtraction from wrapping.
int centred(const std::string& text) {
  return text.size() >= 80 ? 1 : static_cast<int>((80 - text.size()) / 2) + 1;
}

void print_centred(platform::Screen& screen, int row, const std::string& text, core::Colour c) {
  core::print_at(screen, row, centred(text), text.substr(0, 80), c);
}

}  // namespace

void show_working(core::Session& s, bool name_index) {
  platform::Screen& screen = s.screen;
  core::set_colour(screen, core::colours::kNormal);
  screen.cls();
  screen.show_cursor(false);
  // A data set without a name is shown by its master file.
  const std::string name =
      s.state.data_set_name.empty() ? s.state.master_file : s.state.data_set_name;
  print_centred(screen, 10,
                name_index ? "PREPARING THE NAME-KEYS OF DATA-SET `" + name + "' FOR SORTING."
                           : "SELECTING AND SORTING THE ENTRIES OF DATA-SET `" + name + "'.",
                core::colours::kHeading);
  print_centred(screen, 12, "PLEASE WAIT.", core::colours::kNormal);
  s.console.present(screen);
}

void show_selected(core::Session& s, std::uint64_t count) {
  platform::Screen& screen = s.screen;
  const std::string text = "ENTRIES SELECTED:" + platform::number_item(static_cast<double>(count));
  print_centred(screen, 14, text, core::colours::kBright);
  s.console.present(screen);
}

void show_stop(core::Session& s, const std::string& line1, const std::string& line2) {
  platform::Screen& screen = s.screen;
  core::set_colour(screen, core::colours::kNormal);
  screen.cls();
  s.speaker.beep();
  print_centred(screen, 10, line1, core::colours::kBright);
  if (!line2.empty()) print_centred(screen, 12, line2, core::colours::kBright);
  core::key_pause(s, " PRESS ANY KEY TO CONTINUE. ", 16, 27);
}

}  // namespace quillary::select

/*
 * Draws the main menu, adds the summary of a finished run, and reads the option number.
 * draw_main_menu clears the screen, so show_run_summary has to follow it, and read_option comes
 * last, on the prompt already drawn. The functions share one row plan: options from row 5, the
 * prompt on row 21, the summary on rows 22 and 24 around the F1 hint on row 23.
 */
#include "programs/menu/menu_screen.h"

#include <cstdio>

#include "core/screen_conventions.h"
#include "programs/menu/contract.h"
#include "programs/menu/ui.h"

namespace quillary::menu {

namespace {
constexpr int kFirstOptionRow = 5, kPromptRow = 21, kAnswerCol = 52;
}  // namespace

void draw_main_menu(core::Session& s, const Settings& settings, const std::string& data_set) {
  ui::text(s);
  s.screen.show_cursor(false);
  s.screen.cls();
  ui::heading(s);
  ui::at(s, 1, 1, "`Quillary' MAILING-LIST and ADDRESS-BOOK SYSTEM");
  ui::bright(s);
  ui::at(s, 1, 71, "MAIN-MENU");
  ui::heading(s);
  ui::at(s, 2, 1, std::string(80, '-'));
  ui::text(s);
  ui::at(s, 3, 1, "Data-Set = `");
  ui::bright(s);
  s.screen.print(data_set);
  ui::text(s);
  s.screen.print("'");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%ld", master_entry_count(s.files, data_set));
  ui::at(s, 3, 25, "Entries: ");
  ui::bright(s);
  s.screen.print(buf);
  ui::text(s);
  ui::at(s, 3, 44, "Printer-Type: ");
  ui::bright(s);
  s.screen.print(std::to_string(settings.printer_type));
  ui::text(s);
  ui::at(s, 3, 63, "Display: ");
  ui::bright(s);
  s.screen.print(settings.display_type == kMonochromeDisplay ? "MONO" : "COLOUR");
  ui::text(s);

  for (const auto& o : menu_options()) {
    std::snprintf(buf, sizeof buf, "%2d.", o.number);
    ui::bright(s);
    // Option 1 lands on row 5 and option 14 on row 18, above the rule on row 20.
    ui::at(s, kFirstOptionRow + o.number - 1, 5, buf);
    ui::text(s);
    ui::at(s, kFirstOptionRow + o.number - 1, 10, o.title);
  }
  ui::heading(s);
  ui::at(s, 20, 1, std::string(80, '-'));
  ui::text(s);
  ui::at(s, kPromptRow, 5, "ENTER the OPTION-NUMBER (1-14) and press ");
  s.screen.print(ui::enter_symbol());
  s.screen.print(":");
  ui::at(s, 23, 5, "F1 in an option returns to this MAIN-MENU.");
}

void show_run_summary(core::Session& s, const std::vector<std::string>& lines) {
  const int rows[] = {22, 24};
  // Lines after the second are dropped, and 75 characters from column 5 end at column 79.
  for (std::size_t i = 0; i < lines.size() && i < 2; ++i)
    core::print_at(s.screen, rows[i], 5, lines[i].substr(0, 75),
                   i == 0 ? core::colours::kBright : core::colours::kNormal);
  core::set_colour(s.screen, core::colours::kNormal);
}

int read_option(core::Session& s) {
  for (;;) {
    core::FieldAnswer a =
        core::read_field_answer(s, kPromptRow, kAnswerCol, 2, core::FieldChars::kDigits);
    if (a.left) continue;  // already at the main menu
    // An empty answer becomes 0 and goes through the same check; the two-digit field keeps
    // std::stoi within range.
    int n = a.text.empty() ? 0 : std::stoi(a.text);
    if (find_option(n)) return n;
    ui::error_line(s, "ERROR. Option-Number must be from 1 to 14. RE-ENTER.");
  }
}

}  // namespace quillary::menu

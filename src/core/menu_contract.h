// The fourteen options of the main menu, the program each one runs, and the chain-state
// fields the menu sets before it runs an option.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/chain_state.h"
#include "core/menu_settings.h"

namespace quillary::core {

struct MenuOption {
  int number;
  const char* program;  // "" for the menu's own screens (Options 11 and 12)
  const char* title;
};

constexpr int kFindEntryOption = 11;
constexpr int kSettingsOption = 12;
constexpr int kExitOption = 14;

const std::array<MenuOption, 14>& menu_options();
// nullptr when the number is not an option.
const MenuOption* find_option(int number);
// The option a program is first run for from the menu (LBLSCRN1: 8); 0 when none.
int option_for_program(std::string_view program);
// The program that option `number` runs ("" for 11 and 12, and for a wrong number).
std::string_view program_for_option(int number);

// Home directory of the system's programs, in the drive-and-path form the exit procedure
// writes into the backup batch file.
constexpr const char* kHomeDirectory = "C:\\QUILLARY";

// Sets every field the option programs rely on the menu for: display type, option number,
// printer and diskette types, type 17's codes (`printer_codes`[1..8]), capacity, the rule
// line and prompt fillers, the data-set name
// and file names, the home directory and the standard entry-field positions. The hand-back
// markers of an earlier chain are cleared so that they never carry into a new option; run
// parameters that the programs keep from run to run are left as they are.
void set_menu_fields(ChainState& state, const Settings& settings, std::string_view data_set,
                     int option);

// A listing run (Options 4 to 7, or Option 10 for listings, `order_product` "P"), the only
// runs whose selection may mark entries (`mark_code`) and write sub-files.
bool listing_run(const ChainState& state);

// Run fields that belong to one run: a program sets them for its run and nothing clears
// them after it, so that MENU resets each, before every option that does not own it, and
// no run inherits the last one's choice (a single entry's master order, a mark code, a
// half-finished single-entry series, a ZIP-count filter).
struct RunFieldReset {
  const char* field;                 // the chain-state field's name
  bool (*owned_by)(int option);      // options that keep the value (nullptr: none)
  void (*reset)(ChainState& state);  // sets the field to its value between runs
};
// The table, in the order the resets are made.
const std::vector<RunFieldReset>& run_field_resets();
// Resets the fields the option does not own (set_menu_fields calls it).
void reset_run_fields(ChainState& state, int option);

}  // namespace quillary::core

// The menu's own screens besides the main menu.
#pragma once

#include <optional>
#include <string>

#include "core/session.h"
#include "programs/menu/contract.h"

namespace quillary::menu {

// Lets the user choose a data set of the data directory or create a new one. `current` is
// offered for Enter alone; with `can_leave` F1/Esc (or Enter alone) give nothing back.
std::optional<std::string> choose_data_set(core::Session& s, const std::string& current,
                                           bool can_leave);

// Option 11: finds entries by the first letters of their last name and shows their numbers.
void find_entry_screen(core::Session& s, const std::string& data_set);

// Option 12: the settings screen. Changes go to `settings` and are saved in MENU.SET.
void settings_screen(core::Session& s, Settings& settings);

}  // namespace quillary::menu

// The main-menu screen and the reading of an option number.
#pragma once

#include <string>
#include <vector>

#include "core/session.h"
#include "programs/menu/contract.h"

namespace quillary::menu {

void draw_main_menu(core::Session& s, const Settings& settings, const std::string& data_set);
// Reads the option as a number ended by Enter; a number that is not an option gets the
// error line and is asked again.
int read_option(core::Session& s);
// What the option just ended did (up to two lines), at rows 22 and 24 of the main menu,
// in line with the prompt.
void show_run_summary(core::Session& s, const std::vector<std::string>& lines);

}  // namespace quillary::menu

// The main-menu screen and the reading of an option number.
#pragma once

#include <string>

#include "core/session.h"
#include "programs/menu/contract.h"

namespace quillary::menu {

void draw_main_menu(core::Session& s, const Settings& settings, const std::string& data_set);
// Reads the option as a number ended by Enter; a number that is not an option gets the
// error line and is asked again.
int read_option(core::Session& s);

}  // namespace quillary::menu

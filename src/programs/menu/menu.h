// MENU, the main menu: starts every option with the chain state set up for it.
#pragma once

#include "core/program.h"
#include "core/session.h"

namespace quillary::menu {

core::Next run_menu(core::Session& session);

}  // namespace quillary::menu

// MENU's side of the system-wide contracts kept in core: the options and the fields set
// before each one, MENU.SET and the data sets. The names are used unqualified in MENU.
#pragma once

#include "core/data_sets.h"
#include "core/menu_contract.h"
#include "core/menu_settings.h"

namespace quillary::menu {

using core::capacity_error;
using core::create_data_set;
using core::data_set_exists;
using core::find_option;
using core::kColourDisplay;
using core::kExitOption;
using core::kFindEntryOption;
using core::kMaxCapacity;
using core::kMaxDataSetName;
using core::kMonochromeDisplay;
using core::kSettingsOption;
using core::list_data_sets;
using core::load_settings;
using core::master_entry_count;
using core::menu_options;
using core::MenuOption;
using core::normalize_data_set_name;
using core::program_for_option;
using core::save_settings;
using core::set_menu_fields;
using core::Settings;
using core::settings_from_state;

}  // namespace quillary::menu

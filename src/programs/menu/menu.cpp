#include "programs/menu/menu.h"

#include <cstdlib>

#include "core/run_parameters.h"
#include "platform/runner.h"
#include "programs/menu/contract.h"
#include "programs/menu/menu_screen.h"
#include "programs/menu/screens.h"
#include "programs/menu/ui.h"

namespace quillary::menu {

namespace {

// The data set the launcher was told to open (--data-set), if any.
std::string requested_data_set(const core::Session& s) {
  if (const char* env = std::getenv("QUILLARY_DATA_SET"); env && *env) return env;
  auto it = s.config.extra.find("QUILLARY_DATA_SET");
  return it == s.config.extra.end() ? std::string() : it->second;
}

// The data set to work on at the start of the system.
std::string start_data_set(core::Session& s, Settings& settings) {
  std::string requested = normalize_data_set_name(requested_data_set(s));
  if (!requested.empty()) {
    try {
      if (!data_set_exists(s.files, requested)) create_data_set(s.files, requested);
      return requested;
    } catch (const std::exception&) {
      // A data set that cannot be created here: the user chooses another one.
    }
  }
  std::string current = normalize_data_set_name(settings.data_set);
  if (!current.empty() && !data_set_exists(s.files, current)) current.clear();
  if (current.empty()) {
    auto sets = list_data_sets(s.files.data_dir());
    if (sets.size() == 1) current = sets.front();
  }
  return *choose_data_set(s, current, false);
}

// Option 14 with no exit program installed would leave the user no way out of the system:
// the menu then ends the system itself.
bool exit_program_missing(const core::Session& s) {
  return !s.config.program_dir.empty() &&
         !platform::find_program(s.config.program_dir, "EXITSAVE").has_value();
}

}  // namespace

core::Next run_menu(core::Session& s) {
  Settings settings = load_settings(s.files);
  std::string data_set;
  // A saved run-parameters file that could not be used, told on the menu.
  std::string notice;
  if (s.state.display_type == 0) {
    data_set = start_data_set(s, settings);
    notice = core::restore_run_parameters(s.files, data_set, s.state).message;
  } else {
    // Back from an option: the chain state carries the settings in force.
    settings = settings_from_state(s.state, settings);
    data_set = normalize_data_set_name(s.state.data_set_name);
    if (data_set.empty()) data_set = start_data_set(s, settings);
  }
  if (settings.data_set != data_set) {
    settings.data_set = data_set;
    save_settings(s.files, settings);
  }

  for (;;) {
    draw_main_menu(s, settings, data_set);
    if (!notice.empty()) ui::error_line(s, notice);
    notice.clear();
    int option = read_option(s);
    set_menu_fields(s.state, settings, data_set, option);
    if (option == kFindEntryOption) {
      find_entry_screen(s, data_set);
      continue;
    }
    if (option == kSettingsOption) {
      settings_screen(s, settings);
      if (settings.data_set != data_set)
        notice = core::restore_run_parameters(s.files, settings.data_set, s.state).message;
      data_set = settings.data_set;
      set_menu_fields(s.state, settings, data_set, option);
      continue;
    }
    if (option == kExitOption && exit_program_missing(s)) {
      ui::text(s);
      s.screen.cls();
      return core::Next::end();
    }
    return core::Next::to(std::string(program_for_option(option)));
  }
}

}  // namespace quillary::menu

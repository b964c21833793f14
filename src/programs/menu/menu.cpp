#include "programs/menu/menu.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/data_set_check.h"
#include "core/printer_codes.h"
#include "core/records.h"
#include "core/run_parameters.h"
#include "platform/files.h"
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

// What an Option 3 run that has just ended did, in two lines; nothing when the chain did
// not complete the indexes (its own screens said why).
std::vector<std::string> option3_summary(core::Session& s) {
  const core::ChainState& st = s.state;
  if (static_cast<int>(st.option_number) != 3) return {};
  const bool reordered = st.date_stamp == "1";
  if (!reordered && st.date_stamp != "2") return {};
  std::optional<long> indexed;
  try {
    if (s.files.exists(st.index_info_file))
      indexed = core::parse_index_info(
          platform::TextReader::read_all(s.files.resolve(st.index_info_file)));
  } catch (const std::exception&) {
  }
  if (!indexed) return {};
  const long free_records = std::max(0L, static_cast<long>(st.master_entries) - *indexed);
  return {"OPTION-3 DONE: " + std::to_string(*indexed) + " Entries indexed, " +
              std::to_string(free_records) + " free records left out.",
          reordered ? "The MASTER-FILE is now in NAME-order; its free records were removed."
                    : "The MASTER-FILE keeps its order (it could NOT be rewritten)."};
}

// Type 17's codes were kept only in the run-parameters file before MENU.SET held them: a
// MENU.SET without them takes the codes just restored from there, so that none is lost.
void adopt_saved_user_codes(core::Session& s, Settings& settings) {
  const core::UserPrinterCodes restored = core::user_printer_codes(s.state);
  if (restored == core::UserPrinterCodes{} || core::settings_hold_user_codes(s.files)) return;
  settings.user_codes = restored;
  save_settings(s.files, settings);
}

}  // namespace

core::Next run_menu(core::Session& s) {
  Settings settings = load_settings(s.files);
  std::string data_set;
  // A saved run-parameters file that could not be used, told on the menu.
  std::string notice;
  // Told on the menu once, after an Option 3 run.
  std::vector<std::string> summary;
  if (s.state.display_type == 0) {
    data_set = start_data_set(s, settings);
    notice = core::restore_run_parameters(s.files, data_set, s.state).message;
    adopt_saved_user_codes(s, settings);
    // A damaged file is told once, when the system starts on it.
    if (notice.empty()) notice = core::data_set_damage(s.files, data_set);
    if (notice.empty()) notice = core::settings_damage(s.files);
  } else {
    summary = option3_summary(s);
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
    if (!summary.empty()) show_run_summary(s, summary);
    summary.clear();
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
      if (settings.data_set != data_set) {
        notice = core::restore_run_parameters(s.files, settings.data_set, s.state).message;
        if (notice.empty()) notice = core::data_set_damage(s.files, settings.data_set);
      }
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

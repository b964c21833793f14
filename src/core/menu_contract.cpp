#include "core/menu_contract.h"

#include "core/records.h"

namespace quillary::core {

const std::array<MenuOption, 14>& menu_options() {
  static const std::array<MenuOption, 14> options{{
      {1, "ENTRYED", "DATA-ENTRY of NEW Entries"},
      {2, "SECONDOP", "CHANGE or DELETE Entries"},
      {3, "SELECT", "CREATE the SORTED INDEX-FILES (Name and Account-No.)"},
      {4, "LSTSCRN1", "LISTINGS / Rolodex-Cards by NAME"},
      {5, "LSTSCRN1", "LISTINGS / Rolodex-Cards by NAME within ZIP-CODE"},
      {6, "LSTSCRN1", "LISTINGS / Rolodex-Cards by NAME within CITY"},
      {7, "LSTSCRN1", "LISTINGS / Rolodex-Cards by NAME within ZIP-CODE within STATE"},
      {8, "LBLSCRN1", "LABELS / ENVELOPES / Interface-File by NAME"},
      {9, "LBLSCRN1", "LABELS / ENVELOPES / Interface-File by NAME within ZIP-CODE"},
      {10, "KEYORDER", "USER-DEFINED SORT-ORDER for Listings or Labels"},
      {11, "", "FIND an Entry's NUMBER by its NAME"},
      {12, "", "SETTINGS: Printer, Display, Diskettes, Capacity, Data-Set"},
      {13, "FLDNAMES", "FIELD-NAMES and ADDRESSEE-TITLES"},
      {14, "EXITSAVE", "EXIT the System (Save Run-Parameters, Backup)"},
  }};
  return options;
}

const MenuOption* find_option(int number) {
  for (const auto& o : menu_options())
    if (o.number == number) return &o;
  return nullptr;
}

int option_for_program(std::string_view program) {
  for (const auto& o : menu_options())
    if (program == o.program) return o.number;
  if (program == "NAMEINDX") return 3;
  return 0;
}

std::string_view program_for_option(int number) {
  const MenuOption* o = find_option(number);
  return o ? o->program : "";
}

void set_menu_fields(ChainState& state, const Settings& settings, std::string_view data_set,
                     int option) {
  state.display_type = static_cast<float>(settings.display_type);
  state.option_number = static_cast<float>(option);
  state.printer_type = static_cast<float>(settings.printer_type);
  state.diskette_type = settings.diskette_type;
  state.capacity = static_cast<float>(settings.capacity);
  state.rule_line = std::string(79, '-');
  state.prompt_filler_1 = std::string(8, '.');
  state.prompt_filler_2 = std::string(14, '.');
  set_data_set_files(state, data_set);
  state.home_directory = kHomeDirectory;
  standard_field_positions(state);

  // Hand-back markers belong to one chain of programs: an option started from the menu
  // begins afresh, with its opening questions.
  state.acct_index_built = 0;
  state.duplicating_mode = 0;
  state.resume_entry = 0;
  state.from_option_1 = 0;
  state.index_path_flag = option == 2 ? 1 : 0;
  if (state.index_reuse == "S" || state.index_reuse == "s") state.index_reuse = "N";
}

}  // namespace quillary::core

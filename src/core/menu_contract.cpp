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
  // The listing printer serves the first listing option unless --set says otherwise.
  if (program == "LSTPRINT") return 4;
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
  // Element 0 is the envelope indicia, kept from run to run by the label printer.
  for (int k = 1; k <= kPrinterCodeCount; ++k)
    state.printer_codes[k] = settings.user_codes[static_cast<std::size_t>(k - 1)];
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
  // NAMEINDX reports Option 3's outcome in `date_stamp` ("1" reordered, "2" order kept):
  // cleared first, so that the menu reports only a run that got that far.
  if (option == 3) state.date_stamp = " ";
  reset_run_fields(state, option);
}

namespace {

bool custom_order(int option) { return option == 10; }
// The listings, and Option 10, which leads to listings (and their sub-files) too.
bool listings(int option) { return (option >= 4 && option <= 7) || option == 10; }

}  // namespace

bool listing_run(const ChainState& state) {
  const int option = static_cast<int>(state.option_number);
  const char product = state.order_product.empty() ? ' ' : state.order_product[0];
  return (option >= 4 && option <= 7) || (option == 10 && (product == 'P' || product == 'p'));
}

const std::vector<RunFieldReset>& run_field_resets() {
  static const std::vector<RunFieldReset> table{
      {"order_source", &custom_order, [](ChainState& s) { s.order_source = " "; }},
      {"order_product", &custom_order, [](ChainState& s) { s.order_product = " "; }},
      {"mark_code", &listings, [](ChainState& s) { s.mark_code = "N"; }},
      // A series of single entries on one interface file ends where it began, in LBLSCRN1;
      // an option started from the menu starts a new interface file.
      {"entry_found", nullptr, [](ChainState& s) { s.entry_found = 0; }},
      {"wp_names_listed", nullptr, [](ChainState& s) { s.wp_names_listed = 0; }},
      {"wp_header_flag", nullptr, [](ChainState& s) { s.wp_header_flag = 0; }},
      {"media_prompt_shown", nullptr, [](ChainState& s) { s.media_prompt_shown = 0; }},
      {"zipcount_filter", nullptr, [](ChainState& s) { s.zipcount_filter = 0; }},
      // Screen 3's request for label screen 1 ("Y") belongs to the chain that made it; data
      // entry's date stamp ("Y" and six digits, or "N") is kept.
      {"date_stamp", nullptr,
       [](ChainState& s) {
         if (s.date_stamp == "Y" || s.date_stamp == "y") s.date_stamp = " ";
       }},
  };
  return table;
}

void reset_run_fields(ChainState& state, int option) {
  for (const RunFieldReset& f : run_field_resets())
    if (f.owned_by == nullptr || !f.owned_by(option)) f.reset(state);
}

}  // namespace quillary::core

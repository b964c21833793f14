#include "programs/select/select.h"

#include <system_error>

#include "core/account_index.h"
#include "core/records.h"
#include "platform/files.h"
#include "programs/select/screens.h"
#include "programs/select/steps.h"

namespace quillary::select {

namespace {

using core::Next;

char upper(const std::string& text) {
  if (text.empty()) return ' ';
  char c = text[0];
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// A change set that changed account numbers: each changed record's entry in the
// account-number index moves to its new place. When the index cannot be rewritten, the
// index-info line goes, so that the indexes no longer count as complete and Option 3
// builds them anew.
void keep_account_index(core::Session& s, const std::vector<core::AccountChange>& accounts) {
  const std::string& name = s.state.account_index_file;
  if (accounts.empty() || name.empty()) return;
  try {
    if (s.files.exists(name)) core::update_account_index(s.files.resolve(name), accounts);
  } catch (const platform::FileError&) {
    std::error_code ec;
    try {
      if (!s.state.index_info_file.empty())
        std::filesystem::remove(s.files.resolve(s.state.index_info_file), ec);
    } catch (const platform::FileError&) {
    }
  }
}

// The program that takes the selection over.
Next next_program(core::Session& s) {
  const core::ChainState& st = s.state;
  const char target = upper(st.subfile_target);
  if (target == 'H' || target == 'D') return Next::to("SUBSAVE");
  const int option = static_cast<int>(st.option_number);
  if (option >= 4 && option <= 7) return Next::to("LSTPRINT");
  if (option == 8 || option == 9) return Next::to("LBLSCRN3");
  const char product = upper(st.order_product);
  if (option == 10 && product == 'P') return Next::to("LSTPRINT");
  if (option == 10 && product == 'L') return Next::to("LBLSCRN3");
  return core::return_to_menu(s);
}

Next stop(core::Session& s, const std::string& line1, const std::string& line2 = "") {
  show_stop(s, line1, line2);
  return core::return_to_menu(s);
}

std::string disk_full_text(const platform::FileError& e) {
  return e.kind() == platform::FileError::Kind::kDiskFull
             ? "THE HARD-DISK IS FULL. REMOVE ALL UNWANTED FILES AND TRY AGAIN."
             : std::string(e.what()).substr(0, 78);
}

}  // namespace

Next run_select(core::Session& s) {
  core::start_program(s, {.f1_trap = false, .reads_field_names = false});
  core::ChainState& st = s.state;
  bool positions_set = false;
  for (int i = 1; i <= 23; ++i) positions_set = positions_set || st.field_from[i] != 0;
  if (!positions_set) core::standard_field_positions(st);

  const int option = static_cast<int>(st.option_number);
  const bool name_index = option >= 1 && option <= 3;
  show_working(s, name_index);

  std::filesystem::path master;
  try {
    master = s.files.resolve(st.master_file);
  } catch (const platform::FileError&) {
    return stop(s, "THE MASTER-FILE TO BE USED IS NOT ON DISK.");
  }
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(master, ec);
  const std::uint64_t records = ec ? 0 : size / core::kMasterRecordLength;
  if (records == 0) return stop(s, "THE MASTER-FILE TO BE USED IS NOT ON DISK.");
  if (records > kMaxEntries)
    return stop(s, "THE MASTER-FILE `" + st.master_file + "' HOLDS MORE THAN 65535 ENTRIES,",
                "MORE THAN AN INDEX-FILE CAN NAME. PLEASE REORGANIZE LIST.");

  // Large data sets show how far the work has got. Each pass has a progress line of its
  // own, ended with the pass, so that its last count is on the screen before anything else.
  const bool show_progress = records >= 2000;

  if (name_index) {
    std::uint64_t n = 0;
    try {
      run::ProgressLine progress(s, 24, records);
      n = write_presort_file(s.files.resolve("PRSRTF"), master,
                             show_progress ? &progress : nullptr);
    } catch (const platform::FileError& e) {
      // A partial pre-sort file is no input for the name sort: it goes.
      try {
        s.files.remove("PRSRTF");
      } catch (const platform::FileError&) {
      }
      return stop(s, "CANNOT WRITE THE PRE-SORT FILE, `PRSRTF'.", disk_full_text(e));
    }
    st.entry_count = static_cast<float>(n);
    return Next::to("NAMEINDX");
  }

  Criteria criteria = criteria_from(st);
  // The master file in its own order is read directly only when the run takes the master
  // file as it is (order source M) and nothing is selected; with criteria the run goes
  // through the selection index. The marker is never cleared by the screens that set it, so
  // one left by an earlier run is cleared here rather than spoil this run's order.
  if (static_cast<int>(st.as_is_run) == 17 && (criteria.selects() || upper(st.order_source) != 'M'))
    st.as_is_run = 0;
  const bool as_is = static_cast<int>(st.as_is_run) == 17;
  const SortPlan plan = sort_plan_from(st);

  Selection selection;
  {
    run::ProgressLine progress(s, 24, records);
    selection = scan_master(master, criteria, plan, show_progress ? &progress : nullptr);
  }
  std::filesystem::path index_path;
  try {
    index_path = s.files.resolve(st.selection_index_file);
  } catch (const platform::FileError& e) {
    return stop(s, "CANNOT WRITE THE INDX-FILE.", disk_full_text(e));
  }
  if (selection.records.empty()) {
    // An index of no entries is not left for a later run to offer again.
    std::filesystem::remove(index_path, ec);
    return stop(s, "NO ENTRIES OF THE MASTER-FILE MEET THE SELECTION-CRITERIA.");
  }
  if (selection.any_change) {
    std::vector<core::AccountChange> accounts;
    try {
      accounts = rewrite_master(master, criteria, selection.records);
    } catch (const platform::FileError& e) {
      return stop(s, "THE CHANGES COULD NOT BE WRITTEN; THE MASTER-FILE STAYS AS IT WAS.",
                  disk_full_text(e));
    }
    keep_account_index(s, accounts);
  }

  const std::vector<std::uint32_t> order =
      sort_positions(plan, selection.keys, selection.records.size());
  try {
    write_selection_index(index_path, selection.records, order);
    if (option == 5 || option == 9)
      write_zip_counts(s.files.resolve(core::data_set_files(st.data_set_name).zip_count), selection,
                       order);
  } catch (const platform::FileError& e) {
    return stop(s, "CANNOT WRITE THE INDX-FILE, `" + st.selection_index_file + "'.",
                disk_full_text(e));
  }
  st.entry_count = static_cast<float>(as_is ? records : selection.records.size());
  show_selected(s, selection.records.size());
  return next_program(s);
}

}  // namespace quillary::select

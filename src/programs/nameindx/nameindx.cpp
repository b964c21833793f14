#include "programs/nameindx/nameindx.h"

#include <exception>

#include "core/records.h"
#include "core/screen_conventions.h"
#include "platform/files.h"
#include "programs/nameindx/steps.h"

namespace quillary::nameindx {

namespace {

using core::Next;

// Second entry, from NUMINDEX: the option is finished. The index-info line is written only
// now, when the name index and the sorted account-number index both stand beside the
// master file they describe: a run cut off at any moment before leaves no line, and the
// next run builds the indexes again.
Next finish_option(core::Session& s) {
  s.state.acct_index_built = 0;
  try {
    const Paths paths = resolve_paths(s);
    if (std::filesystem::exists(paths.name_index))
      write_index_info(paths, static_cast<std::uint64_t>(s.state.index_count));
  } catch (const platform::FileError&) {
    show_cannot_complete(s);
    return Next::to("MENU");
  }
  core::set_colour(s.screen, core::colours::kNormal);
  s.screen.cls();
  const int option = static_cast<int>(s.state.option_number);
  return Next::to(option == 2 || option == 3 ? "MENU" : "ENTRYED");
}

// The index files are not complete: nothing half-built is left behind, so that the next
// run (or data entry) sees them missing and builds them again.
Next give_up_index(core::Session& s, const Paths& paths) {
  for (const auto* p : {&paths.tindx, &paths.merga, &paths.srtdnmt, &paths.orglistt,
                        &paths.name_index, &paths.index_info, &paths.account_index, &paths.prsrtf})
    remove_file(*p);
  show_cannot_complete(s);
  return Next::to("MENU");
}

std::uint64_t master_count(const Paths& paths) {
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(paths.master, ec);
  return ec ? 0 : static_cast<std::uint64_t>(size) / core::kMasterRecordLength;
}

// Option 3 after ORGLISTT could not be completed: the master file keeps its order and the
// account-number key file is built from it as it stands.
Next keep_master_order(core::Session& s, const Paths& paths, std::uint64_t n) {
  remove_file(paths.account_index);
  remove_file(paths.srtdnmt);
  remove_file(paths.orglistt);
  s.state.date_stamp = "2";
  s.state.entry_count = static_cast<float>(master_count(paths));
  s.state.index_count = static_cast<float>(n);
  try {
    write_account_keys(s, paths, /*skip_free=*/true, /*show_progress=*/true);
  } catch (const platform::FileError&) {
    remove_file(paths.account_index);
    show_cannot_complete(s);
    return Next::to("MENU");
  }
  return Next::to("NUMINDEX");
}

}  // namespace

Next run_nameindx(core::Session& s) {
  // Index building cannot be interrupted: no F1 trap for the whole run.
  core::start_program(s, {.f1_trap = false, .reads_field_names = false});
  s.keyboard.arm_f1(false);
  core::ChainState& st = s.state;
  if (st.acct_index_built == 1) return finish_option(s);

  const int option = static_cast<int>(st.option_number);
  const bool option3 = option == 3;
  const bool option1 = option == 1 && st.index_path_flag == 0;
  const bool option2 = option == 2 && st.index_path_flag == 1;
  if (!option3 && !option1 && !option2) return core::return_to_menu(s);
  if (option1) {
    st.index_reuse = "S";
    st.resume_entry = 0;
  }

  Paths paths;
  try {
    paths = resolve_paths(s);
  } catch (const platform::FileError&) {
    show_cannot_complete(s);
    return Next::to("MENU");
  }

  if (option3) {
    core::print_at(s.screen, 22, 13,
                   "CREATING NEW SORTED-NAME INDEX-FILE, `" + st.name_index_file + "'.",
                   core::colours::kHeading);
  } else {
    s.screen.locate(24, 1);
    for (int i = 0; i < 5; ++i) s.screen.newline();
  }
  s.console.present(s.screen);

  std::uint64_t n = 0;
  try {
    // The index-info line vouches for the index files beside the master file: its removal
    // reaches the disk before any of them or the master file changes, so that no crash can
    // leave an old line beside new files. (Only a line that was there costs a flush.)
    platform::remove_durably(paths.index_info);
    remove_file(paths.name_index);
    remove_file(paths.name_additions);
    if (!option3) remove_file(paths.account_index);
    n = build_name_index(s, paths);
  } catch (const OutOfKeyMemory& e) {
    remove_file(paths.tindx);
    remove_file(paths.merga);
    show_insufficient_memory(s, e.loaded);
    remove_file(paths.prsrtf);
    return core::return_to_menu(s);
  } catch (const platform::FileError&) {
    return give_up_index(s, paths);
  }
  st.index_count = static_cast<float>(n);
  st.name_key_length = 25;
  remove_file(paths.prsrtf);

  if (!option3) {
    try {
      // The same entries as the name index: a free record is found by no index.
      write_account_keys(s, paths, /*skip_free=*/true, /*show_progress=*/true);
    } catch (const platform::FileError&) {
      return give_up_index(s, paths);
    }
    // The master file keeps its records, free ones included: the entry count stays the
    // master file's record count, not the number of entries indexed.
    st.entry_count = static_cast<float>(master_count(paths));
    return Next::to("NUMINDEX");
  }

  // What the main menu reports of the run: the records the master file had, against the
  // entries indexed.
  st.master_entries = static_cast<float>(master_count(paths));
  const ReorderResult reordered = reorder_master(s, paths, n);
  if (reordered == ReorderResult::kDone || reordered == ReorderResult::kIndexLost) {
    // The master file was replaced: an earlier selection would print the wrong entries.
    remove_file(paths.selection_index);
    remove_file(paths.zip_count);
  }
  switch (reordered) {
    case ReorderResult::kDone:
      st.entry_count = static_cast<float>(n);
      st.date_stamp = "1";
      return Next::to("NUMINDEX");
    case ReorderResult::kMasterKept:
      return keep_master_order(s, paths, n);
    case ReorderResult::kIndexUnfit:
      // Rewriting the master file from such an index would lose entries or double them;
      // the user learns that the order was kept and that the name index is short.
      show_presort_unfit(s);
      return keep_master_order(s, paths, n);
    case ReorderResult::kIndexLost:
      st.entry_count = static_cast<float>(n);
      st.date_stamp = "1";
      return give_up_index(s, paths);
  }
  return Next::to("MENU");
}

}  // namespace quillary::nameindx

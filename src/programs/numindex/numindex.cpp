#include "programs/numindex/numindex.h"

#include <system_error>

#include "core/records.h"
#include "core/screen_conventions.h"
#include "platform/files.h"
#include "programs/numindex/account_sort.h"

namespace quillary::numindex {

namespace {

void remove_quietly(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::remove(p, ec);
}

// The account-number index could not be completed: an unsorted or partial key file is
// never left standing where readers expect a sorted one. The user is told why, as far as
// it is known.
void show_not_completed(core::Session& s, const std::string& label, bool disk_full) {
  platform::Screen& screen = s.screen;
  core::set_colour(screen, core::colours::kNormal);
  screen.cls();
  s.speaker.beep();
  screen.locate(7, 1);
  screen.print("CANNOT COMPLETE CREATION OF THE " + core::rtrim(label) + " INDEX-FILE, `" +
               s.state.account_index_file + "'.");
  screen.newline();
  screen.newline();
  screen.print(disk_full
                   ? "THE HARD-DISK IS FULL. REMOVE ALL UNWANTED FILES FROM THE HARD-DISK AND TRY"
                   : "ITS WORK-FILES `TINDX' AND `MERGA' COULD NOT BE WRITTEN. PLEASE TRY");
  screen.newline();
  screen.newline();
  screen.print("THIS OPTION-#3, AGAIN.");
  screen.newline();
  for (int i = 0; i < 4; ++i) screen.newline();
  screen.tab(21);
  core::print_in(screen, " PRESS ANY KEY WHEN READY TO CONTINUE. ", core::colours::kReverse);
  s.keyboard.wait_key();
  screen.cls();
}

}  // namespace

core::Next run_numindex(core::Session& s) {
  core::start_program(s, {.f1_trap = false, .reads_field_names = true});
  // The return trap is installed and switched off at once: the sort cannot be interrupted.
  s.keyboard.arm_f1(false);
  core::ChainState& st = s.state;
  const std::string label = s.field_names[7];

  platform::Screen& screen = s.screen;
  core::set_colour(screen, core::colours::kNormal);
  screen.cls();
  core::print_at(screen, 1, 8,
                 "CREATING NEW " + label + " INDEX-FILE, `" + st.account_index_file + "'.",
                 core::colours::kGreen);
  s.console.present(screen);

  AccountSortFiles files;
  try {
    files.key_file = s.files.resolve(st.account_index_file);
    files.tindx = s.files.resolve("TINDX");
    files.merga = s.files.resolve("MERGA");
  } catch (const platform::FileError&) {
    st.acct_index_built = 1;
    show_not_completed(s, label, false);
    return core::Next::to("NAMEINDX");
  }
  remove_quietly(files.merga);
  st.acct_index_built = 1;

  try {
    sort_account_keys(s, files);
    // The sorted file takes the key file's name in one rename; the key file is never
    // deleted first. TINDX was flushed before it, so the name stands for a whole file
    // whenever the rename reaches the disk. The folder is flushed when the index-info line
    // is written beside it at the end of the chain: the line's removal was put on the disk
    // before the indexes were touched, so until then a crash leaves no line and the indexes
    // are built again. A key file in another folder than the line has its folder flushed here.
    const bool flushed_at_the_end =
        files.key_file.parent_path() == s.files.resolve(st.index_info_file).parent_path();
    s.files.rename("TINDX", st.account_index_file, !flushed_at_the_end);
  } catch (const platform::FileError& e) {
    remove_quietly(files.tindx);
    remove_quietly(files.merga);
    remove_quietly(files.key_file);
    show_not_completed(s, label, e.kind() == platform::FileError::Kind::kDiskFull);
  }
  return core::Next::to("NAMEINDX");
}

}  // namespace quillary::numindex

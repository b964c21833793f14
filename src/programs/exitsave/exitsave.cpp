/*
 * Runs the exit dialogue from start to finish and does the file work between the questions.
 * Choosing to return leaves at once, before anything is saved or removed. Otherwise the parameters
 * may be saved, empty files are cleared away and a batch file may be written. A failed write is
 * shown to the user but does not stop the exit.
 */
#include "programs/exitsave/exitsave.h"

#include <exception>
#include <optional>
#include <string>

#include "core/records.h"
#include "core/run_parameters.h"
#include "core/screen_conventions.h"
#include "core/whole_file.h"
#include "platform/files.h"
#include "programs/exitsave/backup_batch.h"
#include "programs/exitsave/steps.h"

namespace quillary::exitsave {

namespace {

// A data-set file that is there but empty is removed; a missing one is passed over.
void remove_if_empty(core::Session& s, const std::string& name) {
  try {
    if (!name.empty() && s.files.exists(name) && s.files.size(name) == 0) s.files.remove(name);
  } catch (const std::exception&) {
    // A file that cannot be removed stays; nothing depends on its absence.
  }
}

// A marker file that cannot be read counts as missing, so the pattern falls back to the root
// directory.
std::optional<std::string> marker_content(core::Session& s) {
  try {
    if (!s.files.exists(kMarkerFile)) return std::nullopt;
    return platform::TextReader::read_all(s.files.resolve(kMarkerFile));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

core::Next end_of_system(core::Session& s) {
  try {
    s.files.remove(kMarkerFile);
  } catch (const std::exception&) {
    // The starting procedure removes it as well.
  }
  core::set_colour(s.screen, core::colours::kNormal);
  s.screen.cls();
  return core::Next::end();
}

}  // namespace

core::Next run_exitsave(core::Session& s) {
  core::start_program(s, {});
  const std::string& master = s.state.master_file;
  std::uint64_t length = 0;
  try {
    length = master.empty() ? 0 : s.files.size(master);
  } catch (const std::exception&) {
    length = 0;  // a master file that cannot be reached holds no data for this program
  }
  // Whole division drops an incomplete last record.
  const long entries = static_cast<long>(length / core::kMasterRecordLength);
  long diskettes = diskettes_needed(entries, s.state.diskette_type);
  // This tests the length, not the entries: a file shorter than one record gives 0 entries but
  // keeps the estimate of 2 diskettes.
  if (length == 0) {
    empty_data_set_notice(s);
    diskettes = 0;
  }

  // The marker file is left in place here, so a later exit can still read it.
  if (return_or_exit(s) == 'R') return core::Next::to("MENU");

  if (save_question(s) == 'Y') {
    const std::string error = core::write_whole_file(s.files, s.state.run_parameters_file,
                                                     core::format_run_parameters(s.state));
    if (!error.empty())
      failure_notice(s, 22,
                     "ERROR. Run-Parameters NOT saved in `" + s.state.run_parameters_file +
                         "': " + error + ".");
  }

  remove_if_empty(s, s.state.field_names_file);
  remove_if_empty(s, master);

  // The marker must be read before end_of_system removes it.
  const std::string pattern = data_set_pattern(master, marker_content(s));
  if (backup_question(s, pattern, diskettes) == 'N') return end_of_system(s);
  const char drive = drive_question(s);
  const std::string error = core::write_whole_file(
      s.files, kBatchFile, backup_batch(pattern, drive, s.state.home_directory));
  if (!error.empty())
    failure_notice(
        s, 10,
        "ERROR. The BACKUP was NOT prepared (" + std::string(kBatchFile) + "): " + error + ".");
  return end_of_system(s);
}

}  // namespace quillary::exitsave

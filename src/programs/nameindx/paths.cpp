/*
 * Turns the run's file names into one Paths that the steps share, and deletes work files without
 * reporting failure.
 */
#include <system_error>

#include "core/records.h"
#include "programs/nameindx/steps.h"

namespace quillary::nameindx {

Paths resolve_paths(core::Session& s) {
  const platform::FileSystem& f = s.files;
  Paths p;
  p.prsrtf = f.resolve("PRSRTF");
  p.tindx = f.resolve("TINDX");
  p.merga = f.resolve("MERGA");
  p.orglistt = f.resolve("ORGLISTT");
  p.srtdnmt = f.resolve("SRTDNMT");
  // A name that fails to resolve here throws to the caller, unlike the two below.
  p.master = f.resolve(s.state.master_file);
  p.name_index = f.resolve(s.state.name_index_file);
  p.index_info = f.resolve(s.state.index_info_file);
  p.name_additions = f.resolve(s.state.name_additions_file);
  p.account_index = f.resolve(s.state.account_index_file);
  // These two are only removed: a name that cannot be mapped leaves nothing to remove.
  try {
    // If this one throws, zip_count stays empty too.
    p.selection_index = f.resolve(s.state.selection_index_file);
    p.zip_count = f.resolve(core::data_set_files(s.state.data_set_name).zip_count);
  } catch (const platform::FileError&) {
  }
  return p;
}

// The error code is dropped, so a missing file, an empty path or a refused removal passes
// silently.
void remove_file(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace quillary::nameindx

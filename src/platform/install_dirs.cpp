/*
 * Derives the installation's folders from the running executable's own folder; failed lookups
 * yield an empty path or a "no" through the error_code instead of an exception.
 */
#include "platform/install_dirs.h"

namespace quillary::platform {

namespace fs = std::filesystem;

fs::path executable_dir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return exe.parent_path();
}

fs::path program_dir_for(const fs::path& launcher_dir) {
  std::error_code ec;
  if (fs::exists(launcher_dir / "MENU", ec)) return launcher_dir;
  // The ".." is cancelled in the text alone: /opt/q/bin gives /opt/q/libexec/quillary.
  const fs::path libexec = (launcher_dir / ".." / "libexec" / "quillary").lexically_normal();
  if (fs::is_directory(libexec, ec)) return libexec;
  return launcher_dir;
}

fs::path render_module_path(const fs::path& program_dir) {
  return program_dir / "quillary-render.so";
}

std::vector<fs::path> share_dirs(const fs::path& exe_dir) {
  std::vector<fs::path> dirs;
  // An empty folder would otherwise yield paths relative to the current directory.
  if (exe_dir.empty()) return dirs;
  dirs.push_back((exe_dir / ".." / "share" / "quillary").lexically_normal());         // bin/
  dirs.push_back((exe_dir / ".." / ".." / "share" / "quillary").lexically_normal());  // libexec/q/
#if defined(QUILLARY_BUILD_BIN_DIR) && defined(QUILLARY_SOURCE_DATA_DIR)
  std::error_code ec;
  // Compares the actual folders, not their spelling; a missing one counts as different.
  if (fs::equivalent(exe_dir, QUILLARY_BUILD_BIN_DIR, ec))
    dirs.emplace_back(QUILLARY_SOURCE_DATA_DIR);
#endif
  return dirs;
}

}  // namespace quillary::platform

// What a system cut off by a kill leaves behind: its private runtime folder and the
// temporary files of replacements it had not finished. The next start clears them.
#pragma once

#include <filesystem>
#include <optional>

namespace quillary::launcher {

// A runtime folder of this system: mode 0700 under `base`, with an owner file that stays
// locked (flock) while the launcher or any program it runs is alive (the lock is inherited
// by the programs). The owner file names the data directory.
struct RuntimeFolder {
  std::filesystem::path path;
  int lock_fd = -1;
};
std::optional<RuntimeFolder> make_runtime_folder(const std::filesystem::path& base,
                                                 const std::filesystem::path& data_dir);

// Removes every runtime folder of this user under `base` that no running system owns (its
// owner file not locked; a folder without one once it is a day old). Returns whether a
// running system works on `data_dir`.
bool remove_stale_runtime_folders(const std::filesystem::path& base,
                                  const std::filesystem::path& data_dir);

// Removes the temporary files a replacement leaves in the data directory when it is cut
// off (".NAME.XXXXXX" beside NAME). Only called when no running system uses the folder.
void remove_stale_temporary_files(const std::filesystem::path& data_dir);

}  // namespace quillary::launcher

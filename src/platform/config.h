// The settings of one run, from the environment and the data directory's quillary.conf
// (the environment wins). Keys: QUILLARY_PRINTER, QUILLARY_TODAY, QUILLARY_DRIVE_A..Z, plus
// the ones the launcher sets for the programs it starts (data directory, runtime directory,
// program directory, headless key script and screens file).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace quillary::platform {

struct Config {
  std::filesystem::path data_dir;                // QUILLARY_DATA (default: the current directory)
  std::filesystem::path runtime_dir;             // QUILLARY_RUNTIME: private hand-over folder
  std::filesystem::path program_dir;             // QUILLARY_PROGRAM_DIR: where the executables are
  std::string printer;                           // QUILLARY_PRINTER, default "file:<data>/LPT1.PRN"
  std::optional<std::string> today;              // QUILLARY_TODAY
  std::map<char, std::filesystem::path> drives;  // QUILLARY_DRIVE_A..Z
  bool headless = false;                         // QUILLARY_HEADLESS=1
  std::filesystem::path keys_file;               // QUILLARY_KEYS
  std::filesystem::path screens_file;            // QUILLARY_SCREENS
  // Any other key of quillary.conf, and any other QUILLARY_ variable of the environment
  // (which wins, as for the keys above).
  std::map<std::string, std::string> extra;

  // Reads the environment, then <data_dir>/quillary.conf for keys the environment leaves
  // unset. Lines are KEY=VALUE; blank lines and lines starting with # are ignored.
  static Config load();
  static Config load_from(const std::map<std::string, std::string>& env);
};

}  // namespace quillary::platform

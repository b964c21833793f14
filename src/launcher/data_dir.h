// The data directory: where it is, what a new one is given, and the installation files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillary::launcher {

// $XDG_DATA_HOME/quillary, else ~/.local/share/quillary; nothing when neither is known.
std::optional<std::filesystem::path> default_data_dir();

// The install's data folder (demo data set, default field names, text tables): a data
// folder beside the executable, the shared folder of an installed system, or the source
// tree's data folder.
std::optional<std::filesystem::path> install_data_dir(const std::filesystem::path& program_dir);

// Creates the data directory when it does not exist; a new (or empty) one gets the demo
// data set and a commented quillary.conf. Installation files that are missing are copied in
// every time. Returns an error text, or "" on success.
std::string prepare_data_dir(const std::filesystem::path& data_dir,
                             const std::optional<std::filesystem::path>& install_dir);

}  // namespace quillary::launcher

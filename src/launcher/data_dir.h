// The data directory: where it is, what a new one is given, and the installation files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillary::launcher {

// $XDG_DATA_HOME/quillary, else ~/.local/share/quillary; nothing when neither is known.
std::optional<std::filesystem::path> default_data_dir();

// The installation files (demo data set, default field names, text tables): PREFIX/share/
// quillary of an installed system, or the repository's data/ for the build tree.
std::optional<std::filesystem::path> install_data_dir();

// Creates the data directory when it does not exist; a new (or empty) one gets the demo
// data set and a commented quillary.conf. Installation files that are missing are copied in
// every time, from install_data_dir(), which is looked for only then. Returns an error
// text, or "" on success.
std::string prepare_data_dir(const std::filesystem::path& data_dir);

}  // namespace quillary::launcher

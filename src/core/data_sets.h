// The data sets of the data directory: every NAME.1 master file is one. A data-set name is
// one to eight letters or digits, kept in upper case, so that NAME.* names exactly the
// data set's files and no name can point outside the data directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace quillary::core {

constexpr std::size_t kMaxDataSetName = 8;
// The installed default field-names file, copied into a new data set as its NAME.2.
constexpr const char* kDefaultFieldNamesFile = "FLDNAMES.DEF";

// The name in upper case, or "" when it is not a valid data-set name.
std::string normalize_data_set_name(std::string_view typed);

// Data sets of the folder (names of NAME.1 files in any case), upper case, sorted.
std::vector<std::string> list_data_sets(const std::filesystem::path& data_dir);
bool data_set_exists(const platform::FileSystem& files, std::string_view name);
// Creates an empty master file NAME.1 and the field-names file NAME.2 (from the installed
// default, else the built-in default names); existing files are left as they are.
void create_data_set(const platform::FileSystem& files, std::string_view name);
// Entries in the master file: its length / 255, rounded down; 0 when it cannot be found.
// By data-set name, or by the master file's own name (the chain state's `master_file`). The
// file is only looked at, never created.
long master_entry_count(const platform::FileSystem& files, std::string_view name);
long master_file_entries(const platform::FileSystem& files, const std::string& master_file);

}  // namespace quillary::core

/*
 * Finds, counts and creates data sets, each recognised by its master file in the data directory.
 * Names from directory entries pass through the same normalizer that typed names can use, so a
 * file whose name breaks the rule is not listed. The lookups answer false or 0 when a file cannot
 * be reached, while creation lets errors through to the caller.
 */
#include "core/data_sets.h"

#include <algorithm>
#include <fstream>

#include "core/records.h"

namespace quillary::core {

namespace fs = std::filesystem;

std::string normalize_data_set_name(std::string_view typed) {
  if (typed.empty() || typed.size() > kMaxDataSetName) return {};
  std::string out;
  for (char c : typed) {
    // Plain ASCII arithmetic, independent of the locale: abc12 gives ABC12, while my-data gives
    // "".
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return {};
    out += c;
  }
  return out;
}

std::vector<std::string> list_data_sets(const fs::path& data_dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list; an error on the way ends the loop and
  // keeps the names found so far.
  for (fs::directory_iterator it(data_dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    std::string file = it->path().filename().string();
    if (file.size() < 3 || file.substr(file.size() - 2) != ".1") continue;
    std::string name = normalize_data_set_name(file.substr(0, file.size() - 2));
    // Where file names are case-sensitive, abc.1 and ABC.1 can both exist and would give the same
    // name twice.
    if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool data_set_exists(const platform::FileSystem& files, std::string_view name) {
  try {
    return files.exists(data_set_files(name).master);
  } catch (const std::exception&) {
    return false;
  }
}

void create_data_set(const platform::FileSystem& files, std::string_view name) {
  DataSetFiles f = data_set_files(name);
  fs::path master = files.resolve(f.master);
  // Opening the stream creates the file, but would also empty an existing one, so the test must
  // come first.
  if (!fs::exists(master)) std::ofstream(master, std::ios::binary);
  fs::path names = files.resolve(f.field_names);
  if (!fs::exists(names)) {
    std::string content;
    fs::path installed = files.resolve(kDefaultFieldNamesFile);
    if (fs::exists(installed)) content = platform::TextReader::read_all(installed);
    // 160 bytes is the length of seven quoted 20-character names with six commas; a shorter
    // installed file is replaced by the built-in names.
    if (content.size() < 160) content = format_field_names(default_field_names());
    platform::write_file_atomic(names, content);
  }
}

long master_file_entries(const platform::FileSystem& files, const std::string& master_file) {
  if (master_file.empty()) return 0;
  try {
    return static_cast<long>(files.size(master_file) / kMasterRecordLength);
  } catch (const std::exception&) {
    return 0;  // a master file that cannot be found holds no entries
  }
}

long master_entry_count(const platform::FileSystem& files, std::string_view name) {
  return master_file_entries(files, data_set_files(name).master);
}

}  // namespace quillary::core

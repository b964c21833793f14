/*
 * Builds the settings of a run from two key-value maps. load() gathers the QUILLARY_ variables and
 * hands them to load_from(), which must settle the data directory first, because that is where
 * quillary.conf is read and what relative paths in it start from. Each setting is then looked up
 * in the environment map before the file's map.
 */
#include "platform/config.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <system_error>

extern char** environ;

namespace quillary::platform {

namespace {

std::string trim(std::string s) {
  const char* blanks = " \t\r\n";
  const auto first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

// A file that cannot be opened gives an empty map, so the defaults apply. A key given twice keeps
// its last value.
std::map<std::string, std::string> read_conf(const std::filesystem::path& file) {
  std::map<std::string, std::string> out;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    // The first equals sign splits the line, so a value may contain more of them.
    const auto eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string key = trim(t.substr(0, eq));
    std::string value = trim(t.substr(eq + 1));
    // A value may be quoted to keep blanks at its ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (!key.empty()) out[key] = value;
  }
  return out;
}

// Linux keeps a link to the running executable here; if it cannot be read, the current directory
// serves instead.
std::filesystem::path exe_folder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

bool is_known_key(const std::string& key) {
  static const char* const kKnown[] = {
      "QUILLARY_DATA",  "QUILLARY_RUNTIME",  "QUILLARY_PROGRAM_DIR", "QUILLARY_PRINTER",
      "QUILLARY_TODAY", "QUILLARY_HEADLESS", "QUILLARY_KEYS",        "QUILLARY_SCREENS"};
  for (const char* k : kKnown)
    if (key == k) return true;
  // The prefix is 15 characters long, so index 15 is the drive letter and a longer name does not
  // match.
  return key.size() == 16 && key.compare(0, 15, "QUILLARY_DRIVE_") == 0 && key[15] >= 'A' &&
         key[15] <= 'Z';
}

}  // namespace

Config Config::load() {
  std::map<std::string, std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const char* entry = *e;
    if (std::strncmp(entry, "QUILLARY_", 9) != 0) continue;
    const char* eq = std::strchr(entry, '=');
    if (!eq) continue;
    env[std::string(entry, eq)] = eq + 1;
  }
  return load_from(env);
}

Config Config::load_from(const std::map<std::string, std::string>& env) {
  Config c;
  std::error_code ec;
  auto data = env.find("QUILLARY_DATA");
  c.data_dir = data != env.end() && !data->second.empty() ? std::filesystem::path(data->second)
                                                          : std::filesystem::current_path(ec);
  // A trailing slash survives normalizing as an empty file name. Taking the parent then turns
  // "/srv/data/" into "/srv/data", while the root directory is left as it is.
  c.data_dir = std::filesystem::absolute(c.data_dir, ec).lexically_normal();
  if (c.data_dir.has_filename() == false && c.data_dir.has_parent_path() &&
      c.data_dir != c.data_dir.root_path())
    c.data_dir = c.data_dir.parent_path();

  const auto conf = read_conf(c.data_dir / "quillary.conf");
  // Paths from the file are relative to the data directory; from the environment, to the
  // current directory (as a shell user expects).
  auto get = [&](const std::string& key) -> std::optional<std::string> {
    // A variable that is set but empty still wins here: an empty QUILLARY_PRINTER hides the file's
    // entry and leads to the default printer file.
    if (auto it = env.find(key); it != env.end()) return it->second;
    if (auto it = conf.find(key); it != conf.end()) return it->second;
    return std::nullopt;
  };
  auto get_path = [&](const std::string& key) -> std::optional<std::filesystem::path> {
    // For paths an empty variable counts as unset, unlike in get, and the file's entry is tried
    // next.
    if (auto it = env.find(key); it != env.end() && !it->second.empty())
      return std::filesystem::absolute(it->second, ec);
    if (auto it = conf.find(key); it != conf.end() && !it->second.empty()) {
      std::filesystem::path p(it->second);
      return p.is_absolute() ? p : c.data_dir / p;
    }
    return std::nullopt;
  };

  if (auto p = get_path("QUILLARY_RUNTIME")) c.runtime_dir = *p;
  // The executable's own folder is looked up only when no folder is set.
  if (auto p = get_path("QUILLARY_PROGRAM_DIR"))
    c.program_dir = *p;
  else
    c.program_dir = exe_folder();
  auto printer = get("QUILLARY_PRINTER");
  c.printer = printer && !trim(*printer).empty() ? trim(*printer)
                                                 : "file:" + (c.data_dir / "LPT1.PRN").string();
  if (auto t = get("QUILLARY_TODAY"); t && !trim(*t).empty()) c.today = trim(*t);
  for (char d = 'A'; d <= 'Z'; ++d) {
    if (auto p = get_path(std::string("QUILLARY_DRIVE_") + d)) c.drives[d] = *p;
  }
  if (auto h = get("QUILLARY_HEADLESS")) {
    const std::string v = trim(*h);
    // Only these three spellings, in lower case, switch it on; other values leave it off.
    c.headless = v == "1" || v == "yes" || v == "true";
  }
  if (auto p = get_path("QUILLARY_KEYS")) c.keys_file = *p;
  if (auto p = get_path("QUILLARY_SCREENS")) c.screens_file = *p;
  // The file's keys go in first so that the environment loop below can overwrite them.
  for (const auto& [key, value] : conf)
    if (!is_known_key(key)) c.extra[key] = value;
  // Other QUILLARY_ settings (of modules outside the platform) also win from the environment.
  for (const auto& [key, value] : env)
    if (key.rfind("QUILLARY_", 0) == 0 && !is_known_key(key)) c.extra[key] = value;
  return c;
}

}  // namespace quillary::platform

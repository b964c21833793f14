/*
 * Looks a setting up afresh on each call, with nothing cached, so an edit to quillary.conf counts
 * from the next call.
 */
#include "render/settings.h"

#include <cstdlib>
#include <fstream>

namespace quillary::render {

std::optional<std::string> render_setting(const std::filesystem::path& data_dir,
                                          const std::string& key) {
  // A variable set to the empty string still counts and hides the file's line.
  if (const char* env = std::getenv(key.c_str())) return std::string(env);
  std::ifstream in(data_dir / "quillary.conf");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string k = line.substr(start, eq - start);
    while (!k.empty() && (k.back() == ' ' || k.back() == '\t')) k.pop_back();
    // The first line with the key wins; later duplicates are not reached.
    if (k != key) continue;
    std::string v = line.substr(eq + 1);
    const auto vs = v.find_first_not_of(" \t");
    // KEY= with nothing after it yields an empty string, not nullopt.
    v = vs == std::string::npos ? "" : v.substr(vs);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
    return v;
  }
  return std::nullopt;
}

}  // namespace quillary::render

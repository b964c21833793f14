// The `quillary` command run as a real process in a temporary folder of its own, most often
// headless with a key script; its output, exit status and screens file read back.
//
//   quillary::tests::LauncherRun l;
//   auto r = l.headless(l.bin, "14<Enter>ENN", {"--data-set", "DEMO"});
//   EXPECT_EQ(r.status, 0) << r.err;
//
// The folder is removed when the LauncherRun is destroyed.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quillary::tests {

struct LaunchOutcome {
  int status = -1;  // the exit status; -1 when the process did not exit normally
  std::string out, err;
};

using EnvList = std::vector<std::pair<std::string, std::string>>;

class LauncherRun {
 public:
  // `data_name`: the data folder's name inside the temporary folder (not created here).
  explicit LauncherRun(const std::string& data_name = "data");
  ~LauncherRun();
  LauncherRun(const LauncherRun&) = delete;
  LauncherRun& operator=(const LauncherRun&) = delete;

  // Runs `bin_dir`/quillary with `args`, the clock fixed at 1990-06-15 10:30:00 and no data
  // set or printer from the caller's environment; `env` is set on top.
  LaunchOutcome run(const std::filesystem::path& bin_dir, const std::vector<std::string>& args,
                    const EnvList& env = {}) const;
  // The same headless over the data folder, with `keys` as the key script and the screens
  // written to the screens file; `extra` follows those arguments.
  LaunchOutcome headless(const std::filesystem::path& bin_dir, const std::string& keys,
                         const std::vector<std::string>& extra = {}, const EnvList& env = {}) const;

  // The screens file as a whole, and cut into dumps (header line and 25 rows each).
  std::string screens() const;
  std::vector<std::string> dumps() const;

  const std::filesystem::path dir;                     // the temporary folder
  const std::filesystem::path data;                    // the data folder inside it
  const std::filesystem::path bin = QUILLARY_BIN_DIR;  // the built executables
};

}  // namespace quillary::tests

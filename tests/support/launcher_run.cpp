/*
 * Starts the quillary executable as a child process with its output redirected to files in a
 * temporary folder, waits for it, and returns its status and text. A headless run writes the key
 * script first and then takes the same path. The screens file is read afterwards and split at its
 * headers. File names are fixed, so a later run in the same folder overwrites the earlier output.
 */
#include "support/launcher_run.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "support/files.h"

namespace fs = std::filesystem;

namespace quillary::tests {

namespace {

fs::path make_temp_dir() {
  std::string pattern = (fs::temp_directory_path() / "quillary-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

}  // namespace

// dir is declared before data in the class, so it already names the new folder when data is built
// from it.
LauncherRun::LauncherRun(const std::string& data_name)
    : dir(make_temp_dir()), data(dir / data_name) {}

LauncherRun::~LauncherRun() {
  std::error_code ec;
  fs::remove_all(dir, ec);
}

LaunchOutcome LauncherRun::run(const fs::path& bin_dir, const std::vector<std::string>& args,
                               const EnvList& env) const {
  const fs::path out = dir / "stdout", err = dir / "stderr";
  std::vector<std::string> all = {(bin_dir / "quillary").string()};
  all.insert(all.end(), args.begin(), args.end());
  // These pointers refer into the strings of `all`, which must not change from here on; execv
  // needs the closing null.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Empties the stdio buffers, or the child would inherit pending output and write it a second
  // time.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("QUILLARY_DATA_SET");
    unsetenv("QUILLARY_PRINTER");
    setenv("QUILLARY_TODAY", "1990-06-15 10:30:00", 1);
    // Applied after the defaults, so an entry here can replace even the fixed clock.
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit leaves without running the parent's exit handlers in
    // the child.
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return LaunchOutcome{};
  return LaunchOutcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_bytes(out),
                       read_bytes(err)};
}

LaunchOutcome LauncherRun::headless(const fs::path& bin_dir, const std::string& keys,
                                    const std::vector<std::string>& extra,
                                    const EnvList& env) const {
  write_bytes(dir / "keys", keys);
  std::vector<std::string> args = {"--data",
                                   data.string(),
                                   "--headless",
                                   "--keys",
                                   (dir / "keys").string(),
                                   "--screens",
                                   (dir / "screens").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return run(bin_dir, args, env);
}

std::string LauncherRun::screens() const { return read_bytes(dir / "screens"); }

std::vector<std::string> LauncherRun::dumps() const {
  std::vector<std::string> out;
  const std::string all = screens();
  std::size_t pos = 0;
  while ((pos = all.find("--- screen ", pos)) != std::string::npos) {
    // Searching from pos + 1 skips the current header: with headers at 0 and 900, the first dump
    // is bytes 0 to 899.
    const std::size_t next = all.find("--- screen ", pos + 1);
    out.push_back(all.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
    pos = next == std::string::npos ? all.size() : next;
  }
  return out;
}

}  // namespace quillary::tests

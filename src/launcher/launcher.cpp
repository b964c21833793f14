#include "launcher/launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

#include "core/chain_state.h"
#include "core/data_sets.h"
#include "core/menu_contract.h"
#include "core/menu_settings.h"
#include "launcher/backup.h"
#include "launcher/data_dir.h"
#include "launcher/leftovers.h"
#include "launcher/options.h"
#include "launcher/render_helper.h"
#include "platform/clock.h"
#include "platform/config.h"
#include "platform/files.h"
#include "platform/headless/headless_console.h"
#include "platform/install_dirs.h"
#include "platform/runner.h"
#include "platform/screen.h"

#ifndef QUILLARY_VERSION
#define QUILLARY_VERSION "0.0.0"
#endif

namespace quillary::launcher {

namespace fs = std::filesystem;

// The data set a started program works on: the named one, else the one of the last run,
// else the only one, else the demo data set.
std::string start_data_set(const std::string& named, const platform::FileSystem& files,
                           const core::Settings& settings) {
  if (!named.empty()) return named;
  std::string last = core::normalize_data_set_name(settings.data_set);
  if (!last.empty() && core::data_set_exists(files, last)) return last;
  auto sets = core::list_data_sets(files.data_dir());
  if (sets.size() == 1) return sets.front();
  for (const auto& s : sets)
    if (s == "DEMO") return s;
  return "";
}

namespace {

constexpr int kErrorStatus = 1;
constexpr int kUsageStatus = 2;
constexpr int kBackupFailedStatus = 4;
constexpr int kCannotRunStatus = 127;
// The executable of `quillary import` and `quillary export`, beside the programs.
constexpr char kExchangeHelper[] = "quillary-exchange";

int fail(const std::string& message, int status = kErrorStatus) {
  std::cerr << "quillary: " << message << "\n";
  return status;
}

fs::path program_directory(const char* argv0) {
  fs::path dir = platform::executable_dir();
  if (dir.empty()) {
    std::error_code ec;
    dir = fs::absolute(argv0, ec).parent_path();
  }
  return platform::program_dir_for(dir);
}

// Where the private folder for the hand-over between programs is made.
fs::path runtime_base() {
  fs::path base;
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (xdg && *xdg && fs::path(xdg).is_absolute() && fs::is_directory(xdg, ec) &&
      access(xdg, W_OK) == 0)
    base = xdg;
  else if (fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0)
    base = "/dev/shm";  // memory-backed like XDG_RUNTIME_DIR: a hand-over never touches a disk
  else
    base = fs::temp_directory_path(ec);
  if (base.empty()) base = "/tmp";
  return base;
}

void set_env(const char* key, const std::string& value) { setenv(key, value.c_str(), 1); }

// The hand-over for --start: the chain state the main menu sets, then the assignments.
std::string write_start_handover(const Options& o, const fs::path& data_dir,
                                 const fs::path& runtime_dir) {
  platform::FileSystem files(data_dir, {});
  core::Settings settings = core::load_settings(files);
  std::string data_set = start_data_set(o.data_set, files, settings);
  if (data_set.empty())
    return "no data set to start " + o.start_program + " with: give --data-set NAME";
  try {
    if (!core::data_set_exists(files, data_set)) core::create_data_set(files, data_set);
  } catch (const std::exception& e) {
    return "cannot create data set " + data_set + ": " + e.what();
  }
  core::ChainState state;
  core::set_menu_fields(state, settings, data_set, core::option_for_program(o.start_program));
  for (const auto& a : o.assignments) {
    std::string e = core::set_field(state, a);
    if (!e.empty()) return "--set " + a + ": " + e;
  }
  platform::Screen blank;
  platform::write_handover(runtime_dir,
                           platform::Handover{core::serialize(state), blank.save(), ""});
  return "";
}

// A printer destination of a known form (the renderer checks the options of its own, below).
bool known_printer_destination(const std::string& dest) {
  for (const char* prefix : {"file:", "command:", "device:", "pdf:", "spool:"})
    if (dest.rfind(prefix, 0) == 0) return true;
  if (dest == "off") return true;
  // off:N, N from 0 to 1000000 failures.
  if (dest.rfind("off:", 0) != 0 || dest.size() == 4 || dest.size() > 11) return false;
  long n = 0;
  for (std::size_t i = 4; i < dest.size(); ++i) {
    if (dest[i] < '0' || dest[i] > '9') return false;
    n = n * 10 + (dest[i] - '0');
  }
  return n <= 1000000;
}

#ifdef QUILLARY_HAVE_RENDER
bool rendered_destination(const std::string& dest) {
  return dest.rfind("pdf:", 0) == 0 || dest.rfind("spool:", 0) == 0;
}

// The render helper's check of a rendered destination: its exit status and what it wrote;
// nullopt (with the reason in `why`) when it could not be run or did not end normally.
std::optional<std::pair<int, std::string>> check_rendered_destination(const fs::path& program_dir,
                                                                      const std::string& dest,
                                                                      const fs::path& data_dir,
                                                                      std::string& why) {
  const fs::path helper = program_dir / kRenderHelper;
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    why = std::string("no pipe to ") + helper.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::string arg0 = helper.string(), command = kCheckPrinter, dir = data_dir.string(),
              destination = dest;
  char* argv[] = {arg0.data(), command.data(), destination.data(), dir.data(), nullptr};
  pid_t pid = 0;
  std::fflush(nullptr);
  const int error = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  if (error == 0) {
    char buf[1024];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  if (error != 0) {
    why = error == ENOENT ? helper.string() + " is not installed"
                          : "cannot run " + helper.string() + ": " + std::strerror(error);
    return std::nullopt;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status)) {
    why = helper.string() + " did not end normally";
    return std::nullopt;
  }
  return std::pair{WEXITSTATUS(status), text};
}
#endif

// The settings of the environment and of quillary.conf that every program reads: a value
// that no program could use is reported before the system starts, not met later as a clock
// that is not fixed or as a printer that seems to be switched off.
std::string settings_error(const fs::path& data_dir, const fs::path& program_dir) {
  std::map<std::string, std::string> env;
  for (const char* key : {"QUILLARY_PRINTER", "QUILLARY_TODAY"})
    if (const char* v = std::getenv(key)) env[key] = v;
  env["QUILLARY_DATA"] = data_dir.string();
  const platform::Config config = platform::Config::load_from(env);
  if (config.today && !platform::Clock::parse(*config.today))
    return "QUILLARY_TODAY '" + *config.today + "' is not a date and time YYYY-MM-DD HH:MM:SS";
  if (!known_printer_destination(config.printer))
    return "QUILLARY_PRINTER '" + config.printer +
           "' is not file:PATH, command:CMD ARGS, device:PATH, off, off:N, pdf:PATH or "
           "spool:QUEUE";
#ifdef QUILLARY_HAVE_RENDER
  // A pdf: or spool: destination with a bad option would fail at every opening as a
  // printer that is switched off. The rendering module is loaded for the check only then,
  // by the render helper.
  if (rendered_destination(config.printer)) {
    std::string why;
    const auto answer = check_rendered_destination(program_dir, config.printer, data_dir, why);
    if (answer && answer->first == kPrinterFault)
      return "QUILLARY_PRINTER '" + config.printer + "': " + answer->second;
    if (answer && answer->first == kRenderModuleMissing)
      why = "the rendering module cannot be loaded: " + answer->second;
    else if (answer && answer->first != kPrinterSound)
      why = std::string(kRenderHelper) + " ended with status " + std::to_string(answer->first);
    if (!why.empty()) {
      // The system still starts: the printing program reports the printer that cannot be
      // reached when it is opened, and the rest of the system works without it.
      std::fprintf(stderr, "quillary: QUILLARY_PRINTER '%s' is not checked: %s\n",
                   config.printer.c_str(), why.c_str());
    }
  }
#else
  (void)program_dir;
#endif
  return "";
}

pid_t g_child = 0;
void forward_signal(int sig) {
  if (g_child > 0) kill(g_child, sig);
}

int run_child(const fs::path& executable) {
  struct sigaction ignore {
  }, forward{}, old_int{}, old_quit{}, old_term{}, old_hup{};
  ignore.sa_handler = SIG_IGN;
  forward.sa_handler = forward_signal;
  sigemptyset(&ignore.sa_mask);
  sigemptyset(&forward.sa_mask);
  // Ctrl-C belongs to the running program (the terminal is restored there); the launcher
  // waits on so that it can clean up after it.
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  sigaction(SIGTERM, &forward, &old_term);
  sigaction(SIGHUP, &forward, &old_hup);
  std::fflush(nullptr);
  // The program gets Ctrl-C and Ctrl-\ as the launcher was given them (a launcher started
  // with them ignored passes that on), the termination signals at their defaults. Spawned,
  // not forked: the launcher's memory is not copied for a child that execs at once.
  sigset_t to_default;
  sigemptyset(&to_default);
  sigaddset(&to_default, SIGTERM);
  sigaddset(&to_default, SIGHUP);
  if (old_int.sa_handler != SIG_IGN) sigaddset(&to_default, SIGINT);
  if (old_quit.sa_handler != SIG_IGN) sigaddset(&to_default, SIGQUIT);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setsigdefault(&attr, &to_default);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  const std::string arg0 = executable.filename().string();
  char* child_argv[] = {const_cast<char*>(arg0.c_str()), nullptr};
  pid_t pid = 0;
  const int spawn_error =
      posix_spawn(&pid, executable.c_str(), nullptr, &attr, child_argv, environ);
  posix_spawnattr_destroy(&attr);
  int status = 0;
  if (spawn_error == 0) {
    g_child = pid;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    g_child = 0;
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  sigaction(SIGTERM, &old_term, nullptr);
  sigaction(SIGHUP, &old_hup, nullptr);
  if (spawn_error == EAGAIN || spawn_error == ENOMEM)
    return fail(std::string("cannot start a program: ") + std::strerror(spawn_error));
  if (spawn_error != 0) {
    // As a shell reports a program it found but could not run.
    std::fprintf(stderr, "quillary: cannot run %s: %s\n", executable.c_str(),
                 std::strerror(spawn_error));
    return kCannotRunStatus;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return kErrorStatus;
}

// After the system has ended: the backup the exit program asked for, if any.
int backup_after_exit(const fs::path& data_dir, int status) {
  platform::FileSystem files(data_dir, {});
  fs::path batch = files.resolve(kBackupBatchFile);
  std::error_code ec;
  if (!fs::exists(batch, ec)) return status;
  std::string text = platform::TextReader::read_all(batch);
  fs::remove(batch, ec);
  if (status != 0) return status;  // a system that did not end normally backs nothing up
  ParsedBatch parsed = parse_backup_batch(text);
  if (!parsed.request) return fail("backup not made: " + parsed.error, kBackupFailedStatus);
  platform::Config config = platform::Config::load();
  BackupResult r = run_backup(*parsed.request, data_dir, config.drives);
  if (!r.ok) return fail(r.message, kBackupFailedStatus);
  std::cout << "quillary: " << r.message << "\n";
  return status;
}

}  // namespace

int run_launcher(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = parse_options(args);
  if (!parsed.error.empty()) return fail(parsed.error + "\nTry 'quillary --help'.", kUsageStatus);
  const Options& o = parsed.options;
  if (o.help) {
    std::cout << usage_text();
    return 0;
  }
  if (o.version) {
    std::cout << "quillary " << QUILLARY_VERSION << "\n";
    return 0;
  }

  fs::path program_dir = program_directory(argv[0]);
  std::string program = o.start_program.empty() ? "MENU" : o.start_program;
  auto executable = platform::find_program(program_dir, program);
  if (!executable)
    return fail("program " + program + " is not installed in " + program_dir.string());

  std::error_code ec;
  fs::path data_dir;
  if (o.data_dir) {
    data_dir = fs::absolute(*o.data_dir, ec);
  } else {
    auto d = default_data_dir();
    if (!d) return fail("no data directory: give --data DIR (HOME is not set)");
    data_dir = *d;
  }
  data_dir = data_dir.lexically_normal();
  if (std::string e = prepare_data_dir(data_dir); !e.empty()) return fail(e);

  if (std::string e = settings_error(data_dir, program_dir); !e.empty()) return fail(e);

  fs::path keys, screens;
  if (o.headless) {
    keys = fs::absolute(o.keys_file, ec);
    try {
      platform::parse_key_script(platform::TextReader::read_all(keys));
    } catch (const std::exception& e) {
      return fail("key script " + keys.string() + ": " + e.what(), kUsageStatus);
    }
    if (!o.screens_file.empty()) {
      screens = fs::absolute(o.screens_file, ec);
      std::ofstream out(screens, std::ios::binary | std::ios::trunc);
      if (!out) return fail("cannot write the screens file " + screens.string(), kUsageStatus);
    }
  }

  // What a system cut off by a kill left behind goes first; the temporary files of the
  // data directory only when no running system works on it.
  const fs::path base = runtime_base();
  if (!remove_stale_runtime_folders(base, data_dir)) remove_stale_temporary_files(data_dir);
  auto folder = make_runtime_folder(base, data_dir);
  if (!folder) return fail(std::string("cannot create a runtime folder: ") + std::strerror(errno));
  const fs::path* runtime = &folder->path;

  set_env("QUILLARY_DATA", data_dir.string());
  set_env("QUILLARY_RUNTIME", runtime->string());
  set_env("QUILLARY_PROGRAM_DIR", program_dir.string());
  if (o.headless) {
    set_env("QUILLARY_HEADLESS", "1");
    set_env("QUILLARY_KEYS", keys.string());
    if (screens.empty())
      unsetenv("QUILLARY_SCREENS");
    else
      set_env("QUILLARY_SCREENS", screens.string());
  } else {
    unsetenv("QUILLARY_HEADLESS");
    unsetenv("QUILLARY_KEYS");
    unsetenv("QUILLARY_SCREENS");
  }
  if (o.data_set.empty())
    unsetenv("QUILLARY_DATA_SET");
  else
    set_env("QUILLARY_DATA_SET", o.data_set);

  // The exit program's backup batch file is only good for the run that wrote it, and the
  // directory-listing file tells it where the data set lives.
  platform::FileSystem files(data_dir, {});
  int status = 0;
  try {
    fs::remove(files.resolve(kBackupBatchFile), ec);
    try {
      // Not forced to the disk: only this run's backup reads it, it is removed when the
      // system ends, and the next start writes it again after a crash.
      platform::write_file_atomic(files.resolve(kDirectoryListingFile),
                                  directory_listing_text(core::kHomeDirectory),
                                  /*flush=*/false);
    } catch (const platform::FileError& e) {
      // A full disk must not keep the user out: the system starts, so that files can be
      // looked at, removed or the system left; only the backup listing is missing.
      std::cerr << "quillary: " << e.what()
                << ": the data directory's disk is full; free some space there\n";
    }
    if (!o.start_program.empty()) {
      if (std::string e = write_start_handover(o, data_dir, *runtime); !e.empty()) {
        fs::remove_all(*runtime, ec);
        return fail(e);
      }
    }
    status = run_child(*executable);
    status = backup_after_exit(data_dir, status);
    fs::remove(files.resolve(kDirectoryListingFile), ec);
  } catch (const std::exception& e) {
    status = fail(e.what());
  }
  fs::remove_all(*runtime, ec);
  if (folder->lock_fd >= 0) ::close(folder->lock_fd);
  return status;
}

namespace {

// Replaces the launcher with `helper` beside the programs, given the command line after
// the launcher's name; returns only when it cannot be run, with the reason said.
int exec_helper(const char* helper_name, int argc, char** argv) {
  const fs::path helper = program_directory(argv[0]) / helper_name;
  std::vector<char*> args(argv, argv + argc);
  args[0] = const_cast<char*>(helper.c_str());
  args.push_back(nullptr);
  ::execv(helper.c_str(), args.data());
  const int error = errno;
  if (error == ENOENT)
    std::fprintf(stderr, "quillary %s: %s is not installed\n", argv[1], helper.c_str());
  else
    std::fprintf(stderr, "quillary %s: cannot run %s: %s\n", argv[1], helper.c_str(),
                 std::strerror(error));
  return kErrorStatus;
}

}  // namespace

int exchange_command(int argc, char** argv) { return exec_helper(kExchangeHelper, argc, argv); }

int render_command(int argc, char** argv) {
#ifdef QUILLARY_HAVE_RENDER
  return exec_helper(kRenderHelper, argc, argv);
#else
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "quillary: the render command is not part of this build\n");
  return 1;
#endif
}

}  // namespace quillary::launcher

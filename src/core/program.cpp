#include "core/program.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "core/printer_error.h"
#include "core/screen_conventions.h"
#include "platform/devices.h"
#include "platform/headless/headless_console.h"
#include "platform/runner.h"

namespace quillary::core {

namespace fs = std::filesystem;

// ---- Start-up and the return to the main menu ----------------------------------------

void start_program(Session& session, const ProgramTraits& traits) {
  if (session.state.display_type == 0) {
    set_colour(session.screen, colours::kNormal);
    session.screen.cls();
  }
  session.keyboard.arm_f1(traits.f1_trap);
  session.printer_retry = 0;
  if (traits.reads_field_names) {
    std::string content;
    try {
      // The name is looked up once; a missing file is not opened (no exception for it).
      const std::string& name = session.state.field_names_file;
      if (!name.empty()) {
        const fs::path path = session.files.resolve(name);
        std::error_code ec;
        if (fs::exists(path, ec)) content = platform::TextReader::read_all(path);
      }
    } catch (const std::exception&) {
      // An unreadable field-names file gives the default names, as a missing one does.
      content.clear();
    }
    session.field_names = parse_field_names(content);
  }
}

std::string returning_line() {
  return std::string(29, '.') + "RETURNING TO MAIN-MENU" + std::string(29, '.');
}

Next return_to_menu(Session& session) {
  session.keyboard.arm_f1(false);
  platform::Screen& screen = session.screen;
  set_colour(screen, colours::kNormal);
  screen.cls();
  const bool index_builder =
      session.program_name == "NAMEINDX" || session.program_name == "NUMINDEX";
  screen.locate(index_builder ? 14 : 13, 1);
  screen.print(returning_line());
  if (!session.printer_failure.empty()) {
    // The printer gave up after its retry: the user learns why before the menu.
    message_line(session, session.printer_failure.substr(0, 79), 1, colours::kUrgent);
    session.printer_failure.clear();
    session.pause_ms(3000);
  } else if (session.program_name == "ENTRYED") {
    session.pause_ms(3000);
  }
  return Next::to("MENU");
}

Next run_with_f1_cleanup(Session& session, const std::function<Next()>& body,
                         const std::function<void()>& cleanup) {
  try {
    return body();
  } catch (const platform::ReturnToMenu&) {
    session.keyboard.arm_f1(false);
    try {
      if (cleanup) cleanup();
    } catch (const PrinterGaveUp&) {
      // The printer failed again during the clean-up: the routine below is where it leads.
    } catch (const platform::PrinterError&) {
      // A clean-up statement sent without the retry rule: the menu is reached all the same.
    }
    return return_to_menu(session);
  } catch (const PrinterGaveUp&) {
    return return_to_menu(session);
  }
}

Next run_entry(Session& session, EntryFunction entry) {
  try {
    return entry(session);
  } catch (const platform::ReturnToMenu&) {
    return return_to_menu(session);
  } catch (const PrinterGaveUp&) {
    return return_to_menu(session);
  }
}

void show_not_installed(Session& session, const std::string& program) {
  platform::Screen& screen = session.screen;
  set_colour(screen, colours::kNormal);
  screen.cls();
  const std::string text = program + " IS NOT INSTALLED IN THIS SYSTEM.";
  const int col = text.size() < 80 ? static_cast<int>((80 - text.size()) / 2) + 1 : 1;
  print_at(screen, 11, col, text.substr(0, 80), colours::kBright);
  screen.locate(13, 1);
  screen.print(returning_line());
  session.pause_ms(3000);
}

// ---- Running a chain in one process ---------------------------------------------------

Next run_chain(Session& session, const ProgramRegistry& registry, const std::string& start) {
  std::string name = start;
  for (;;) {
    auto it = registry.find(name);
    if (it == registry.end()) return Next::to(name);
    // What a transfer loses: the program's traps and its printer-retry flag.
    session.keyboard.arm_f1(false);
    session.printer_retry = 0;
    session.program_name = name;
    session.console.set_program_name(name);
    Next next = run_entry(session, it->second);
    // The program's printing ends with the program: a spooler job is handed over now, and
    // the next program starts new paper.
    platform::finish_printers();
    if (next.ends_system()) return next;
    name = next.program;
  }
}

// ---- The executable's main ------------------------------------------------------------

namespace {

void report(const std::string& program, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), text.c_str());
}

fs::path own_directory(char** argv) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) return exe.parent_path();
  if (argv != nullptr && argv[0] != nullptr)
    return fs::absolute(fs::path(argv[0]), ec).parent_path();
  return fs::current_path(ec);
}

std::unique_ptr<platform::Console> make_console(const platform::Config& config) {
  if (!config.headless) {
    const platform::ConsoleFactory terminal = platform::terminal_factory();
    if (terminal == nullptr) throw std::runtime_error("this executable has no terminal");
    return terminal();
  }
  std::ifstream in(config.keys_file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the key script " + config.keys_file.string());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::make_unique<platform::HeadlessConsole>(platform::parse_key_script(text),
                                                     config.screens_file);
}

void restore_handover(Session& session) {
  if (session.config.runtime_dir.empty()) return;
  std::optional<platform::Handover> handover = platform::take_handover(session.config.runtime_dir);
  if (!handover) return;
  // A hand-over of another layout is not trusted: the program starts as if run directly.
  if (std::optional<ChainState> state = parse_chain_state(handover->chain_state)) {
    session.state = std::move(*state);
  }
  session.screen.restore(handover->screen);
  session.console.restore_handover_state(handover->console);
}

// The hand-over folder must exist and be private; a program started without the launcher
// gets a fresh private folder that the programs after it inherit.
void ensure_runtime_dir(Session& session) {
  fs::path& dir = session.config.runtime_dir;
  if (dir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "quillary-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error(std::string("cannot create a runtime folder: ") +
                               std::strerror(errno));
    }
    dir = pattern;
    setenv("QUILLARY_RUNTIME", pattern.c_str(), 1);
    return;
  }
  std::error_code ec;
  if (!fs::exists(dir, ec)) {
    fs::create_directories(dir);
    ::chmod(dir.c_str(), 0700);
  }
}

int transfer(Session& session, const std::string& name, const Next& next) {
  // The program's printing ends before the next program starts or the system ends (a
  // spooler job is handed over now); the console is put back first when nothing follows,
  // so that a spooler's complaint is seen.
  if (next.ends_system()) {
    session.console.shutdown();
    platform::finish_printers();
    return 0;
  }
  platform::finish_printers();
  std::optional<fs::path> exe = platform::find_program(session.config.program_dir, next.program);
  if (!exe && next.program != "MENU") {
    show_not_installed(session, next.program);
    exe = platform::find_program(session.config.program_dir, "MENU");
  }
  if (!exe) {
    session.console.shutdown();
    report(name, "MENU is not installed in " + session.config.program_dir.string());
    return 1;
  }
  ensure_runtime_dir(session);
  try {
    platform::write_handover(
        session.config.runtime_dir,
        {serialize(session.state), session.screen.save(), session.console.handover_state()});
  } catch (const std::exception& e) {
    // The system cannot go on without its hand-over; the user learns what to do.
    throw std::runtime_error(
        std::string(e.what()) + ". The system ends here; the data files are as " + name +
        " left them. Free some space in " + session.config.runtime_dir.parent_path().string() +
        " (or set XDG_RUNTIME_DIR to a folder with room) and start quillary again.");
  }
  session.console.prepare_exec();
  platform::exec_program(*exe);
  const int err = errno;
  std::error_code ec;
  fs::remove(platform::handover_path(session.config.runtime_dir), ec);
  session.console.shutdown();
  report(name, "cannot run " + exe->string() + ": " + std::strerror(err));
  return 1;
}

}  // namespace

int program_main(const std::string& name, EntryFunction entry, int /*argc*/, char** argv) {
  platform::Config config;
  std::unique_ptr<platform::Console> console;
  try {
    config = platform::Config::load();
    if (config.program_dir.empty()) config.program_dir = own_directory(argv);
    console = make_console(config);
  } catch (const std::exception& e) {
    report(name, e.what());
    return 1;
  }
  Session session(std::move(config), std::move(console));
  try {
    restore_handover(session);
    session.program_name = name;
    session.console.set_program_name(name);
    const Next next = run_entry(session, entry);
    return transfer(session, name, next);
  } catch (const platform::ScriptExhausted&) {
    session.console.shutdown();
    platform::finish_printers();
    return 3;
  } catch (const std::exception& e) {
    session.console.shutdown();
    platform::finish_printers();
    report(name, e.what());
    return 1;
  }
}

}  // namespace quillary::core

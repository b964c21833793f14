// The program skeleton every program's entry function runs in: start-up, the F1 trap, the
// printer-error handler, the return-to-menu routine and the transfer by name.
//
// A program's entry function looks like this:
//
//   Next run_lblscrn2(Session& s) {
//     core::start_program(s, {.f1_trap = true, .reads_field_names = true});
//     ... screens ...
//     return Next::to("LBLSCRN3");
//   }
//
// F1 (while armed) and a second printer failure leave the entry function as exceptions
// (platform::ReturnToMenu, core::PrinterGaveUp); the skeleton around the entry function
// (program_main, run_chain) catches them, runs the return-to-menu routine and runs MENU.
// A program whose F1 handler must clean up first (ENTRYED's form feed) wraps its work in
// run_with_f1_cleanup, whose clean-up may use the entry function's own objects.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/session.h"

namespace quillary::core {

// What runs after a program: another program by name, or the end of the system.
struct Next {
  std::string program;  // empty: the system ends
  static Next to(std::string name) { return Next{std::move(name)}; }
  static Next end() { return Next{}; }
  bool ends_system() const { return program.empty(); }
  bool operator==(const Next&) const = default;
};

using EntryFunction = Next (*)(Session&);
// The executable's main for a program: builds the Session from the environment and the
// hand-over (the headless console for a key script, else the terminal the executable
// registered, platform::terminal_factory()), runs the entry function, then transfers to
// the next program (or, when it is not installed, shows a clear message and runs MENU).
// Exit status 3 when a headless key script is used up; 1 when the console is for people
// and the executable has none.
int program_main(const std::string& name, EntryFunction entry, int argc, char** argv);

// Programs known in this process, for running a whole chain in one process in tests.
using ProgramRegistry = std::map<std::string, EntryFunction>;
// Runs `start`, then every program it names, until the system ends, a program is not in
// the registry (its name is returned) or the key script is used up (ScriptExhausted passes).
Next run_chain(Session& session, const ProgramRegistry& registry, const std::string& start);

// ---- Start-up --------------------------------------------------------------------------

// What the common start-up sequence does for one program.
struct ProgramTraits {
  bool f1_trap = false;            // F1 returns to the main menu for the whole run
  bool reads_field_names = false;  // read the seven user field names into session.field_names
};

// The start-up sequence, first thing in every entry function: a program started directly
// (display type 0) clears the screen, otherwise the screen stays as the previous program
// left it; the F1 trap is armed or disarmed; the printer-retry flag is 0; the field names
// are read from the data set's field-names file (the defaults when it is missing or short).
void start_program(Session& session, const ProgramTraits& traits);

// ---- Return to the main menu -----------------------------------------------------------

// The 80-character line: 29 full stops, "RETURNING TO MAIN-MENU", 29 full stops.
std::string returning_line();
// The return-to-menu routine: F1 disarmed, screen cleared white on black, the line at row 13
// (row 14 in NAMEINDX and NUMINDEX), ENTRYED's 3-second pause; returns Next::to("MENU").
// The program is known by session.program_name.
Next return_to_menu(Session& session);

// Runs `body`; F1 inside it runs `cleanup` (with the entry function's objects still alive),
// then the return-to-menu routine. A second printer failure goes straight to the routine,
// without the clean-up.
Next run_with_f1_cleanup(Session& session, const std::function<Next()>& body,
                         const std::function<void()>& cleanup);

// Runs an entry function the way the skeleton does: F1 and a second printer failure
// escaping from it become the return-to-menu routine and MENU.
Next run_entry(Session& session, EntryFunction entry);

// ---- Not-installed programs -----------------------------------------------------------

// The notice shown when a program to be run is not installed (then MENU runs instead).
void show_not_installed(Session& session, const std::string& program);

}  // namespace quillary::core

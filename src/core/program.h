// The program skeleton every program's entry function runs in: start-up, the F1 trap, the
// printer-error handler, the return-to-menu routine and the transfer by name.
#pragma once

#include <functional>
#include <map>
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
// hand-over, runs the entry function, then transfers to the next program (or, when it is
// not installed, shows a clear message and runs MENU). Exit status 3 when a headless key
// script is used up.
int program_main(const std::string& name, EntryFunction entry, int argc, char** argv);

// Programs known in this process, for running a whole chain in one process in tests.
using ProgramRegistry = std::map<std::string, EntryFunction>;
// Runs `start`, then every program it names, until the system ends, a program is not in
// the registry (its name is returned) or the key script is used up (ScriptExhausted passes).
Next run_chain(Session& session, const ProgramRegistry& registry, const std::string& start);

}  // namespace quillary::core

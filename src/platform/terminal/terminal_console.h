// The terminal back end (ncursesw): shows the screen model on a real terminal and turns the
// terminal's keys into the system's key codes.
#pragma once

#include <memory>

#include "platform/console.h"

namespace quillary::platform {

// Takes over the terminal (throws std::runtime_error with a clear text when standard input
// or output is not a terminal). The terminal is restored on shutdown, on exit, on a crash
// signal and on Ctrl-C.
std::unique_ptr<Console> make_terminal_console();

}  // namespace quillary::platform

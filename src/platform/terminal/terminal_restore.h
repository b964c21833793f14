// Gives the terminal back when the process ends in any way other than an orderly shutdown:
// a crash signal (restore, then die of the same signal), Ctrl-C, SIGTERM or a hang-up
// (restore, then end as that signal would), or exit() without a shutdown.
#pragma once

#include <termios.h>

#include <string>

namespace quillary::platform::terminal {

// Arms the handlers. `restore` is the byte sequence that puts the display back (leaves the
// program's screen, shows the cursor, plain colours); `modes` are the terminal modes to put
// back. `on_exit` runs from exit() while armed (it may use curses).
void arm_restore(const std::string& restore, const termios& modes, void (*on_exit)());
// After an orderly shutdown: the handlers go back to what they were.
void disarm_restore();
// Restores the terminal now (async-signal-safe) without ending the process.
void restore_now();

}  // namespace quillary::platform::terminal

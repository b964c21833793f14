// The `quillary` command: prepares the data and runtime directories, starts the main menu
// (or the named program) as a child process, waits for the system to end, runs the backup
// procedure the exit program asked for and removes the runtime directory.
#pragma once

namespace quillary::launcher {

int run_launcher(int argc, char** argv);

}  // namespace quillary::launcher

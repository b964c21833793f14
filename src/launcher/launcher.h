// The `quillary` command: prepares the data and runtime directories, starts the main menu
// (or the named program) as a child process, waits for the system to end, runs the backup
// procedure the exit program asked for and removes the runtime directory.
#pragma once

#include <string>

#include "core/menu_settings.h"
#include "platform/files.h"

namespace quillary::launcher {

int run_launcher(int argc, char** argv);

// `quillary render ...` (the whole command line, argv[1] "render"): the launcher is
// replaced by quillary-render-helper beside the programs, which loads the rendering module
// for it. Returns only when that cannot be run, with the reason on stderr and status 1.
int render_command(int argc, char** argv);

// `quillary import ...` and `quillary export ...` (the whole command line, argv[1] "import"
// or "export"): the launcher is replaced by quillary-exchange beside the programs, given
// the same arguments. Returns only when that cannot be run, with the reason (naming the
// file) on stderr and exit status 1.
int exchange_command(int argc, char** argv);

// The data set a command works on: the named one, else the one of the last run, else the
// only one, else the demo data set; "" when there is none.
std::string start_data_set(const std::string& named, const platform::FileSystem& files,
                           const core::Settings& settings);

}  // namespace quillary::launcher

// Where the parts of an installation are, found from the running executable so that an
// installation moved to another prefix still works:
//
//   PREFIX/bin/quillary               the launcher, the one command on the PATH
//   PREFIX/libexec/quillary/MENU ...  the programs, run by the launcher by name
//   PREFIX/libexec/quillary/quillary-render.so
//                                     the rendered printer destinations, loaded by a
//                                     printing program when it opens pdf: or spool:
//   PREFIX/share/quillary/            LBLTEXTS.TXT, RGNCODES.TXT, FLDNAMES.DEF, the demo data
//                                     set DEMO.1/DEMO.2, and profiles/ (sheet profiles)
//
// In the build tree the programs stand beside the launcher (build/bin) and the installation
// files are the repository's data/ folder; only an executable of that build tree falls back
// to it, so an installed copy never reads the sources it was built from.
#pragma once

#include <filesystem>
#include <vector>

namespace quillary::platform {

// The folder of the running executable, symbolic links resolved (a link to
// PREFIX/bin/quillary still finds PREFIX). Empty when it cannot be found.
std::filesystem::path executable_dir();

// The folder of the programs for a launcher in `launcher_dir`: the launcher's own folder
// when MENU stands beside it (the build tree), else PREFIX/libexec/quillary.
std::filesystem::path program_dir_for(const std::filesystem::path& launcher_dir);

// The rendering module of the programs in `program_dir` (beside them, in the build tree
// as in an installation).
std::filesystem::path render_module_path(const std::filesystem::path& program_dir);

// The folders that may hold the installation files, in the order they are tried, for an
// executable in `exe_dir` (the launcher in PREFIX/bin or a program in
// PREFIX/libexec/quillary).
std::vector<std::filesystem::path> share_dirs(const std::filesystem::path& exe_dir);

}  // namespace quillary::platform

// The `quillary` command. `quillary render ...` lays printer output out on pages,
// `quillary duplicates ...` reports near-duplicate entries, `quillary import ...` and
// `quillary export ...` bring lists in and out; every other command line starts the system.
// Render, import and export are helpers beside the programs, run in the launcher's place.
#include <cstring>

#include "launcher/duplicates_command.h"
#include "launcher/launcher.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "render") == 0)
    return quillary::launcher::render_command(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "duplicates") == 0)
    return quillary::launcher::duplicates_command(argc - 1, argv + 1);
  if (argc >= 2 && (std::strcmp(argv[1], "import") == 0 || std::strcmp(argv[1], "export") == 0))
    return quillary::launcher::exchange_command(argc, argv);
  return quillary::launcher::run_launcher(argc, argv);
}

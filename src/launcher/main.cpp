// The `quillary` command. `quillary render ...` lays printer output out on pages,
// `quillary duplicates ...` reports near-duplicate entries, `quillary import ...` and
// `quillary export ...` bring lists in and out; every other command line starts the system.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "exchange/command.h"
#include "launcher/data_dir.h"
#include "launcher/duplicates_command.h"
#include "launcher/launcher.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "render") == 0)
    return quillary::launcher::render_command(argc - 1, argv + 1);
  if (argc >= 2 && std::strcmp(argv[1], "duplicates") == 0)
    return quillary::launcher::duplicates_command(argc - 1, argv + 1);
  if (argc >= 2 && (std::strcmp(argv[1], "import") == 0 || std::strcmp(argv[1], "export") == 0)) {
    namespace launcher = quillary::launcher;
    quillary::exchange::CommandContext context;
    context.default_data_dir = launcher::default_data_dir();
    context.prepare_data_dir = [](const std::filesystem::path& dir) {
      return launcher::prepare_data_dir(dir, launcher::install_data_dir());
    };
    return quillary::exchange::exchange_command(argc - 1, argv + 1, context);
  }
  return quillary::launcher::run_launcher(argc, argv);
}

// quillary-exchange, beside the programs: `quillary import ...` and `quillary export ...`,
// run by the launcher (which execs it with its own command line) so that the conversion
// libraries (ICU, libcsv) are mapped by these two commands only, never by a start of the
// system.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "exchange/command.h"
#include "launcher/data_dir.h"

int main(int argc, char** argv) {
  if (argc < 2 || (std::strcmp(argv[1], "import") != 0 && std::strcmp(argv[1], "export") != 0)) {
    std::fprintf(stderr, "quillary-exchange: run as quillary import ... or quillary export ...\n");
    return 2;
  }
  namespace launcher = quillary::launcher;
  quillary::exchange::CommandContext context;
  context.default_data_dir = launcher::default_data_dir();
  context.prepare_data_dir = [](const std::filesystem::path& dir) {
    return launcher::prepare_data_dir(dir);
  };
  return quillary::exchange::exchange_command(argc - 1, argv + 1, context);
}

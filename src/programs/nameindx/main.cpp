#include "core/program.h"
#include "platform/terminal/terminal_console.h"
#include "programs/nameindx/nameindx.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("NAMEINDX", &quillary::nameindx::run_nameindx, argc, argv,
                                      &quillary::platform::make_terminal_console);
}

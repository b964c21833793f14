/*
 * Hands the process arguments to program_main, with run_nameindx as the program's body.
 */
#include "core/program.h"
#include "programs/nameindx/nameindx.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("NAMEINDX", &quillary::nameindx::run_nameindx, argc, argv);
}

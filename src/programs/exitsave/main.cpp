/*
 * Hands run_exitsave to program_main and returns its result.
 */
#include "core/program.h"
#include "programs/exitsave/exitsave.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("EXITSAVE", &quillary::exitsave::run_exitsave, argc, argv);
}

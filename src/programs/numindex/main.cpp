/*
 * Hands run_numindex to program_main, whose result is the exit status.
 */
#include "core/program.h"
#include "programs/numindex/numindex.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("NUMINDEX", &quillary::numindex::run_numindex, argc, argv);
}

/*
 * Passes run_parmlog to core::program_main and returns its result as the exit code.
 */
#include "programs/parmlog/parmlog.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("PARMLOG", &quillary::parmlog::run_parmlog, argc, argv);
}

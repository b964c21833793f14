/*
 * Runs run_fldnames under its program name and returns its exit code.
 */
#include "core/program.h"
#include "programs/fldnames/fldnames.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("FLDNAMES", &quillary::fldnames::run_fldnames, argc, argv);
}

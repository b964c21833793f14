/*
 * Runs run_select through program_main under the name SELECT and returns its result.
 */
#include "core/program.h"
#include "programs/select/select.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("SELECT", &quillary::select::run_select, argc, argv);
}

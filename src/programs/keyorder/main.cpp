/*
 * Hands run_keyorder to program_main, whose result becomes the exit code.
 */
#include "core/program.h"
#include "programs/keyorder/keyorder.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("KEYORDER", &quillary::keyorder::run_keyorder, argc, argv);
}

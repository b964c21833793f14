/*
 * Hands run_lstprint to program_main, which gets the command line too.
 */
#include "programs/lstprint/lstprint.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("LSTPRINT", &quillary::lstprint::run_lstprint, argc, argv);
}

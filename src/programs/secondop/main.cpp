/*
 * Starts the program by handing run_secondop to the shared program_main.
 */
#include "programs/secondop/secondop.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("SECONDOP", &quillary::secondop::run_secondop, argc, argv);
}

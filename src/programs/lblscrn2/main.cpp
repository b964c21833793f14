/*
 * Starts LBLSCRN2 by passing its run function to core::program_main.
 */
#include "core/program.h"
#include "programs/lblscrn2/lblscrn2.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("LBLSCRN2", &quillary::lblscrn2::run_lblscrn2, argc, argv);
}

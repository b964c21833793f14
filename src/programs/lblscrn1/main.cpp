/*
 * Starts LBLSCRN1 by handing run_lblscrn1 and the command line to program_main.
 */
#include "core/program.h"
#include "programs/lblscrn1/lblscrn1.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("LBLSCRN1", &quillary::lblscrn1::run_lblscrn1, argc, argv);
}

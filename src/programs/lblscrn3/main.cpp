/*
 * Hands control to run_lblscrn3 through program_main under the name LBLSCRN3.
 */
#include "programs/lblscrn3/lblscrn3.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("LBLSCRN3", &quillary::lblscrn3::run_lblscrn3, argc, argv);
}

/*
 * Hands run_lstscrn1 to program_main as LSTSCRN1 and exits with its result.
 */
#include "programs/lstscrn1/lstscrn1.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("LSTSCRN1", &quillary::lstscrn1::run_lstscrn1, argc, argv);
}

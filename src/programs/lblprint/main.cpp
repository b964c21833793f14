/*
 * Starts the label printer, handing run_lblprint to the shared program start-up.
 */
#include "programs/lblprint/lblprint.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("LBLPRINT", &quillary::lblprint::run_lblprint, argc, argv);
}

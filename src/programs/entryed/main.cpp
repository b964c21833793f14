/*
 * Starts the ENTRYED program by handing run_entryed to the shared main.
 */
#include "programs/entryed/entryed.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("ENTRYED", &quillary::entryed::run_entryed, argc, argv);
}

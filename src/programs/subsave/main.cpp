/*
 * Starts SUBSAVE by handing run_subsave to program_main, whose result becomes the exit code.
 */
#include "core/program.h"
#include "programs/subsave/subsave.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("SUBSAVE", &quillary::subsave::run_subsave, argc, argv);
}

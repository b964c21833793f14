/*
 * Runs run_menu as the program MENU through core's program_main.
 */
#include "programs/menu/menu.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("MENU", &quillary::menu::run_menu, argc, argv);
}

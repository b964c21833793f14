#include "platform/terminal/terminal_console.h"
#include "programs/menu/menu.h"

int main(int argc, char** argv) {
  return quillary::core::program_main("MENU", &quillary::menu::run_menu, argc, argv,
                                      &quillary::platform::make_terminal_console);
}

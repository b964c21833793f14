// A small program for the terminal tests: shows a box, the Enter symbol and coloured text,
// then logs every key it reads as "bN" (one-byte key N) or "eN" (extended key, scan code N).
//   Q        ends (orderly shutdown)
//   X        replaces itself with a second instance ("KEY ECHO 2"), as a transfer does
//   ! # %    die of SIGABRT, SIGSEGV, SIGTERM (the terminal must still be restored)
//   --cell   instead of the log, each key puts its character in one cell and moves on
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/screen.h"
#include "platform/terminal/terminal_console.h"

using quillary::platform::Console;
using quillary::platform::Key;
using quillary::platform::Screen;

namespace {

void draw_frame(Screen& s, bool second) {
  s.color(7, 0);
  s.cls();
  s.locate(1, 1);
  s.color(14, 0);
  s.print(second ? "KEY ECHO 2" : "KEY ECHO");
  const std::string top = "\xDA" + std::string(16, '\xC4') + "\xBF";
  const std::string bottom = "\xC0" + std::string(16, '\xC4') + "\xD9";
  s.color(11, 0);
  s.locate(3, 1);
  s.print(top);
  for (int r = 4; r <= 6; ++r) {
    s.locate(r, 1);
    s.print("\xB3");
    s.locate(r, 18);
    s.print("\xB3");
  }
  s.locate(7, 1);
  s.print(bottom);
  s.locate(4, 3);
  s.color(7, 0);
  s.print("Enter \x11\xC4\xC4\xD9");
  s.locate(5, 3);
  s.color(31, 0);
  s.print("URGENT");
  s.locate(6, 3);
  s.color(0, 7);
  s.print(" KEY ");
  s.color(10, 0);
  s.locate(9, 1);
  s.print("READY");
  s.color(7, 0);
  s.locate(12, 1);
  s.show_cursor(true);
}

std::string token(Key k) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%d", k.extended() ? 'e' : 'b', k.extended() ? k.scan : k.code);
  return buf;
}

int run(bool cell_mode, bool second, const char* self) {
  Screen s;
  std::unique_ptr<Console> console = quillary::platform::make_terminal_console();
  if (cell_mode) {
    s.cls();
    s.locate(1, 1);
    s.print("CELL READY");
    s.locate(5, 1);
    s.show_cursor(true);
  } else {
    draw_frame(s, second);
  }
  for (;;) {
    const auto k = console->read_key(s, true);
    if (!k) continue;
    if (*k == Key::byte('Q')) break;
    if (*k == Key::byte('!')) std::abort();
    if (*k == Key::byte('#')) std::raise(SIGSEGV);
    if (*k == Key::byte('%')) std::raise(SIGTERM);
    if (!cell_mode && *k == Key::byte('X')) {
      console->prepare_exec();
      char arg[] = "--second";
      char* const argv[] = {const_cast<char*>(self), arg, nullptr};
      execv("/proc/self/exe", argv);
      s.locate(10, 1);
      s.print("EXEC FAILED");
      continue;
    }
    if (cell_mode) {
      if (k->extended() || k->code < 32) continue;
      s.put(s.row(), s.col(), {k->code, quillary::platform::make_attr(14, 0)});
      s.locate(s.row(), s.col() < Screen::kCols ? s.col() + 1 : 1);
      continue;
    }
    const std::string t = token(*k);
    const int row = s.row(), col = s.col();
    s.color(7, 0);
    s.locate(10, 1);
    s.print("LAST " + t + "      ");
    s.locate(row, col);
    s.print(t + " ");
  }
  console->shutdown();
  std::printf("KEY ECHO ENDED\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool cell_mode = argc > 1 && std::strcmp(argv[1], "--cell") == 0;
  const bool second = argc > 1 && std::strcmp(argv[1], "--second") == 0;
  try {
    return run(cell_mode, second, argv[0]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "key_echo: %s\n", e.what());
    return 2;
  }
}

// Typed answers of the run's questions: a line typed at a position, and a text edited in
// place whose answer is what stands on the screen when Enter is pressed.
#include "core/screen_conventions.h"
#include "programs/lblprint/run.h"

namespace quillary::lblprint {

std::string read_typed_line(core::Session& s, int row, int col, std::size_t max_length) {
  std::string typed = core::read_typed_line(s, row, col, max_length, platform::make_attr(7, 0));
  s.screen.show_cursor(false);
  return typed;
}

std::string edit_in_place(core::Session& s, int row, int col, int width) {
  platform::Screen& sc = s.screen;
  const int last = std::min(platform::Screen::kCols, col + width - 1);
  int at = col;
  sc.show_cursor(true);
  for (;;) {
    sc.locate(row, at);
    const platform::Key k = s.keyboard.wait_key();
    if (k.extended()) {
      if (k.scan == platform::scan::kLeft && at > col) --at;
      if (k.scan == platform::scan::kRight && at < last) ++at;
      continue;
    }
    if (k.code == 13) break;
    if (k.code == 8) {
      if (at > col) --at;
      continue;
    }
    if (k.code < 32) continue;
    sc.put(row, at, platform::Cell{k.code, platform::make_attr(15, 0)});
    if (at < last) ++at;
  }
  sc.show_cursor(false);
  return sc.read_back(row, col, last - col + 1);
}

}  // namespace quillary::lblprint

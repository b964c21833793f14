// Typed answers of the run's questions: a line typed at a position, and a text edited in
// place whose answer is what stands on the screen when Enter is pressed.
#include "core/screen_conventions.h"
#include "programs/lblprint/run.h"

namespace quillary::lblprint {

std::string read_typed_line(core::Session& s, int row, int col, std::size_t max_length) {
  platform::Screen& sc = s.screen;
  std::string typed;
  sc.show_cursor(true);
  for (;;) {
    sc.locate(row, col + static_cast<int>(typed.size()));
    const platform::Key k = s.keyboard.wait_key();
    if (k.extended()) continue;
    if (k.code == 13) break;
    if (k.code == 8) {
      if (typed.empty()) continue;
      typed.pop_back();
      sc.put(row, col + static_cast<int>(typed.size()), platform::Cell{' ', platform::make_attr(7, 0)});
      continue;
    }
    if (k.code < 32 || typed.size() >= max_length) continue;
    const int at = col + static_cast<int>(typed.size());
    if (at > platform::Screen::kCols) continue;
    sc.put(row, at, platform::Cell{k.code, platform::make_attr(7, 0)});
    typed.push_back(static_cast<char>(k.code));
  }
  sc.show_cursor(false);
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

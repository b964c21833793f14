#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

std::string read_line(Session& s, int max_len) {
  platform::Screen& sc = s.screen;
  std::string text;
  const int row = sc.row(), col = sc.col();
  sc.show_cursor(true);
  for (;;) {
    platform::Key k = s.keyboard.wait_key();
    if (k.extended()) continue;
    if (k.code == 13) return text;
    if (k.code == 8) {
      if (!text.empty()) {
        text.pop_back();
        const int c = col + static_cast<int>(text.size());
        if (c <= platform::Screen::kCols) {
          sc.put(row, c, platform::Cell{' ', platform::make_attr(sc.fg(), sc.bg())});
          sc.locate(row, c);
        }
      }
      continue;
    }
    if (k.code < 32 || static_cast<int>(text.size()) >= max_len) continue;
    const int c = col + static_cast<int>(text.size());
    if (c > platform::Screen::kCols) continue;  // the line ends at the right edge
    text.push_back(static_cast<char>(k.code));
    sc.put(row, c, platform::Cell{k.code, platform::make_attr(sc.fg(), sc.bg())});
    sc.locate(row, c + 1 > platform::Screen::kCols ? platform::Screen::kCols : c + 1);
  }
}

}  // namespace quillary::entryed

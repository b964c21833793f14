/*
 * Keeps the text screen as one flat array of cells plus a cursor, a colour and two flags that
 * remember what happened at the right edge. The printing calls end in put_char() or newline(),
 * which advance the cursor and let scroll_if_needed() pull it back from row 25. Direct reads and
 * writes bypass the cursor and the flags. save() and restore() turn the whole state into a fixed
 * byte string and back.
 */
#include "platform/screen.h"

#include <algorithm>

#include "platform/basic_text.h"

namespace quillary::platform {

namespace {
constexpr int kScrollRows = 24;  // rows 1 to 24 scroll; row 25 never does
constexpr char kSaveMagic[] = "QSCR1";
constexpr std::size_t kMagicLen = sizeof kSaveMagic - 1;
// 5 magic bytes, 25 * 80 * 2 = 4000 bytes of cells and 9 state bytes make 4014.
constexpr std::size_t kSaveLen = kMagicLen + Screen::kRows * Screen::kCols * 2 + 9;

// Row-major from 1-based positions: row 2, column 1 gives 80. There is no range check, so callers
// must pass a position on the screen.
int index_of(int row, int col) { return (row - 1) * Screen::kCols + (col - 1); }
bool on_screen(int row, int col) {
  return row >= 1 && row <= Screen::kRows && col >= 1 && col <= Screen::kCols;
}
}  // namespace

Screen::Screen() { cells_.fill(Cell{}); }

void Screen::locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
  wrapped_ = false;
  clipped_ = false;
  ++generation_;
}

void Screen::show_cursor(bool visible) {
  cursor_visible_ = visible;
  ++generation_;
}

void Screen::cursor_shape(int start, int end) {
  cursor_start_ = std::clamp(start, 0, 31);
  cursor_end_ = std::clamp(end, 0, 31);
  ++generation_;
}

// No generation bump: the colour changes no cell until something is written with it.
void Screen::color(int fg, int bg) {
  fg_ = std::clamp(fg, 0, 31);
  bg_ = std::clamp(bg, 0, 7);
}

// Acts only after a caller has stepped from row 24 to row 25; locate() can place the cursor on row
// 25 without scrolling.
void Screen::scroll_if_needed() {
  if (row_ <= kScrollRows) return;
  // Rows 2-24 move up one row; row 24 becomes blank in the current colour.
  std::copy(cells_.begin() + kCols, cells_.begin() + kScrollRows * kCols, cells_.begin());
  std::fill(cells_.begin() + (kScrollRows - 1) * kCols, cells_.begin() + kScrollRows * kCols,
            Cell{' ', make_attr(fg_, bg_)});
  row_ = kScrollRows;
  ++generation_;
}

void Screen::put_char(Byte ch) {
  if (clipped_) return;
  cells_[index_of(row_, col_)] = Cell{ch, make_attr(fg_, bg_)};
  wrapped_ = false;
  ++generation_;
  if (col_ < kCols) {
    ++col_;
    return;
  }
  if (row_ == kRows) {
    clipped_ = true;
    return;
  }
  col_ = 1;
  ++row_;
  scroll_if_needed();
  // Set last, so that a newline() coming next is swallowed. Filling column 80 of row 24 scrolls
  // once and leaves the cursor at 24,1.
  wrapped_ = true;
}

void Screen::print(std::string_view item) {
  // At column 75 there is room for 6 characters, so a 7-character item moves to the next row.
  const int room = kCols - col_ + 1;
  if (static_cast<int>(item.size()) > room && col_ != 1 && row_ != kRows) newline();
  for (char ch : item) put_char(static_cast<Byte>(ch));
}

void Screen::print_number(double value) { print(number_item(value)); }

void Screen::newline() {
  ++generation_;
  if (wrapped_) {
    // The automatic wrap already ended this line.
    wrapped_ = false;
    return;
  }
  col_ = 1;
  clipped_ = false;
  if (row_ == kRows) return;
  ++row_;
  scroll_if_needed();
}

void Screen::tab(int col) {
  col = std::clamp(col, 1, kCols);
  // Columns passed over are overwritten with blanks in the current colour, not skipped.
  if (col_ > col || clipped_) {
    if (row_ == kRows) return;
    newline();
  }
  while (col_ < col && !clipped_) put_char(' ');
}

void Screen::spaces(int n) {
  for (int i = 0; i < n && !clipped_; ++i) put_char(' ');
}

void Screen::cls() {
  cells_.fill(Cell{' ', make_attr(fg_, bg_)});
  row_ = 1;
  col_ = 1;
  wrapped_ = false;
  clipped_ = false;
  ++generation_;
}

const Cell& Screen::cell(int row, int col) const {
  static const Cell kOff{};
  if (!on_screen(row, col)) return kOff;
  return cells_[index_of(row, col)];
}

Byte Screen::char_at(int row, int col) const { return cell(row, col).ch; }
Attr Screen::attr_at(int row, int col) const { return cell(row, col).attr; }

void Screen::put(int row, int col, Cell c) {
  if (!on_screen(row, col)) return;
  cells_[index_of(row, col)] = c;
  ++generation_;
}

// A column below 1 counts as 1 without shortening the width; column 78 with width 10 yields 3
// characters.
std::string Screen::read_back(int row, int col, int width) const {
  std::string out;
  if (row < 1 || row > kRows || width <= 0) return out;
  col = std::max(col, 1);
  for (int c = col; c <= kCols && c < col + width; ++c)
    out.push_back(static_cast<char>(cells_[index_of(row, c)].ch));
  return out;
}

std::string Screen::row_text(int row) const {
  std::string out = read_back(row, 1, kCols);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string Screen::save() const {
  // Filled in place: every transfer saves the whole screen for the next program.
  std::string out(kSaveLen, '\0');
  char* p = out.data();
  for (std::size_t i = 0; i < kMagicLen; ++i) *p++ = kSaveMagic[i];
  for (const Cell& c : cells_) {
    *p++ = static_cast<char>(c.ch);
    *p++ = static_cast<char>(c.attr);
  }
  // restore() reads these nine bytes by position, so the order must match there; every value fits
  // in one byte.
  for (int v : {row_, col_, fg_, bg_, cursor_visible_ ? 1 : 0, cursor_start_, cursor_end_,
                wrapped_ ? 1 : 0, clipped_ ? 1 : 0})
    *p++ = static_cast<char>(v);
  return out;
}

bool Screen::restore(std::string_view bytes) {
  if (bytes.size() != kSaveLen || bytes.substr(0, kMagicLen) != kSaveMagic) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + kMagicLen;
  const unsigned char* tail = p + kRows * kCols * 2;
  const int row = tail[0], col = tail[1], fg = tail[2], bg = tail[3];
  // All checks come before the first assignment, so a refused string leaves the screen as it was.
  if (!on_screen(row, col) || fg > 31 || bg > 7 || tail[5] > 31 || tail[6] > 31) return false;
  for (Cell& c : cells_) {
    c.ch = p[0];
    c.attr = p[1];
    p += 2;
  }
  row_ = row;
  col_ = col;
  fg_ = fg;
  bg_ = bg;
  cursor_visible_ = tail[4] != 0;
  cursor_start_ = tail[5];
  cursor_end_ = tail[6];
  wrapped_ = tail[7] != 0;
  clipped_ = tail[8] != 0;
  ++generation_;
  return true;
}

}  // namespace quillary::platform

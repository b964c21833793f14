// The 80 x 25 text screen in memory, as the PC's video memory held it. Every program writes
// through it and reads typed answers back from it; a console back end shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace quillary::platform {

// An attribute byte as the PC stored it: foreground bits 0-3, background bits 4-6, blink 7.
using Attr = std::uint8_t;
// Colour pair (foreground 0-31, 16 added for blink; background 0-7) to attribute byte.
constexpr Attr make_attr(int fg, int bg) {
  return static_cast<Attr>((fg & 15) | ((bg & 7) << 4) | ((fg & 16) ? 0x80 : 0));
}

struct Cell {
  Byte ch = ' ';
  Attr attr = make_attr(7, 0);
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen();

  // --- cursor (rows and columns counted from 1) ---
  void locate(int row, int col);
  int row() const { return row_; }
  int col() const { return col_; }
  void show_cursor(bool visible);
  bool cursor_visible() const { return cursor_visible_; }
  // Cursor shape as scan lines (start, end): 6,7 the underline, 2,10 tall, 0/1 to 7/13 block.
  void cursor_shape(int start, int end);
  int cursor_start() const { return cursor_start_; }
  int cursor_end() const { return cursor_end_; }

  // --- colour used by the printing calls ---
  void color(int fg, int bg);
  int fg() const { return fg_; }
  int bg() const { return bg_; }

  // --- the printing rules ---
  // Prints one text item at the cursor and advances. An item that does not fit in the rest
  // of the row starts at column 1 of the next row unless the cursor is already at column 1;
  // past column 80 the cursor goes to column 1 of the next row. Below row 24, rows 1 to 24
  // scroll; row 25 is written only by explicit position and never scrolls.
  //
  // A line end that comes right after such an automatic wrap is the end of that same line
  // (a line that fills all 80 columns and is then ended takes one row, not two), as on the
  // printer and in files.
  //
  // Row 25 is a message row: nothing printed there moves to another row. Text past column
  // 80 of row 25 is dropped (the cursor stays at column 80 until it is positioned again),
  // an item that does not fit is cut at column 80, and a line end on row 25 goes back to
  // column 1 of row 25.
  void print(std::string_view item);
  // A number item with its sign blank (or minus) and trailing blank.
  void print_number(double value);
  // Ends the line: column 1 of the next row (scrolling rows 1-24 as above).
  void newline();
  // Tab to column n of this row, or of the next row when the cursor is already beyond n.
  void tab(int col);
  // n blanks.
  void spaces(int n);
  // Clears all 25 rows to blanks in the current colour; cursor to 1,1.
  void cls();

  // --- direct access ---
  Byte char_at(int row, int col) const;
  Attr attr_at(int row, int col) const;
  const Cell& cell(int row, int col) const;
  void put(int row, int col, Cell c);
  // The characters of row `row` from column `col`, `width` of them (stops at column 80).
  std::string read_back(int row, int col, int width) const;
  // Row text as CP437 bytes with trailing blanks removed (for tests and dumps).
  std::string row_text(int row) const;

  // Raw cells in row-major order (for hand-over and back ends).
  const std::array<Cell, kRows * kCols>& cells() const { return cells_; }
  std::array<Cell, kRows * kCols>& cells() { return cells_; }
  // Bumped on every change so that a back end can tell what to redraw.
  std::uint64_t generation() const { return generation_; }

  // Whole-screen state (cells, cursor, colour) in a fixed byte form, for the hand-over.
  std::string save() const;
  bool restore(std::string_view bytes);

 private:
  void put_char(Byte ch);
  void scroll_if_needed();

  std::array<Cell, kRows * kCols> cells_{};
  int row_ = 1, col_ = 1;
  int fg_ = 7, bg_ = 0;
  bool cursor_visible_ = false;
  int cursor_start_ = 6, cursor_end_ = 7;
  std::uint64_t generation_ = 0;
  bool wrapped_ = false;  // the cursor reached column 1 by an automatic wrap
  bool clipped_ = false;  // column 80 of row 25 has been written
};

}  // namespace quillary::platform

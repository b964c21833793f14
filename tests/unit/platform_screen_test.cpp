// The screen model's printing rules, read-back and save/restore.
#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"

namespace quillary::platform {
namespace {

// Fills every row with its own label so that scrolling can be seen.
void label_rows(Screen& s) {
  for (int r = 1; r <= Screen::kRows; ++r) {
    s.locate(r, 1);
    s.print("R" + std::to_string(r));
  }
}

TEST(PlatformScreen, ItemThatDoesNotFitStartsOnTheNextRow) {
  Screen s;
  s.locate(3, 75);
  s.print("ABCDEFGH");  // 8 characters, 6 columns left
  EXPECT_EQ(s.row_text(3), "");
  EXPECT_EQ(s.row_text(4), "ABCDEFGH");
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.col(), 9);

  // At column 1 a long item is not moved: it wraps after column 80.
  s.locate(6, 1);
  s.print(std::string(80, 'x') + "tail");
  EXPECT_EQ(s.row_text(6), std::string(80, 'x'));
  EXPECT_EQ(s.row_text(7), "tail");
}

TEST(PlatformScreen, ItemThatExactlyFitsStaysAndTheWrapEndsTheLine) {
  Screen s;
  s.locate(2, 73);
  s.print("ABCDEFGH");  // columns 73-80
  EXPECT_EQ(s.read_back(2, 73, 8), "ABCDEFGH");
  EXPECT_EQ(s.row(), 3);
  EXPECT_EQ(s.col(), 1);
  // The line end after a full row does not leave an empty row.
  s.newline();
  s.print("next");
  EXPECT_EQ(s.row_text(3), "next");
  // A line end that does not follow a wrap moves on as usual.
  s.newline();
  s.newline();
  s.print("after");
  EXPECT_EQ(s.row_text(5), "after");
}

TEST(PlatformScreen, PrintingBelowRow24ScrollsRows1To24Only) {
  Screen s;
  label_rows(s);
  s.locate(24, 1);
  s.print("LAST");
  s.newline();
  EXPECT_EQ(s.row_text(1), "R2");
  EXPECT_EQ(s.row_text(23), "LAST");
  EXPECT_EQ(s.row_text(24), "");
  EXPECT_EQ(s.row_text(25), "R25");
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.col(), 1);

  // Wrapping off row 24 scrolls too.
  s.locate(24, 1);
  s.print(std::string(85, 'w'));
  EXPECT_EQ(s.row_text(22), "LAST");
  EXPECT_EQ(s.row_text(23), std::string(80, 'w'));
  EXPECT_EQ(s.row_text(24), "wwwww");
  EXPECT_EQ(s.row_text(25), "R25");
}

TEST(PlatformScreen, Row25NeverScrolls) {
  Screen s;
  label_rows(s);
  s.locate(25, 1);
  s.print(std::string(79, ' '));
  s.locate(25, 1);
  s.print(std::string(78, 'm') + "0123456789");  // runs past column 80
  EXPECT_EQ(s.row_text(25), std::string(78, 'm') + "01");
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.col(), 80);
  s.newline();
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.col(), 1);

  // An item that does not fit on row 25 is cut there instead of moving rows.
  s.locate(25, 75);
  s.print("ABCDEFGH");
  EXPECT_EQ(s.read_back(25, 75, 6), "ABCDEF");
  s.tab(10);  // a tab backwards on row 25 stays there
  s.spaces(3);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.row_text(r), "R" + std::to_string(r)) << r;
}

TEST(PlatformScreen, TabAndSpaces) {
  Screen s;
  s.locate(5, 1);
  s.print("ab");
  s.tab(20);
  EXPECT_EQ(s.col(), 20);
  s.print("X");
  s.tab(10);  // already beyond column 10: column 10 of the next row
  EXPECT_EQ(s.row(), 6);
  EXPECT_EQ(s.col(), 10);
  s.print("Y");
  s.spaces(3);
  s.print("Z");
  EXPECT_EQ(s.row_text(5), "ab" + std::string(17, ' ') + "X");
  EXPECT_EQ(s.row_text(6), std::string(9, ' ') + "Y   Z");
  // Tab blanks the skipped cells in the current colour.
  s.locate(7, 1);
  s.color(0, 7);
  s.tab(4);
  EXPECT_EQ(s.attr_at(7, 2), make_attr(0, 7));
}

TEST(PlatformScreen, NumbersCarrySignBlankAndTrailingBlank) {
  Screen s;
  s.locate(1, 1);
  s.print_number(5);
  s.print_number(-2.5);
  s.print_number(0.5);
  EXPECT_EQ(s.read_back(1, 1, 12), " 5 -2.5  .5 ");
  EXPECT_EQ(s.col(), 13);
  // A number is one item for the does-not-fit rule, its blanks included.
  s.locate(2, 77);
  s.print_number(1234);  // " 1234 " needs 6 columns
  EXPECT_EQ(s.row_text(2), "");
  EXPECT_EQ(s.row_text(3), " 1234");
}

TEST(PlatformScreen, ColourAttributeAndClear) {
  Screen s;
  s.color(31, 0);
  s.locate(12, 16);
  s.print("T");
  EXPECT_EQ(s.attr_at(12, 16), 0x8F);  // blinking bright white on black
  EXPECT_EQ(s.char_at(12, 16), 'T');
  s.color(7, 1);
  s.cls();
  EXPECT_EQ(s.char_at(12, 16), ' ');
  EXPECT_EQ(s.attr_at(25, 80), make_attr(7, 1));
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.col(), 1);
}

TEST(PlatformScreen, ReadBackStopsAtColumn80AndIgnoresPositionsOffTheScreen) {
  Screen s;
  s.locate(4, 71);
  s.print("0123456789");
  EXPECT_EQ(s.read_back(4, 75, 20), "456789");
  EXPECT_EQ(s.read_back(26, 1, 5), "");
  s.put(0, 0, Cell{'Q', 0});
  s.put(30, 90, Cell{'Q', 0});
  for (const Cell& c : s.cells()) EXPECT_NE(c.ch, 'Q');
  EXPECT_EQ(s.char_at(0, 1), ' ');
}

TEST(PlatformScreen, SaveAndRestoreCarryCellsCursorAndColour) {
  Screen a;
  for (int i = 0; i < Screen::kRows * Screen::kCols; ++i)
    a.cells()[i] = Cell{static_cast<Byte>(i * 7), static_cast<Attr>(i * 13)};
  a.locate(17, 42);
  a.color(14, 3);
  a.show_cursor(true);
  a.cursor_shape(2, 10);

  Screen b;
  ASSERT_TRUE(b.restore(a.save()));
  EXPECT_EQ(b.cells(), a.cells());
  EXPECT_EQ(b.row(), 17);
  EXPECT_EQ(b.col(), 42);
  EXPECT_EQ(b.fg(), 14);
  EXPECT_EQ(b.bg(), 3);
  EXPECT_TRUE(b.cursor_visible());
  EXPECT_EQ(b.cursor_start(), 2);
  EXPECT_EQ(b.cursor_end(), 10);

  // Damaged bytes are refused and leave the screen as it was.
  Screen c;
  std::string bytes = a.save();
  EXPECT_FALSE(c.restore(bytes.substr(0, bytes.size() - 1)));
  bytes[0] = 'X';
  EXPECT_FALSE(c.restore(bytes));
  EXPECT_EQ(c.cells(), Screen().cells());
}

}  // namespace
}  // namespace quillary::platform

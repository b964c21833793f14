// The run screens' progress line: drawn again and again over itself, it leaves the screen
// (cells, cursor, colour) exactly as printing its three items afresh does, whatever stood
// on the row before and wherever the items end.
#include "run/run_screens.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/screen_conventions.h"
#include "run/print_buffer.h"

namespace quillary::run {
namespace {

// The line as its items are printed: the label, the counts, the set.
void printed_afresh(platform::Screen& sc, int row, long n, long total, long set) {
  sc.locate(row, 1);
  core::print_in(sc, "ENTRIES PROCESSED: ", core::colours::kGreen);
  core::print_in(sc, number_text(n) + "OF" + number_text(total), core::colours::kBright);
  core::print_in(sc, "  /  Set-#-" + number_text(set), core::Colour{4, 0});
}

TEST(RunScreens, TheProgressLineDrawnOverItselfIsTheLinePrintedAfresh) {
  enum class Before { kNothing, kOtherText, kCleared, kOtherColour, kColourLeftSet };
  struct Step {
    int row;
    long n, total, set;
    Before before;
  } steps[] = {
      {22, 1, 9, 1, Before::kNothing},
      {22, 9, 9, 1, Before::kNothing},
      {22, 10, 100, 1, Before::kNothing},
      {22, 99, 100, 1, Before::kNothing},
      {22, 100, 100, 2, Before::kNothing},
      {22, 7, 100, 2, Before::kOtherText},
      {22, 8, 100, 2, Before::kOtherColour},
      {22, 8, 100, 2, Before::kCleared},
      {22, 9, 100, 2, Before::kColourLeftSet},
      {22, 65535, 65535, 50, Before::kNothing},
      {22, -3, 0, 1, Before::kNothing},
      {22, LONG_MAX, LONG_MAX, LONG_MAX, Before::kNothing},  // the set wraps to row 23
      {22, 5, 10, 1, Before::kNothing},
      {24, 5, 10, 1, Before::kNothing},
      {24, LONG_MAX, LONG_MAX, 3, Before::kNothing},  // row 24 scrolls
      {25, 5, 10, 1, Before::kNothing},
      {25, 6, 10, 1, Before::kNothing},
      {25, LONG_MAX, LONG_MAX, 3, Before::kNothing},  // row 25 cuts at column 80
  };
  platform::Screen drawn, expected;
  for (const Step& s : steps) {
    SCOPED_TRACE("row " + std::to_string(s.row) + ", n " + std::to_string(s.n));
    for (platform::Screen* sc : {&drawn, &expected}) {
      switch (s.before) {
        case Before::kNothing:
          break;
        case Before::kOtherText:
          core::print_at(*sc, s.row, 3, "OTHER TEXT OVER THE LINE", core::colours::kReverse);
          break;
        case Before::kCleared:
          sc->cls();
          break;
        case Before::kOtherColour:
          core::print_at(*sc, s.row, 1, "ENTRIES PROCESSED: ", core::colours::kBright);
          break;
        case Before::kColourLeftSet:
          core::set_colour(*sc, core::Colour{2, 5});
          break;
      }
    }
    show_set_progress(drawn, s.row, s.n, s.total, s.set);
    printed_afresh(expected, s.row, s.n, s.total, s.set);
    ASSERT_EQ(drawn.save(), expected.save());
    EXPECT_EQ(drawn.row(), expected.row());
    EXPECT_EQ(drawn.col(), expected.col());
    EXPECT_EQ(drawn.fg(), expected.fg());
  }
}

}  // namespace
}  // namespace quillary::run

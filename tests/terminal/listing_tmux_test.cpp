// The listing screen 1 on a real terminal: Option 4 from the main menu of the demo data set,
// the screen drawn, a refused answer, the arrow keys, and a screen listing to its end.
// Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <string>

#include "support/tmux_session.h"

namespace quillary {
namespace {

using ListingInTmux = tests::TmuxTest;

TEST_F(ListingInTmux, Option4ScreenOneToAListingOnTheScreen) {
  tests::TmuxSession t;
  t.start_launcher(t.dir() / "data", "DEMO");
  ASSERT_TRUE(t.wait_for("MAIN-MENU")) << t.capture();
  t.send("4 Enter");
  ASSERT_TRUE(t.wait_for("RUN-PARAMETERS SCREEN-#1/OPTIONS 4-7")) << t.capture();
  std::string s = t.capture();
  EXPECT_NE(s.find("OUTPUT..SCREEN-(S) OR PRINTER-(80/132)..(S/80/132)...S"), std::string::npos)
      << s;
  EXPECT_NE(s.find("USER-DEFINED  SELECTION  &/or MODIFICATIONS?.(Y/N)...N    19"),
            std::string::npos)
      << s;
  // Down to the combination code, 0 is refused on row 25.
  t.send("Down Down Down Down");
  t.type("0");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("ERROR. COMBINATION-CODE NOT BETWEEN 1 & 15.")) << t.capture();
  // N; up to line 1 (up from line 5 skips the format), down to the format, 1: SELECT sorts
  // and LSTPRINT shows screen 2.
  t.type("N");
  t.send("Up Up Up Down");
  t.type("1");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("RUN-PARAMETERS SCREEN-#2/OPTIONS 4-7")) << t.capture();
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("KEY TO CONTINUE.")) << t.capture();
  t.type("g");
  ASSERT_TRUE(t.wait_for("END OF MASTER-DATA-FILE.")) << t.capture();
  s = t.capture();
  // The last entries of the demo data set, one line each with their telephone numbers.
  EXPECT_NE(s.find(")-555-"), std::string::npos) << s;
  t.type("g");
  ASSERT_TRUE(t.wait_for("MAIN-MENU")) << t.capture();
}

}  // namespace
}  // namespace quillary

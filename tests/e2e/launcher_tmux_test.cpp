// The launcher on a real terminal: `quillary` runs in a detached tmux session of 80x25 and
// the main menu is read back with capture-pane. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/tmux_session.h"

namespace quillary {
namespace {

using LauncherInTmux = tests::TmuxTest;

TEST_F(LauncherInTmux, ShowsTheMainMenuAndItsErrorLine) {
  tests::TmuxSession t;
  t.start_launcher(t.dir() / "data", "DEMO");
  ASSERT_TRUE(t.wait_for("MAIN-MENU")) << t.capture();
  std::string s = t.capture();
  EXPECT_NE(s.find("Data-Set = `DEMO'"), std::string::npos) << s;
  EXPECT_NE(s.find("14.  EXIT the System"), std::string::npos) << s;
  EXPECT_NE(s.find("(1-14) and press \u25C4\u2500\u2500\u2518:"), std::string::npos) << s;
  // The title in yellow.
  std::string colours = t.capture(true);
  EXPECT_TRUE(
      std::regex_search(colours, std::regex("\x1b\\[(1;)?(33|93)m(\x1b\\[[0-9;]*m)*`Quillary'")))
      << colours;

  t.send("9 9 Enter");
  ASSERT_TRUE(t.wait_for("ERROR. Option-Number must be from 1 to 14. RE-ENTER.")) << t.capture();
  t.send("1 2 Enter");
  ASSERT_TRUE(t.wait_for("CAPACITY (Entries)")) << t.capture();
}

}  // namespace
}  // namespace quillary

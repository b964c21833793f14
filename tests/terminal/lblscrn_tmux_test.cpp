// Label screen 1 on a real terminal: the launcher in a detached 80x25 tmux session, Option 8
// on the demo data set, the no-output message, labels two across, the Enter cascade to
// screen 2, and F1 back to the main menu. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/tmux_session.h"

namespace quillary {
namespace {

using LabelScreensInTmux = tests::TmuxTest;

TEST_F(LabelScreensInTmux, ScreenOneIsAnsweredAndAcceptedWithEnter) {
  tests::TmuxSession t;
  t.start_launcher(t.dir() / "data", "DEMO");
  ASSERT_TRUE(t.wait_for("MAIN-MENU")) << t.capture();
  t.type("8");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("ONLY ONE Entry from the Master-LIST?")) << t.capture();
  t.type("n");
  ASSERT_TRUE(t.wait_for("RUN-PARAMETERS SCREEN-#1/OPTIONS 8-9   PRESS `ENTER'-KEY(◄──┘)"))
      << t.capture();
  EXPECT_TRUE(t.wait_for("ADDITIONAL  VERTICAL SPACING @ 6-LNS/INCH.(-1 → 66).0")) << t.capture();
  t.type("80");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("SELECT EITHER W/P-INTERFACE-FILE, LABELS, ENVELOPES OR RETURN-MAIN-MENU"))
      << t.capture();
  t.send("Down");
  t.type("2");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("RUN-PARAMETERS SCREEN-#2/OPTIONS 8-9")) << t.capture();
  EXPECT_TRUE(t.wait_for("WILD-CARD(W/C) MESSAGE DESIRED?")) << t.capture();
  t.send("F1");
  ASSERT_TRUE(t.wait_for("14.  EXIT the System")) << t.capture();
}

}  // namespace
}  // namespace quillary

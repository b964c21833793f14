// Option 2 on a real terminal: the launcher in a detached 80x25 tmux session on the demo data
// set, the order and starting point, Pg-Dn, a change of the city saved with F10, F1 back to
// the main menu; the screen read back with capture-pane. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/records.h"
#include "support/files.h"
#include "support/tmux_session.h"

namespace quillary {
namespace {

using SecondopInTmux = tests::TmuxTest;

TEST_F(SecondopInTmux, GoesThroughTheEntriesAndSavesAChange) {
  tests::TmuxSession t;
  const std::filesystem::path data = t.dir() / "data";
  t.start_launcher(data, "DEMO");
  ASSERT_TRUE(t.wait_for("MAIN-MENU")) << t.capture();
  t.type("2");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("In which ORDER")) << t.capture();
  t.type("p");
  ASSERT_TRUE(t.wait_for("Where do you wish to START?")) << t.capture();
  t.type("e");
  ASSERT_TRUE(t.wait_for("Entry-# to start at")) << t.capture();
  t.type("7");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("Entry-# 7   7 OF 241  PHYSCL/SEQNTL")) << t.capture();
  t.send("PageDown");
  ASSERT_TRUE(t.wait_for("Entry-# 8   8 OF 241")) << t.capture();
  t.type("c");
  ASSERT_TRUE(t.wait_for("CHANGE Control Keys")) << t.capture();
  // From the last name (or full name) down to the city, field 8.
  for (int i = 0; i < 6; ++i) t.send("Down");
  t.send("C-End");
  t.type("Harbourtown");
  t.send("F10");
  ASSERT_TRUE(t.wait_for("Entry-# 8 CHANGED in the Master-Data-File.")) << t.capture();
  t.send("F1");
  ASSERT_TRUE(t.wait_for("14.  EXIT the System")) << t.capture();

  const std::string master = tests::read_bytes(data / "DEMO.1");
  ASSERT_GE(master.size(), 8u * 255u);
  EXPECT_EQ(master.substr(7 * 255 + 119, 16), core::fit("Harbourtown", 16));
}

}  // namespace
}  // namespace quillary

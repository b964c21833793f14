// One entry typed on a real terminal: the launcher in a detached 80x25 tmux session, Option
// 1, the opening questions, a full-name entry with F10, F1 back to the main menu; the screen
// read back with capture-pane. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/tmux_session.h"

namespace quillary {
namespace {

using EntryedInTmux = tests::TmuxTest;

TEST_F(EntryedInTmux, TypesAndStoresAnEntry) {
  tests::TmuxSession t;
  const std::filesystem::path data = t.dir() / "data";
  t.start_launcher(data, "LIST");
  ASSERT_TRUE(t.wait_for("MAIN-MENU")) << t.capture();
  t.type("1");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("Are these Entry-`ADDITIONS' to be printed?")) << t.capture();
  t.type("n");
  ASSERT_TRUE(t.wait_for("Date-Stamp")) << t.capture();
  t.type("n");
  ASSERT_TRUE(t.wait_for("check for DUPLICATE Entries")) << t.capture();
  t.type("n");
  ASSERT_TRUE(t.wait_for("Option-1 (DATA-ENTRY)")) << t.capture();
  EXPECT_TRUE(t.wait_for("F10- Accept/ADD Entry")) << t.capture();
  t.type("f");
  t.send("Enter");
  ASSERT_TRUE(t.wait_for("FULL-NAME(25)")) << t.capture();
  t.type("THE ACME COMPANY");
  t.send("Down");
  t.type("care of the office");
  t.send("Down");
  ASSERT_TRUE(t.wait_for("CARE OF THE OFFICE")) << t.capture();
  t.send("F10");
  ASSERT_TRUE(t.wait_for("Previous Entry ADDED To Master-Data-File.")) << t.capture();
  t.send("F1");
  ASSERT_TRUE(t.wait_for("RETURNING TO MAIN-MENU")) << t.capture();
  ASSERT_TRUE(t.wait_for("14.  EXIT the System")) << t.capture();

  const std::string master = tests::read_bytes(data / "LIST.1");
  ASSERT_EQ(master.size(), 255u);
  EXPECT_EQ(master.substr(0, 17), "FTHE ACME COMPANY");
  EXPECT_EQ(master.substr(26, 18), "CARE OF THE OFFICE");
}

}  // namespace
}  // namespace quillary

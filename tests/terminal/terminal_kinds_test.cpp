// The system on terminals that are not the usual UTF-8 colour terminal: a terminal type that
// cannot move the cursor is refused with a message that names what it lacks, and a locale
// that is not UTF-8 gets plain ASCII on the screen. The launcher runs in tmux; skipped where
// tmux is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/tmux_session.h"

namespace quillary {
namespace {

using TerminalKinds = tests::TmuxTest;

bool all_ascii(const std::string& s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 128; });
}

TEST_F(TerminalKinds, ATerminalWithoutCursorAddressingIsRefusedNamingWhatItLacks) {
  tests::TmuxSession t;
  t.start_launcher(t.dir() / "data", "DEMO", "TERM=dumb LANG=C.UTF-8");
  ASSERT_TRUE(t.wait_for("rc=")) << t.capture();
  const std::string screen = t.capture();
  EXPECT_NE(screen.find("rc=1"), std::string::npos) << screen;
  EXPECT_NE(screen.find("cannot use the terminal type \"dumb\""), std::string::npos) << screen;
  EXPECT_NE(screen.find("cursor addressing"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("MAIN-MENU"), std::string::npos) << screen;
}

// The entry screen's legend by the locale: under LANG=C the terminal takes no UTF-8, and the
// lines, arrows and the Enter symbol come as ASCII (nothing the program sends is a byte
// above 127); under a UTF-8 locale they are the PC's glyphs.
TEST_F(TerminalKinds, TheScreenUsesTheLocalesCharacterSet) {
  const struct {
    const char* lang;
    const char* previous;
    const char* next;
    bool ascii;
  } cases[] = {
      {"C", "(^)  -   PREVIOUS-Field", "(v)or (<--')-NEXT-Field", true},
      {"C.UTF-8", "(\u2191)  -   PREVIOUS-Field",
       "(\u2193)or (\u25C4\u2500\u2500\u2518)-NEXT-Field", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    tests::TmuxSession t;
    t.start_launcher(t.dir() / "data", "DEMO", std::string("TERM=xterm-256color LANG=") + c.lang);
    const std::filesystem::path out = t.pipe_output();
    ASSERT_TRUE(t.wait_for("MAIN-MENU")) << t.capture();
    t.type("1");
    t.send("Enter");
    ASSERT_TRUE(t.wait_for("Are these Entry-`ADDITIONS' to be printed?")) << t.capture();
    t.type("nnn");
    ASSERT_TRUE(t.wait_for("F10- Accept/ADD Entry")) << t.capture();
    EXPECT_TRUE(t.wait_for(c.next)) << t.capture();
    const std::string screen = t.capture();
    EXPECT_NE(screen.find(c.previous), std::string::npos) << screen;
    EXPECT_EQ(all_ascii(screen), c.ascii) << screen;
    EXPECT_EQ(all_ascii(tests::read_bytes(out)), c.ascii);
  }
}

}  // namespace
}  // namespace quillary

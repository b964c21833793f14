// The system on terminals that are not the usual UTF-8 colour terminal: a terminal type that
// cannot move the cursor is refused with a message that names what it lacks, and a locale
// that is not UTF-8 gets plain ASCII on the screen. The launcher runs in tmux; skipped where
// tmux is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

// The field legend by the locale: under LANG=C the terminal takes no UTF-8, and the
// lines, arrows and the Enter symbol come as ASCII (nothing the program sends is a byte
// above 127); under a UTF-8 locale they are the PC's glyphs. Both on the entry screen
// (ENTRYED, linked with the shared C library for the rendering module) and on the change
// screen of Option 2 (SECONDOP, linked wholly static: its C library reads the locale and the
// terminal description on its own).
TEST_F(TerminalKinds, TheScreenUsesTheLocalesCharacterSet) {
  // One step: keys (a key name for send-keys, or literal text), then the text awaited.
  struct Step {
    const char* keys;
    bool named;
    const char* awaited;
  };
  const struct {
    const char* program;
    std::vector<Step> from_menu;  // to the screen with the legend
  } screens[] = {
      {"ENTRYED",
       {{"1", false, ""},
        {"Enter", true, "Are these Entry-`ADDITIONS' to be printed?"},
        {"nnn", false, "F10- Accept/ADD Entry"}}},
      {"SECONDOP",
       {{"2", false, ""},
        {"Enter", true, "In which ORDER"},
        {"p", false, "Where do you wish to START?"},
        {"e", false, "Entry-# to start at"},
        {"7", false, ""},
        {"Enter", true, "Entry-# 7   7 OF 241"},
        {"c", false, "CHANGE Control Keys"}}},
  };
  const struct {
    const char* lang;
    const char* previous;
    const char* next;
    bool ascii;
  } locales[] = {
      {"C", "(^)  -   PREVIOUS-Field", "(v)or (<--')-NEXT-Field", true},
      {"C.UTF-8", "(\u2191)  -   PREVIOUS-Field",
       "(\u2193)or (\u25C4\u2500\u2500\u2518)-NEXT-Field", false},
  };
  for (const auto& sc : screens) {
    for (const auto& c : locales) {
      SCOPED_TRACE(std::string(sc.program) + " " + c.lang);
      tests::TmuxSession t;
      t.start_launcher(t.dir() / "data", "DEMO", std::string("TERM=xterm-256color LANG=") + c.lang);
      const std::filesystem::path out = t.pipe_output();
      ASSERT_TRUE(t.wait_for("MAIN-MENU")) << t.capture();
      for (const Step& step : sc.from_menu) {
        if (step.named)
          t.send(step.keys);
        else
          t.type(step.keys);
        if (*step.awaited != '\0') {
          ASSERT_TRUE(t.wait_for(step.awaited)) << t.capture();
        }
      }
      EXPECT_TRUE(t.wait_for(c.next)) << t.capture();
      const std::string screen = t.capture();
      EXPECT_NE(screen.find(c.previous), std::string::npos) << screen;
      EXPECT_EQ(all_ascii(screen), c.ascii) << screen;
      EXPECT_EQ(all_ascii(tests::read_bytes(out)), c.ascii);
    }
  }
}

}  // namespace
}  // namespace quillary

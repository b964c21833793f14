// The terminal back end on a real terminal: the key-echo program runs in a detached tmux
// session of 80x25; keys go in with send-keys and the screen comes back with capture-pane.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/tmux_session.h"

namespace fs = std::filesystem;

namespace quillary {
namespace {

std::size_t count(const std::string& hay, const std::string& needle) {
  std::size_t n = 0;
  for (auto pos = hay.find(needle); pos != std::string::npos; pos = hay.find(needle, pos + 1)) ++n;
  return n;
}

// Runs the key-echo program in the session from a small shell script that records the
// terminal modes before and after it.
void start_key_echo(tests::TmuxSession& t, const std::string& term, const std::string& args,
                    int cols = 80, int rows = 25) {
  const fs::path& dir = t.dir();
  t.start(
      "ulimit -c 0\n"
      "export TERM=" +
          term +
          " LANG=C.UTF-8\n"
          "stty -g > '" +
          (dir / "before").string() +
          "'\n"
          "'" QUILLARY_KEY_ECHO "' " +
          args +
          "\n"
          "echo rc=$?\n"
          "stty -g > '" +
          (dir / "after").string() +
          "'\n"
          "echo SHELL-BACK\n"
          "exec sleep 600\n",
      cols, rows);
}

// The terminal modes were the same before the program started and after it ended.
void expect_modes_restored(const tests::TmuxSession& t) {
  const std::string before = tests::read_bytes(t.dir() / "before");
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(before, tests::read_bytes(t.dir() / "after"));
}

// The log row(s) of the key-echo screen, as one line of tokens.
std::string key_log(const std::string& screen) {
  std::istringstream in(screen);
  std::string line, log;
  for (int row = 1; std::getline(in, line); ++row)
    if (row >= 12 && !line.empty()) log += line + " ";
  while (!log.empty() && log.back() == ' ') log.pop_back();
  std::string collapsed;
  for (char c : log)
    if (!(c == ' ' && !collapsed.empty() && collapsed.back() == ' ')) collapsed += c;
  return collapsed;
}

struct TermCase {
  const char* term;
  const char* yellow_sgr;  // how the yellow heading's colour shows in capture-pane -e
};

void PrintTo(const TermCase& c, std::ostream* os) { *os << "TERM=" << c.term; }

class KeyEchoTest : public tests::TmuxTest, public ::testing::WithParamInterface<TermCase> {};

TEST_P(KeyEchoTest, KeysArriveAsPcCodesAndTheScreenRenders) {
  tests::TmuxSession t;
  start_key_echo(t, GetParam().term, "");
  ASSERT_TRUE(t.wait_for("READY")) << t.capture();

  t.send("F1 F10 Up Down Left Right C-Left C-End BTab Home End PPage NPage IC DC");
  t.send("Tab BSpace Enter");
  t.send("Escape 1");  // Esc then a digit: the function keys without F-keys
  t.send("Escape 0");
  t.type("é");
  t.send("a Z");
  ASSERT_TRUE(t.wait_for("b90")) << t.capture();
  t.send("Escape");  // alone: Esc itself, once no digit follows
  ASSERT_TRUE(t.wait_for("b90 b27")) << t.capture();
  EXPECT_EQ(key_log(t.capture()),
            "e59 e68 e72 e80 e75 e77 e115 e117 e15 e71 e79 e73 e81 e82 e83 b9 b8 b13 "
            "e59 e68 b130 b97 b90 b27");

  const std::string screen = t.capture();
  EXPECT_NE(screen.find("┌────────────────┐"), std::string::npos);
  EXPECT_NE(screen.find("│ Enter ◄──┘     │"), std::string::npos);
  EXPECT_NE(screen.find("└────────────────┘"), std::string::npos);
  const std::string coloured = t.capture(true);
  EXPECT_NE(coloured.find(std::string(GetParam().yellow_sgr) + "KEY ECHO"), std::string::npos)
      << coloured;
  EXPECT_TRUE(std::regex_search(coloured, std::regex("\033\\[(1;)?5m(\033\\[[0-9;]*m)*URGENT")))
      << "blink";
  EXPECT_NE(coloured.find("\033[30m\033[47m KEY "), std::string::npos) << "black on white";

  t.send("Q");
  ASSERT_TRUE(t.wait_for("SHELL-BACK")) << t.capture();
  const std::string after = t.capture();
  EXPECT_NE(after.find("rc=0"), std::string::npos);
  EXPECT_EQ(after.find("READY"), std::string::npos) << "the program's screen is gone";
  expect_modes_restored(t);
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyEchoTest,
                         ::testing::Values(TermCase{"tmux-256color", "\033[93m\033[40m"},
                                           TermCase{"screen", "\033[1m\033[33m\033[40m"}),
                         [](const auto& info) {
                           return std::string(info.param.term) == "screen" ? "screen" : "tmux256";
                         });

using TerminalTest = tests::TmuxTest;

// Ctrl-C, and the signals that end a program abnormally: the terminal comes back first, then
// the program ends as the signal says (the shell sees 128 + the signal number).
TEST_F(TerminalTest, InterruptsAndCrashesRestoreTheTerminal) {
  const struct {
    const char* keys;
    const char* status;
  } cases[] = {{"C-c", "rc=130"}, {"!", "rc=134"}, {"#", "rc=139"}, {"%", "rc=143"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    tests::TmuxSession t;
    start_key_echo(t, "tmux-256color", "");
    ASSERT_TRUE(t.wait_for("READY")) << t.capture();
    t.send(std::string("'") + c.keys + "'");
    ASSERT_TRUE(t.wait_for("SHELL-BACK")) << t.capture();
    const std::string after = t.capture();
    EXPECT_NE(after.find(c.status), std::string::npos) << after;
    EXPECT_EQ(after.find("READY"), std::string::npos) << "the program's screen is gone";
    expect_modes_restored(t);
  }
}

TEST_F(TerminalTest, TransferKeepsTheProgramScreenAndTheLastProgramRestores) {
  tests::TmuxSession t;
  start_key_echo(t, "tmux-256color", "");
  ASSERT_TRUE(t.wait_for("READY")) << t.capture();
  const fs::path out = t.pipe_output();
  t.send("X");
  ASSERT_TRUE(t.wait_for("KEY ECHO 2")) << t.capture();
  t.send("a");
  ASSERT_TRUE(t.wait_for("b97")) << t.capture();
  const std::string during = tests::read_bytes(out);
  // Leaving the alternate screen shows the shell's screen: it must not happen in between.
  EXPECT_EQ(count(during, "\033[?1049l"), 0u);
  t.send("Q");
  ASSERT_TRUE(t.wait_for("SHELL-BACK")) << t.capture();
  EXPECT_NE(t.capture().find("rc=0"), std::string::npos);
  expect_modes_restored(t);
}

TEST_F(TerminalTest, SmallTerminalShowsAMessageUntilResized) {
  tests::TmuxSession t;
  start_key_echo(t, "tmux-256color", "", 60, 20);
  ASSERT_TRUE(t.wait_for("at least 80 columns and 25 rows")) << t.capture();
  EXPECT_NE(t.capture().find("This one has 60 columns and 20 rows."), std::string::npos);
  t.send("a");  // unseen screens take no keys
  t.resize(80, 25);
  ASSERT_TRUE(t.wait_for("READY")) << t.capture();
  EXPECT_NE(t.capture().find("┌────────────────┐"), std::string::npos);
  t.send("b");
  ASSERT_TRUE(t.wait_for("b98")) << t.capture();
  EXPECT_EQ(t.capture().find("b97"), std::string::npos);
}

// A keystroke that changes one cell sends a few dozen bytes at most, not a whole screen.
TEST_F(TerminalTest, OneCellChangeSendsFewBytes) {
  tests::TmuxSession t;
  start_key_echo(t, "tmux-256color", "--cell");
  ASSERT_TRUE(t.wait_for("CELL READY")) << t.capture();
  const fs::path out = t.pipe_output();
  // The output file settles once tmux has passed on everything it got.
  auto settled_size = [&] {
    std::uintmax_t last = static_cast<std::uintmax_t>(-1);
    for (int stable = 0, i = 0; stable < 10 && i < 500; ++i) {
      const std::uintmax_t now = fs::file_size(out);
      stable = now == last ? stable + 1 : 0;
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return last;
  };
  std::vector<std::uintmax_t> sizes{settled_size()};
  const char* typed[] = {"x", "y", "z"};
  std::string expect_row;
  for (const char* key : typed) {
    t.send(key);
    expect_row += key;
    ASSERT_TRUE(t.wait_for("\n\n\n" + expect_row + "\n")) << t.capture();
    sizes.push_back(settled_size());
  }
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    const std::uintmax_t bytes = sizes[i] - sizes[i - 1];
    std::cout << "keystroke " << i << ": " << bytes << " bytes to the terminal\n";
    RecordProperty("bytes_keystroke_" + std::to_string(i), static_cast<int>(bytes));
    EXPECT_GT(bytes, 0u);
    EXPECT_LE(bytes, 48u);
  }
}

}  // namespace
}  // namespace quillary

// The key script, the headless console's dumps and hand-over state, and the keyboard layer
// on top of it (wait, poll, flush, the F1 trap).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/headless/headless_console.h"
#include "platform/keyboard.h"

namespace quillary::platform {
namespace {

std::vector<Key> keys_of(const std::vector<ScriptItem>& items) {
  std::vector<Key> out;
  for (const auto& it : items)
    if (const Key* k = std::get_if<Key>(&it)) out.push_back(*k);
  return out;
}

TEST(PlatformKeyScript, EveryTokenIsItsKey) {
  struct Case {
    const char* script;
    Key key;
  } cases[] = {
      {"<Enter>", Key::byte(13)}, {"<Esc>", Key::byte(27)},       {"<Tab>", Key::byte(9)},
      {"<BS>", Key::byte(8)},     {"<S-Tab>", Key::ext(15)},      {"<F1>", Key::ext(59)},
      {"<F2>", Key::ext(60)},     {"<F3>", Key::ext(61)},         {"<F4>", Key::ext(62)},
      {"<F5>", Key::ext(63)},     {"<F6>", Key::ext(64)},         {"<F7>", Key::ext(65)},
      {"<F8>", Key::ext(66)},     {"<F9>", Key::ext(67)},         {"<F10>", Key::ext(68)},
      {"<Up>", Key::ext(72)},     {"<Down>", Key::ext(80)},       {"<Left>", Key::ext(75)},
      {"<Right>", Key::ext(77)},  {"<Home>", Key::ext(71)},       {"<End>", Key::ext(79)},
      {"<PgUp>", Key::ext(73)},   {"<PgDn>", Key::ext(81)},       {"<Ins>", Key::ext(82)},
      {"<Del>", Key::ext(83)},    {"<C-Left>", Key::ext(115)},    {"<C-End>", Key::ext(117)},
      {"<lt>", Key::byte('<')},   {"<byte:200>", Key::byte(200)}, {"<scan:99>", Key::ext(99)},
      {"<byte:1>", Key::byte(1)}, {"<enter>", Key::byte(13)},     {"y", Key::byte('y')},
      {">", Key::byte('>')},      {"\u00E9", Key::byte(130)},     {"\u2500", Key::byte(196)},
      {"\u00FC", Key::byte(129)}, {"\t", Key::byte(9)},
  };
  for (const auto& c : cases) {
    const auto items = parse_key_script(c.script);
    ASSERT_EQ(items.size(), 1u) << c.script;
    ASSERT_TRUE(std::holds_alternative<Key>(items[0])) << c.script;
    EXPECT_EQ(std::get<Key>(items[0]), c.key) << c.script;
  }
}

TEST(PlatformKeyScript, LineEndsAreIgnoredAndDumpIsNotAKey) {
  const auto items = parse_key_script("ab\r\n<dump>\nc<Enter>\n");
  ASSERT_EQ(items.size(), 5u);
  EXPECT_TRUE(std::holds_alternative<DumpToken>(items[2]));
  const std::vector<Key> want = {Key::byte('a'), Key::byte('b'), Key::byte('c'), keys::kEnter};
  EXPECT_EQ(keys_of(items), want);
}

TEST(PlatformKeyScript, BadTokensNameTheirOffset) {
  struct Case {
    const char* script;
    const char* offset;
  } cases[] = {
      {"<Foo>", "offset 0"},      {"ab<Foo>", "offset 2"},  {"<byte:256>", "offset 0"},
      {"x<byte:0>", "offset 1"},  {"<scan:x>", "offset 0"}, {"abc<Enter", "offset 3"},
      {"a<b<Enter>", "offset 1"}, {"ok\u20AC", "offset 2"}, {"\xFF", "offset 0"},
      {"<>", "offset 0"},
  };
  for (const auto& c : cases) {
    try {
      parse_key_script(c.script);
      ADD_FAILURE() << "accepted " << c.script;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.offset), std::string::npos)
          << c.script << ": " << e.what();
    }
  }
}

class PlatformHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quillary-headless-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
};

TEST_F(PlatformHeadless, DumpWritesHeaderRowsAndTonesToTheScreensFile) {
  const auto screens = dir_ / "screens.txt";
  auto console = HeadlessConsole::from_script_text("a<dump>b", screens);
  console.set_program_name("MENU");
  Screen screen;
  screen.locate(1, 1);
  screen.print("Hello   ");
  screen.locate(25, 78);
  screen.print("\xC9\xCD\xBB");  // box corner glyphs
  console.beep();
  console.tone(400, 4);

  EXPECT_EQ(console.read_key(screen, true), Key::byte('a'));
  EXPECT_EQ(console.read_key(screen, true), Key::byte('b'));  // passes the dump
  ASSERT_EQ(console.dumps().size(), 1u);
  std::string want = "--- screen 1 MENU ---\nHello\n";
  for (int r = 2; r <= 24; ++r) want += "\n";
  want += std::string(77, ' ') + "\u2554\u2550\u2557\n";
  want += "tones: beep, 400Hz/4\n";
  EXPECT_EQ(console.dumps()[0], want);

  console.dump(screen);  // the second dump has no tones and is appended
  EXPECT_EQ(slurp(screens), want + "--- screen 2 MENU ---\nHello\n" + std::string(23, '\n') +
                                std::string(77, ' ') + "\u2554\u2550\u2557\ntones: none\n");
}

TEST_F(PlatformHeadless, UsedUpScriptDumpsThenThrowsWhenWaiting) {
  auto console = HeadlessConsole::from_script_text("x");
  Screen screen;
  screen.print("last screen");
  EXPECT_EQ(console.read_key(screen, true), Key::byte('x'));
  EXPECT_TRUE(console.exhausted());
  EXPECT_FALSE(console.read_key(screen, false).has_value());  // a poll does not dump
  EXPECT_TRUE(console.dumps().empty());
  EXPECT_THROW(console.read_key(screen, true), ScriptExhausted);
  ASSERT_EQ(console.dumps().size(), 1u);
  EXPECT_NE(console.dumps()[0].find("last screen"), std::string::npos);

  // A script that ends with <dump> writes that screen once.
  auto ends_with_dump = HeadlessConsole::from_script_text("<dump>");
  EXPECT_THROW(ends_with_dump.read_key(screen, true), ScriptExhausted);
  EXPECT_EQ(ends_with_dump.dumps().size(), 1u);
}

TEST_F(PlatformHeadless, KeyboardWaitPollFlushAndTheF1Trap) {
  auto console = HeadlessConsole::from_script_text("ab<F1><F1>c");
  Screen screen;
  Keyboard kb(console, screen);
  EXPECT_EQ(kb.poll(), Key::byte('a'));  // a poll takes script keys as type-ahead
  kb.flush();                            // the script is not type-ahead: nothing lost
  EXPECT_EQ(kb.wait_key(), Key::byte('b'));
  kb.arm_f1(true);
  EXPECT_THROW(kb.wait_key(), ReturnToMenu);
  EXPECT_FALSE(kb.f1_armed());  // the trap disarms itself
  EXPECT_EQ(kb.wait_key(), keys::kF1);
  EXPECT_EQ(kb.wait_key(), Key::byte('c'));
  EXPECT_FALSE(kb.poll().has_value());
  EXPECT_THROW(kb.wait_key(), ScriptExhausted);
}

TEST_F(PlatformHeadless, HandoverStateCarriesPositionDumpsAndUndumpedSounds) {
  const auto keys = dir_ / "keys.txt";
  const auto screens = dir_ / "screens.txt";
  std::ofstream(keys) << "12<dump>34\n56";
  Screen screen;

  auto first = HeadlessConsole::from_script_file(keys, screens);
  first.set_program_name("MENU");
  EXPECT_EQ(first.read_key(screen, true), Key::byte('1'));
  EXPECT_EQ(first.read_key(screen, true), Key::byte('2'));
  EXPECT_EQ(first.read_key(screen, true), Key::byte('3'));  // dump 1 on the way
  first.tone(900, 4);
  const std::string state = first.handover_state();

  auto second = HeadlessConsole::from_script_file(keys, screens);
  second.set_program_name("ENTRYED");
  second.restore_handover_state(state);
  EXPECT_EQ(second.read_key(screen, true), Key::byte('4'));
  second.beep();
  second.dump(screen);
  ASSERT_EQ(second.dumps().size(), 1u);
  EXPECT_EQ(second.dumps()[0].rfind("--- screen 2 ENTRYED ---\n", 0), 0u);
  EXPECT_NE(second.dumps()[0].find("tones: 900Hz/4, beep\n"), std::string::npos);

  // Garbage state is ignored: the console starts at the beginning.
  auto third = HeadlessConsole::from_script_file(keys, screens);
  third.restore_handover_state("nonsense");
  EXPECT_EQ(third.read_key(screen, true), Key::byte('1'));
  EXPECT_THROW(HeadlessConsole::from_script_file(dir_ / "missing.txt"), std::runtime_error);
}

}  // namespace
}  // namespace quillary::platform

namespace quillary::platform {
namespace {

TEST(PlatformKeyScript, IdlePollFindsTheKeyboardEmptyBeforeEachKeyUnlessTypedAhead) {
  HeadlessConsole console = HeadlessConsole::from_script_text("ab<ahead>c<dump>d");
  Screen screen;
  Keyboard keyboard(console, screen);
  // A key loop: look while idle, then wait. Each key is typed after the last was taken.
  EXPECT_FALSE(keyboard.poll_idle().has_value());
  EXPECT_EQ(keyboard.wait_key(), Key::byte('a'));
  EXPECT_FALSE(keyboard.poll_idle().has_value());
  EXPECT_EQ(keyboard.poll_idle(), Key::byte('b'));
  // "c" was typed ahead: it is waiting at once.
  EXPECT_EQ(keyboard.poll_idle(), Key::byte('c'));
  EXPECT_FALSE(keyboard.poll_idle().has_value());
  // A poll made while the program works sees the script as type-ahead.
  EXPECT_EQ(keyboard.poll(), Key::byte('d'));
  EXPECT_EQ(console.dumps().size(), 1u);
  EXPECT_FALSE(keyboard.poll_idle().has_value());
  EXPECT_FALSE(keyboard.poll_idle().has_value());
  EXPECT_THROW(keyboard.wait_key(), ScriptExhausted);
}

}  // namespace
}  // namespace quillary::platform

namespace quillary::platform {
namespace {

// Counts what the keyboard asks of its console.
class CountingConsole : public Console {
 public:
  void present(const Screen&) override { ++presents; }
  std::optional<Key> read_key(const Screen&, bool) override { return Key::byte('k'); }
  void beep() override {}
  void tone(int, int) override {}
  void pause_ms(int) override {}
  void prepare_exec() override {}
  int presents = 0;
};

TEST(PlatformKeyboard, PollsShowTheScreenAfterAWaitThenAtMostEveryInterval) {
  CountingConsole console;
  Screen screen;
  Keyboard kb(console, screen);
  kb.poll();  // the first poll shows the screen
  EXPECT_EQ(console.presents, 1);
  for (int i = 0; i < 1000; ++i) kb.poll();  // a run polling between rows
  EXPECT_LE(console.presents, 2);            // within one interval
  kb.wait_key();                             // a wait always shows the screen
  const int after_wait = console.presents;
  kb.poll();  // and the poll after anything else showed it shows it again
  EXPECT_EQ(console.presents, after_wait + 1);
  std::this_thread::sleep_for(Keyboard::kPollShowInterval + std::chrono::milliseconds(5));
  kb.poll();  // once the interval has passed, the next poll shows it
  EXPECT_EQ(console.presents, after_wait + 2);
}

}  // namespace
}  // namespace quillary::platform

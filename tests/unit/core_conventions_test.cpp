/*
 * Checks the shared screen habits: one-key questions, the message line, pauses, rulers, cursor
 * shapes, tones and the reading of typed numbers. A TestSession is given its keys in advance as
 * text, with names such as <Enter> for special keys. The code under test then draws on the
 * session's screen, and the tests read back text, colours, cursor and recorded sounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screen_conventions.h"
#include "platform/console.h"
#include "support/test_session.h"

namespace quillary::core {
namespace {

using platform::make_attr;
using tests::TestSession;

// The keys are typed in order until one is accepted; error_shown tells whether a refused key came
// before it.
struct OneKeyCase {
  std::string keys;
  std::string allowed;
  char expected;
  bool error_shown;
};

// Answers come back in upper case whatever was typed. Enter is refused with the error, except
// where the allowed keys include a blank: then it answers as that blank.
TEST(OneKeyAnswer, OthersFormTakesEitherCaseAndRefusesEnter) {
  const std::vector<OneKeyCase> cases = {
      {"y", "YN", 'Y', false},     {"N", "YN", 'N', false}, {"<Enter>y", "YN", 'Y', true},
      {"x<F3>n", "YN", 'N', true}, {"g", "GR", 'G', false}, {"<Enter>", " YN", ' ', false},
  };
  for (const OneKeyCase& c : cases) {
    SCOPED_TRACE(c.keys);
    TestSession t(c.keys);
    t.screen().locate(5, 1);
    t.screen().print("Shall we continue ?  (`Y'/`N')");
    OneKeyQuestion q;
    q.answer_row = 5;
    q.answer_col = 60;
    q.allowed = c.allowed;
    q.error_row = 7;
    const std::uint8_t answer = ask_one_key(t.session(), q);
    EXPECT_EQ(answer, static_cast<std::uint8_t>(c.expected));
    // The echo: blank, key, blank in black on white just before the answer position.
    EXPECT_EQ(t.screen().read_back(5, 59, 3), std::string(" ") + c.expected + " ");
    EXPECT_EQ(t.screen().attr_at(5, 60), make_attr(0, 7));
    // The error is not wiped by the good key that follows, so "<Enter>y" ends with both the answer
    // and the message on the screen.
    EXPECT_EQ(t.row(7), c.error_shown ? std::string(kYesNoError) : "");
  }
}

TEST(OneKeyAnswer, EntryedFormShowsTheErrorBetweenEmptyLinesAndAsksFromRowOne) {
  TestSession t("<Enter>y");
  int shown = 0;
  // The caller's question is drawn through this callback. It runs once at the start and again
  // after the refused Enter, hence the count of 2.
  auto show = [&] {
    ++shown;
    t.screen().print("Are these Entry-`ADDITIONS' to be printed?  (`Y'/`N')");
  };
  EXPECT_EQ(ask_one_key_entryed(t.session(), show, 1, 70), 'Y');
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(t.row(2), "");
  EXPECT_EQ(t.row(3), std::string(kEntryedYesNoError));
  EXPECT_EQ(t.screen().attr_at(3, 1), make_attr(15, 0));
  EXPECT_EQ(t.screen().read_back(1, 70, 3), " Y ");
  EXPECT_EQ(t.row(1).substr(0, 9), "Are these");
}

TEST(OneKeyAnswer, EntryedFormUpperCasesEveryCodeAbove96) {
  // "{" (123) becomes "[" (91) and is refused like any other key outside the answers.
  TestSession t("{n");
  // Without a callback no question is drawn, but the error still appears on row 3.
  EXPECT_EQ(ask_one_key_entryed(t.session(), nullptr, 1, 70, "YN"), 'N');
  EXPECT_EQ(t.row(3), std::string(kEntryedYesNoError));
  EXPECT_EQ(upper_above_96('{'), '[');
  EXPECT_EQ(upper_letter('{'), '{');
  EXPECT_EQ(upper_letter('q'), 'Q');
}

// Only 79 columns are cleared, so the X in column 80 stays. Nine blanks, 30 characters of message,
// 40 blanks and the X make up the row.
TEST(MessageLine, ClearsRow25With79BlanksBeepsAndWritesInItsColour) {
  TestSession t;
  t.screen().locate(25, 1);
  t.screen().print(std::string(80, 'X'));
  message_line(t.session(), "ERROR. WIDTH NOT 80. RE-ENTER.", 10);
  EXPECT_EQ(t.row(25), std::string(9, ' ') + "ERROR. WIDTH NOT 80. RE-ENTER." +
                           std::string(80 - 9 - 30 - 1, ' ') + "X");
  EXPECT_EQ(t.screen().attr_at(25, 10), make_attr(15, 0));
  EXPECT_EQ(t.sounds(), std::vector<std::string>{"beep"});
  // Moves the cursor away from row 25 to show that clearing the line leaves it where the caller
  // had it.
  t.screen().locate(4, 7);
  clear_message_line(t.session());
  EXPECT_EQ(t.row(25), std::string(79, ' ') + "X");
  EXPECT_EQ(t.screen().row(), 4);
  EXPECT_EQ(t.screen().col(), 7);
}

TEST(KeyPause, ShowsTheCaptionInReverseAndDiscardsOneKey) {
  TestSession t("ab");
  key_pause(t.session(), kPressAnyKey, 20, 27);
  EXPECT_EQ(t.screen().read_back(20, 27, 28), std::string(kPressAnyKey));
  EXPECT_EQ(t.screen().attr_at(20, 27), make_attr(0, 7));
  // The pause took the "a" and no more; "b" is still waiting for the next reader.
  EXPECT_EQ(t.session().keyboard.wait_key(), platform::Key::byte('b'));
}

TEST(EnterSymbol, IsTheFourGlyphsInTheCurrentColour) {
  TestSession t;
  t.screen().color(0, 7);
  t.screen().locate(1, 10);
  print_enter_symbol(t.screen());
  // The same four glyphs are read twice, as code page 437 bytes and as Unicode text. Position 9 of
  // the row is column 10.
  EXPECT_EQ(t.row_cp437(1).substr(9), "\x11\xC4\xC4\xD9");
  EXPECT_EQ(t.row(1).substr(9), "\u25C4\u2500\u2500\u2518");
  EXPECT_EQ(t.screen().attr_at(1, 13), make_attr(0, 7));
}

// ruler_tens starts with the mark itself, without nine leading blanks, so print_ruler has to shift
// it: for a ruler at column 21 the 1 stands at column 30, above the first 0. Below ten columns
// there is no mark.
TEST(Rulers, TensMarksStandOverTheTenthColumns) {
  EXPECT_EQ(ruler_units(31), "1234567890123456789012345678901");
  EXPECT_EQ(ruler_tens(31), "1         2         3");
  EXPECT_EQ(ruler_tens(9), "");
  TestSession t;
  print_ruler(t.screen(), 1, 21, 31);
  EXPECT_EQ(t.row(1), std::string(29, ' ') + "1         2         3");
  EXPECT_EQ(t.row(2), std::string(20, ' ') + "1234567890123456789012345678901");
  EXPECT_EQ(t.screen().attr_at(2, 21), make_attr(14, 0));
}

// A display type of 0, not yet set, is treated like 7. The tall cursor is the same for all types.
TEST(Cursor, BlockCursorReachesTheDisplayTypesBottomLine) {
  const std::vector<std::pair<float, int>> cases = {{13, 13}, {7, 7}, {0, 7}};
  for (auto [display, bottom] : cases) {
    TestSession t;
    t.state().display_type = display;
    block_cursor(t.session());
    EXPECT_EQ(t.screen().cursor_start(), 0);
    EXPECT_EQ(t.screen().cursor_end(), bottom);
    tall_cursor(t.screen());
    EXPECT_EQ(t.screen().cursor_start(), 2);
    EXPECT_EQ(t.screen().cursor_end(), 10);
  }
}

TEST(Tones, AreFourTicksAtTheirPitch) {
  TestSession t;
  tone_key_refused(t.session());
  tone_field_full(t.session());
  tone_no_room(t.session());
  EXPECT_EQ(t.sounds(), (std::vector<std::string>{"900Hz/4", "400Hz/4", "600Hz/4"}));
}

// Blanks are skipped even between digits, so "1 2" is 12. Reading stops at the first character
// that cannot continue the number: "2.5.1" gives 2.5, and "1e", with no exponent digits, gives 1.
// Text with no number at its start gives 0.
TEST(BasicVal, ReadsTypedNumbersAsTheSystemDoes) {
  const std::vector<std::pair<std::string, double>> cases = {
      {"", 0},        {"   ", 0}, {"80 ", 80},    {" 132", 132}, {"1 2", 12},
      {"-3.5", -3.5}, {"+7", 7},  {".5", 0.5},    {"12AB", 12},  {"AB12", 0},
      {"1E2", 100},   {"1e", 1},  {"2.5.1", 2.5}, {"-", 0},      {"0", 0},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_DOUBLE_EQ(basic_val(text), value) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace quillary::core

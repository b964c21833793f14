// The run-parameters log: what it prints for a label run, and that it changes nothing.
#include "programs/parmlog/parmlog.h"

#include <gtest/gtest.h>

#include "core/program.h"
#include "programs/lblprint_fixture.h"
#include "support/test_session.h"

namespace quillary::tests {
namespace {

using core::Next;

// Checks a program that prints the run's settings from the shared chain state and hands on to
// LBLSCRN3. One helper lays fixed answers over base_state. The first test compares the printer
// bytes with expected lines and the state with a copy taken before the run, and the second repeats
// the run without a printer. The last test calls the conversion of control bytes into text
// directly, without a session.
void logged_run(core::ChainState& st) {
  base_state(st, 2);
  st.option_number = 9;
  st.printer_type = 17;
  // The escape byte is a literal of its own because \x takes in every hex digit that follows, so
  // "\x1bE" would read as one oversized character.
  const char* user[] = {
      "\x1b"
      "2",
      "\x1b"
      "0",
      "\x0f",
      "\x12",
      "\x0e",
      "\x14",
      "\x1b"
      "E",
      "\x1b"
      "F"};
  for (int i = 1; i <= 8; ++i) st.printer_codes[i] = user[i - 1];
  st.user_sets_wanted = "Y";
  st.set_count = 6;
  for (int i = 1; i <= 6; ++i) {
    if (i == 2) continue;  // an empty set among those in use
    st.set_link[i] = i % 2 ? "A" : "O";
    // Set 1 covers positions 121 to 126, six characters like "VAL1  ", so the trailing blanks
    // belong to the value and must show inside the quotes.
    st.set_from[i] = static_cast<float>(120 + i);
    st.set_to[i] = static_cast<float>(125 + i);
    st.set_relation[i] = "E";
    st.set_value[i] = "VAL" + std::to_string(i) + "  ";
  }
  st.wildcard_wanted = "Y";
  st.wildcard_mode = "A";
  st.wildcard_add_line = 2.5;
  st.wildcard_text = std::string(31, '\x08');
  st.extra1_spec =
      "Y1003"
      "1000000";
  st.extra1_line = 6;
  st.extra1_end_column = 7;
  st.zipcount_filter = 1;
}

TEST(Parmlog, PrintsEveryAnswerReadablyAndChangesNothing) {
  TestSession t;
  logged_run(t.state());
  const core::ChainState before = t.state();
  EXPECT_EQ(core::run_entry(t.session(), &parmlog::run_parmlog), Next::to("LBLSCRN3"));
  EXPECT_EQ(t.state(), before);
  const std::string log = t.printer_bytes();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), '\f');
  // Control strings are written out, never sent.
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_EQ(log.find('\x08'), std::string::npos);
  // With the line end appended, each text must match through to the end of its line.
  for (const char* expected :
       {"DATA-SET: T   MASTER-FILE: T.1", "DATE: 06-15-1990   TIME: 10:30:00",
        "OPTION: 9  LABELS/ENVELOPES/WP-INTERFACE-RECORDS BY NAME WITHIN ZIP-CODES",
        "ZIP-COUNT FILTER: ONLY ZIP-CODE GROUPS OF 10-OR-MORE (M)",
        "  SET 1: AND POSITIONS 121 TO 126 >= \"VAL1  \"",
        "  SET 6: OR POSITIONS 126 TO 131 >= \"VAL6  \"",
        "  SET 5: AND POSITIONS 125 TO 130 >= \"VAL5  \"",
        "WILD-CARD MESSAGE: Y, ADDED AFTER LINE 2 (2.5)", "  MESSAGE: \"<BS>x31\"",
        "ADDITIONAL DATA 1: NUMC FROM BASE 1000000, LINE 6, RIGHTMOST "
        "POSITION 7",
        "1 6 LINES/INCH: \"<ESC>2\"", "3 CONDENSED ON: \"<15>\"",
        "LABEL WIDTH: 18   GAP BETWEEN LABELS: 0   LEFT MARGIN: 0"})
    EXPECT_NE(log.find(std::string(expected) + "\r\n"), std::string::npos) << expected;
  EXPECT_EQ(log.find("SET 2:"), std::string::npos);
  // What follows the last CR LF, the closing form feed included, is not measured.
  for (std::size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2)
    EXPECT_LE(end - at, 79u) << log.substr(at, end - at);
}

TEST(Parmlog, WithoutAPrinterItSaysSoAndPrintsNothing) {
  TestSession t("x");
  logged_run(t.state());
  t.state().printer_width = 0;
  EXPECT_EQ(core::run_entry(t.session(), &parmlog::run_parmlog), Next::to("LBLSCRN3"));
  EXPECT_EQ(t.printer_bytes(), "");
  EXPECT_EQ(t.row(12),
            "  NO PRINTER WAS CHOSEN (SCREEN-#1, LINE 1): THE RUN-PARAMETERS LOG IS NOT");
}

TEST(Parmlog, ReadableControlStrings) {
  EXPECT_EQ(parmlog::readable("\x1b"
                              "E"),
            "<ESC>E");
  EXPECT_EQ(parmlog::readable(std::string(3, '\x08')), "<BS><BS><BS>");
  // Four in a row become one name with a count, while the three above are written out singly.
  EXPECT_EQ(parmlog::readable(std::string(4, '\x08') + "x"), "<BS>x4x");
  EXPECT_EQ(parmlog::readable("\x01\x7f"), "<1><DEL>");
  EXPECT_EQ(parmlog::readable("Caf\x82"), "Caf\x82");
}

}  // namespace
}  // namespace quillary::tests

// The third label screen headless: its lines and dialogues, the hand-over to LBLPRINT, the
// alignment menu's test prints as printer bytes, and the print-line geometry.
#include "programs/lblscrn3/lblscrn3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/program.h"
#include "platform/console.h"
#include "programs/lblprint/lblprint.h"
#include "programs/lblprint_fixture.h"
#include "programs/lblscrn3/geometry.h"
#include "programs/parmlog/parmlog.h"
#include "support/test_session.h"

namespace quillary::tests {
namespace {

using core::Next;
using lblscrn3::Geometry;

const std::string CRLF = "\r\n";
const std::string ESC = "\x1b";
// n must not be negative: the cast would turn -1 into a huge length and the string constructor
// would throw.
std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// With both programs listed, the chain runs on from screen 3 through the printing and ends at the
// first program that is not listed, which is MENU in these tests.
const core::ProgramRegistry kChain = {{"LBLSCRN3", &lblscrn3::run_lblscrn3},
                                      {"LBLPRINT", &lblprint::run_lblprint}};
// LBLPRINT is left out on purpose: the chain then stops at the hand-over, and a test can read the
// state before any label is printed.
const core::ProgramRegistry kScreen3 = {{"LBLSCRN3", &lblscrn3::run_lblscrn3}};

// The label run that screens 1 and 2 hand over for two entries of the master file.
void screen3_state(core::ChainState& st) {
  // Everything not set below comes from base_state, such as the label width of 18 that the
  // refused-value tests expect to find unchanged. Tests make their own changes after this call,
  // since it would overwrite them.
  base_state(st, 2);
  st.prompt_filler_1 = std::string(8, '.');
  st.prompt_filler_2 = std::string(14, '.');
  st.rule_line = std::string(79, '-');
  // An empty flag makes the screen appear; a "G" here would skip it, and the keys meant for the
  // screen would go to LBLPRINT.
  st.go_flag = "";
  st.return_address_wanted = "N";
}

// The two records match the entry count of 2 in screen3_state, which is why the restart messages
// name `1' and `2' as the limits.
TestSession& with_data(TestSession& t) {
  write_master(t, {smith(), acme()});
  return t;
}

// Runs LBLSCRN3 (and what it runs, within `chain`) until a program outside it or the end of
// the key script.
Next run_until(TestSession& t, const core::ProgramRegistry& chain = kScreen3) {
  // Many scripts stop in the middle of a dialogue. Catching the exhausted script here lets such a
  // test go on to look at the screen, the dumps and the state as they stood at the last key.
  try {
    return core::run_chain(t.session(), chain, "LBLSCRN3");
  } catch (const platform::ScriptExhausted&) {
    // A text that is no program name, so it cannot be mistaken for a real hand-over when a test
    // compares the result.
    return Next::to("(keys used up)");
  }
}

// ---- geometry -----------------------------------------------------------------------------

TEST(LabelGeometry, MarginRuleGapsAndLengthCheck) {
  struct Case {
    const char* name;
    Geometry g;
    double margin;
    int half, gap2, gap3, even, odd, total;
    double margin_work;
    bool fits;
    int device;
  };
  // The arguments follow the order width, gap, labels across, margin, printer width, any line
  // double, all lines condensed, c. The two bools side by side are easy to swap, and the compiler
  // would not notice.
  auto geo = [](int w, int gap, int n, double m, int pw, bool dbl, bool allc, double c) {
    Geometry g;
    g.width = w, g.gap = gap, g.across = n, g.margin = m, g.printer_width = pw;
    g.any_double = dbl, g.all_condensed = allc, g.c = c;
    return g;
  };
  const double c12 = 12.0 / 7.0, c167 = 1.67;
  // Worked by hand: gap(2) starts at INT(c x G) + 4 and each later one at the one before
  // + 4; each comes down while its column would start half a character or more late.
  const Case cases[] = {
      // W 31, G 5, N 3 on 80 columns: 103 is too long unless every line is condensed.
      {"too_long", geo(31, 5, 3, 0, 80, false, false, c12), 0, 0, 9, 8, 3, 3, 103, 0, false, 80},
      {"too_long_all_condensed", geo(31, 5, 3, 0, 80, false, true, c12), 0, 0, 9, 8, 3, 3, 103, 0,
       true, 80},
      // 78 fits an 80-column printer with the device at 110; 76 keeps 80.
      {"fits_78", geo(24, 3, 3, 0, 80, false, false, c12), 0, 0, 5, 6, 2, 1, 78, 0, true, 110},
      {"fits_76", geo(23, 3, 3, 1, 80, false, false, c12), 1, 1, 6, 5, 2, 2, 76, 2, true, 80},
      // A double-width line makes an odd margin even; the compressed margins of 10, 7, 8.
      {"double_margin_11", geo(31, 4, 1, 11, 132, true, false, c12), 10, 5, 7, 7, 3, 2, 41, 17,
       true, 132},
      {"double_margin_10", geo(31, 4, 1, 10, 132, true, false, c12), 10, 5, 7, 7, 3, 2, 41, 17,
       true, 132},
      {"margin_7", geo(31, 5, 1, 7, 80, false, false, c12), 7, 4, 9, 8, 3, 3, 38, 12, true, 80},
      {"margin_8", geo(31, 5, 1, 8, 80, false, false, c12), 8, 4, 9, 8, 3, 3, 39, 14, true, 80},
      // 132 columns: 129 to 132 raise the device to 150.
      {"wide_130", geo(40, 5, 3, 0, 132, false, false, c12), 0, 0, 9, 9, 3, 2, 130, 0, true, 150},
      // Printer types 14 and 15 condense 1.67 characters per normal one.
      {"type14", geo(24, 3, 3, 1, 80, false, false, c167), 1, 1, 5, 5, 2, 1, 79, 2, true, 110},
  };
  for (const Case& c : cases) {
    // Works on a copy because the three steps build on one another: the margin rule comes first,
    // and the gaps and the length are then computed from what it returns.
    Geometry g = c.g;
    const lblscrn3::MarginResult m = lblscrn3::margin_rule(g);
    EXPECT_EQ(m.margin, c.margin) << c.name;
    EXPECT_EQ(m.half_margin, c.half) << c.name;
    EXPECT_NEAR(m.margin_work, c.margin_work, 0.01) << c.name;
    // Without this the length check would see the margin as typed: in double_margin_11 the total
    // would be 31 + 11 = 42 and not 31 + 10 = 41.
    g.margin = m.margin;
    const lblscrn3::Gaps gaps = lblscrn3::compute_gaps(g);
    // For W 31, G 5 a condensed column holds INT(53.14) = 53 characters and column 2 belongs at 36
    // x 12/7 = 61.71. The gap starts at 8 + 4 = 12 and comes down to 9, where 53 + 9 = 62 is 0.29
    // late. Column 3 belongs at 123.43, and 62 + 53 + 8 = 123 gives the gap of 8.
    EXPECT_EQ(gaps.condensed[2], c.gap2) << c.name;
    EXPECT_EQ(gaps.condensed[3], c.gap3) << c.name;
    // The two gaps alternate so that a pair of columns keeps the label pitch at half width. With W
    // 24, G 3 the columns take 12 + 2 and 12 + 1 characters, together 27, which is W + G.
    EXPECT_EQ(gaps.even, c.even) << c.name;
    EXPECT_EQ(gaps.odd, c.odd) << c.name;
    const lblscrn3::LengthCheck lc = lblscrn3::check_length(g);
    // The total is the margin plus all widths and the gaps between them: 3 x 31 + 2 x 5 = 103 for
    // too_long, 1 + 3 x 23 + 2 x 3 = 76 for fits_76.
    EXPECT_EQ(lc.total, c.total) << c.name;
    EXPECT_EQ(lc.fits, c.fits) << c.name;
    // The device width means nothing for a line that is refused, so the value in such a table row
    // is not compared.
    if (c.fits) {
      EXPECT_EQ(lc.device_width, c.device) << c.name;
    }
  }
}

// Every condensed column starts within half a character of its normal column's start.
TEST(LabelGeometry, CondensedColumnsStayWithTheirNormalColumns) {
  // Covers both character ratios, odd and even widths, no gap up to the largest of 35, and margins
  // that round either way, with eight labels across so that an error has room to grow.
  for (double c : {12.0 / 7.0, 1.67})
    for (int w : {18, 23, 24, 25, 31, 38})
      for (int gap : {0, 1, 2, 3, 5, 35})
        for (int m : {0, 1, 3, 7}) {
          Geometry g;
          g.width = w, g.gap = gap, g.across = 8, g.margin = m, g.c = c;
          const lblscrn3::Gaps gaps = lblscrn3::compute_gaps(g);
          // Printed: round(c*M) blanks, then each column of INT(c*W) after its gap.
          double at = std::lround(c * m);
          for (int k = 2; k <= 8; ++k) {
            // `at` is carried from column to column, so one wrong gap shifts all the later ones
            // too. The 1e-9 keeps a product that should be whole from being floored to one less by
            // floating-point rounding.
            at += std::floor(c * w + 1e-9) + gaps.condensed[static_cast<std::size_t>(k)];
            const double normal = ((k - 1) * (w + gap) + m) * c;
            // The bound is wider than half a character because the margin is rounded on its own.
            // With W 23, G 3, margin 1 and c 12/7, column 2 starts at 2 + 39 + 6 = 47 against
            // 46.29, which is 0.71 off.
            EXPECT_LT(std::abs(at - normal), 1.5)
                << "c " << c << " w " << w << " gap " << gap << " m " << m << " col " << k;
          }
        }
}

// ---- the hand-over ------------------------------------------------------------------------

TEST(Lblscrn3HandOver, AcceptedScreenThenLblprintPrintsTheStreamOfTheSameAnswers) {
  // One setup serves both sessions, so the comparison of the two streams rests on the same answers
  // and differs only in whether screen 3 ran first.
  auto setup = [](core::ChainState& st) {
    screen3_state(st);
    st.copies = 3;
    st.labels_across = 3;
    st.left_margin = 1;
    st.label_gap = 2;
  };
  // LBLPRINT alone, as a saved job runs it.
  TestSession alone("I1<Enter>x");
  with_data(alone);
  setup(alone.state());
  ASSERT_EQ(core::run_entry(alone.session(), &lblprint::run_lblprint), Next::to("MENU"));
  // From screen 3: Enter accepts, G at the printer prompt, G in the alignment menu.
  TestSession t("<Enter>GGI1<Enter>x");
  with_data(t);
  setup(t.state());
  EXPECT_EQ(run_until(t, kChain), Next::to("MENU"));
  // One blank of margin, then three columns of 18 with a gap of 2: the 13-character name is
  // followed by 5 + 2 = 7 blanks, and by 5 after the last column, which has no gap.
  const std::string row = " JOHN Q. SMITH       JOHN Q. SMITH       JOHN Q. SMITH     " + CRLF;
  EXPECT_EQ(t.printer_bytes().substr(0, row.size()), row);
  // Equal to the last byte, so neither the screen nor the alignment menu may send anything of its
  // own to the printer in this run.
  EXPECT_EQ(t.printer_bytes(), alone.printer_bytes());
  EXPECT_EQ(t.state().media_prompt_shown, 1);
}

// The F1 answer sends the labels to PRFL89, where I1 in the test above sends them to the printer.
// The run must therefore reach MENU with no printer retry counted, although the printer is off.
TEST(Lblscrn3HandOver, UnlistedPrinterSwitchedOffDoesNotStopARunIntoThePrinterFile) {
  TestSessionOptions off;
  off.printer = "off";
  TestSession t("<Enter>GGF1<Enter>x", off);
  with_data(t);
  screen3_state(t.state());
  t.state().index_reuse = "Y";
  EXPECT_EQ(run_until(t, kChain), Next::to("MENU"));
  EXPECT_EQ(t.session().printer_retry, 0);
  EXPECT_NE(t.read_file("PRFL89").find("JOHN Q. SMITH"), std::string::npos);
}

TEST(Lblscrn3HandOver, GoFlagGSkipsTheScreenAndABlankFlagShowsIt) {
  // The script has no key for screen 3 or the alignment menu: its first key already belongs to
  // LBLPRINT, so the run reaches MENU only if the lower-case "g" skips them.
  TestSession go("I1<Enter>x");
  with_data(go);
  screen3_state(go.state());
  go.state().go_flag = "g";
  EXPECT_EQ(run_until(go, kChain), Next::to("MENU"));
  EXPECT_NE(go.printer_bytes().find("JOHN Q. SMITH"), std::string::npos);

  for (const char* blank : {"", " "}) {
    TestSession t("<dump>");
    with_data(t);
    screen3_state(t.state());
    t.state().go_flag = blank;
    run_until(t);
    ASSERT_EQ(t.dumps().size(), 1u);
    EXPECT_NE(t.dumps()[0].find("RUN-PARAMETERS SCREEN-#3/OPTIONS 8-9"), std::string::npos);
  }
}

TEST(Lblscrn3HandOver, InterfaceFileAloneRunsLblprintWithoutAPrinterQuestion) {
  // A single Enter is all the script holds. A printer question would use up the keys, and the
  // result would then be "(keys used up)" and not LBLPRINT.
  TestSession t("<Enter>");
  with_data(t);
  screen3_state(t.state());
  t.state().labels_wanted = "N";
  t.state().wp_file_wanted = "Y";
  t.state().wp_system = 1;
  t.state().wp_listing_wanted = "N";
  EXPECT_EQ(run_until(t), Next::to("LBLPRINT"));
  EXPECT_EQ(t.printer_bytes(), "");
}

TEST(Lblscrn3HandOver, PrinterReadyPromptShownEveryRunAndRReturnsToTheMenu) {
  // The x is neither G nor R, so it brings up the error that the dump catches; the question stays
  // open and R then leaves for the menu.
  TestSession t("<Enter>x<dump>R");
  with_data(t);
  screen3_state(t.state());
  t.state().media_prompt_shown = 1;  // left over from an earlier run
  EXPECT_EQ(run_until(t), Next::to("MENU"));
  ASSERT_EQ(t.dumps().size(), 1u);
  EXPECT_NE(t.dumps()[0].find("ERROR. ANSWER MUST BE EITHER A `G'(GO) OR AN `R'(RETURN)."),
            std::string::npos);
  EXPECT_EQ(t.row(13), core::returning_line());
}

TEST(Lblscrn3HandOver, FlapHeightIsZeroToSixtySix) {
  // 67 is one past the limit and is refused with the message in the dump; the 3 typed next at the
  // same question is stored. The script ends in the prompt that follows, so the result of the run
  // is not looked at.
  TestSession t("<Enter>67<Enter><dump>3<Enter>");
  with_data(t);
  screen3_state(t.state());
  t.state().labels_wanted = "N";
  t.state().envelopes_wanted = "Y";
  t.state().vertical_spacing = 24;
  run_until(t);
  ASSERT_GE(t.dumps().size(), 1u);
  EXPECT_NE(t.dumps()[0].find("HEIGHT-of-the-FLAP NOT (0 - 66)"), std::string::npos);
  EXPECT_EQ(t.state().flap_height, 3);
}

// ---- screen 3 ------------------------------------------------------------------------------

TEST(Lblscrn3Screen, RestartAnswers) {
  struct Case {
    const char* name;
    const char* single;
    std::string keys;  // from line 1
    std::string row25;
    // Stored as the entry number minus 1: restarting at entry 2 gives 1, and 0 means from the
    // beginning. A refused number also leaves 0 and not the 6 set before the run.
    float entry_position;
  };
  const std::string down10 = "<Down><Down><Down><Down><Down><Down><Down><Down>";
  const Case cases[] = {
      {"zero_refused", "N", down10 + "0<Enter>",
       B(11) + " ENTRY-NO. FOR RESTART NOT BETWEEN `1' AND `2'. RE-ENTER.", 0},
      {"beyond_refused", "N", down10 + "3<Enter>",
       B(11) + " ENTRY-NO. FOR RESTART NOT BETWEEN `1' AND `2'. RE-ENTER.", 0},
      {"fraction_refused", "N", down10 + "1.5<Enter>",
       B(11) + " ENTRY-NO. FOR RESTART NOT BETWEEN `1' AND `2'. RE-ENTER.", 0},
      {"two_accepted", "N", down10 + "2<Down>", "", 1},
      {"prompt_zero_is_the_beginning", "N", down10 + "H0<Enter><Down>", "", 0},
      {"prompt_two", "N", down10 + "H2<Enter><Down>", "", 1},
      {"single_entry", "Y", down10 + "2<Enter>",
       B(22) + " CANNOT CHANGE ENTRY-NO. FOR RE-START FOR A SINGLE-ENTRY.", 6},
  };
  for (const Case& c : cases) {
    TestSession t(c.keys);
    with_data(t);
    screen3_state(t.state());
    t.state().single_entry = c.single;
    t.state().entry_position = 6;  // a single entry's record number minus 1, or a leftover
    run_until(t);
    EXPECT_EQ(t.row(25), c.row25) << c.name;
    EXPECT_EQ(t.state().entry_position, c.entry_position) << c.name;
  }
}

// The y works in lower case and without Enter. The table also pins what date_stamp and
// first_name_length hold on the way out, because the three exits leave a different pair of values.
TEST(Lblscrn3Screen, LinesThatLeaveTheScreen) {
  struct Case {
    int downs;
    const char* next;
    const char* date_stamp;
    const char* first_name_length;
  };
  for (const Case& c : {Case{9, "PARMLOG", "N", "N"}, Case{10, "LBLSCRN1", "Y", " "},
                        Case{11, "LBLSCRN2", " ", "Y"}}) {
    std::string keys;
    for (int i = 0; i < c.downs; ++i) keys += "<Down>";
    TestSession t(keys + "y");
    with_data(t);
    screen3_state(t.state());
    EXPECT_EQ(run_until(t), Next::to(c.next)) << c.next;
    EXPECT_EQ(t.state().date_stamp, c.date_stamp) << c.next;
    EXPECT_EQ(t.state().first_name_length, c.first_name_length) << c.next;
  }
}

TEST(Lblscrn3Screen, TheLogIsPrintedAndScreen3ComesBack) {
  TestSession t("<Down><Down><Down><Down><Down><Down><Down><Down><Down>Y<dump>");
  with_data(t);
  screen3_state(t.state());
  // PARMLOG has to be in the chain here, so that it prints and hands back to LBLSCRN3; the dump
  // key is then read by the screen that came back.
  const core::ProgramRegistry chain = {{"LBLSCRN3", &lblscrn3::run_lblscrn3},
                                       {"PARMLOG", &parmlog::run_parmlog}};
  run_until(t, chain);
  EXPECT_NE(t.printer_bytes().find("LABEL RUN-PARAMETERS LOG\r\n"), std::string::npos);
  ASSERT_GE(t.dumps().size(), 1u);
  EXPECT_NE(t.dumps()[0].find("--- screen 1 LBLSCRN3 ---\nRUN-PARAMETERS SCREEN-#3"),
            std::string::npos)
      << t.dumps()[0];
  // The request is used up, so the returned screen shows no open wish for another log.
  EXPECT_EQ(t.state().log_wanted, "N");
}

TEST(Lblscrn3Screen, EffectsHelpNeedsLabelsOrEnvelopesAndAPrinterWithCodes) {
  // Labels are off and only the interface file is wanted, so there is nothing the effects could
  // apply to. H is answered with a message and moves the cursor back one line.
  TestSession none("<Down><Down>H");
  with_data(none);
  screen3_state(none.state());
  none.state().labels_wanted = "N";
  none.state().wp_file_wanted = "Y";
  none.state().wp_system = 1;
  run_until(none);
  EXPECT_EQ(none.row(25),
            "  CANNOT DO `SPECIAL-EFFECTS'-PRINTING. MUST CHOOSE LABELS/ENVELOPES, SCREEN-#1");
  EXPECT_EQ(none.screen().row(), 6);  // back on line 2
  EXPECT_EQ(none.state().effects_wanted, "N");

  // Type 4: the choice sets line 1 double width and line 3 condensed, then "E".
  TestSession t("<Down><Down>H1D3CE<dump>");
  with_data(t);
  screen3_state(t.state());
  t.state().printer_type = 4;
  run_until(t);
  EXPECT_EQ(t.state().line_effects[1], "D");
  EXPECT_EQ(t.state().line_effects[3], "C");
  EXPECT_EQ(t.state().effects_wanted, "Y");
  EXPECT_EQ(t.screen().row(), 9);  // on line 4
}

TEST(Lblscrn3Screen, SampleKeyRefusedWithoutLabelsOrPrinterCodes) {
  struct Case {
    const char* name;
    bool labels;
    int printer_type;
    int message_col;
    int cursor_row;  // line 6 (row 12) after the message, or line 4 (row 9) kept
  };
  // Each case breaks one condition only: printer type 4 has codes but there are no labels, and
  // type 18 has labels but no codes. The message seen then names the condition that was tested.
  for (const Case& c : {Case{"no labels or envelopes", false, 4, 2, 12},
                        Case{"unlisted printer", true, 18, 3, 9}}) {
    TestSession t("<Down><Down><Down>Y");
    with_data(t);
    screen3_state(t.state());
    t.state().labels_wanted = c.labels ? "Y" : "N";
    t.state().printer_type = c.printer_type;
    run_until(t);
    const std::string text = c.labels ? "`SPECIAL-EFFECTS'-printing NOT possible."
                                      : " CANNOT DO `SPECIAL-EFFECTS'-PRINTING.";
    // message_col counts from 1 as the screen does, while substr counts from 0.
    EXPECT_EQ(t.row(25).substr(static_cast<std::size_t>(c.message_col - 1), text.size()), text)
        << c.name;
    // Offset 53 is screen column 54, where the answer stands; a refused Y must be shown as N
    // again.
    EXPECT_EQ(t.row(9).substr(53, 1), "N") << c.name;
    EXPECT_EQ(t.screen().row(), c.cursor_row) << c.name;
    EXPECT_EQ(t.printer_bytes(), "") << c.name;
  }
}

TEST(Lblscrn3Screen, SampleLabelIsPrintedWithTheChosenCodes) {
  TestSession t("<Down><Down><Down>Y<dump>");
  with_data(t);
  screen3_state(t.state());
  t.state().printer_type = 4;
  t.state().effects_wanted = "Y";
  t.state().line_effects[1] = "D";
  t.state().line_effects[2] = "E";
  run_until(t);
  const std::string bytes = t.printer_bytes();
  // The 6-lines-per-inch code of the start, then the sheet.
  EXPECT_EQ(bytes.substr(0, 2), ESC + "2");
  // Double width cuts the first line to 15 characters. The code that ends an effect follows the
  // line end, so it stands at the start of the next line, ahead of that line's own code.
  EXPECT_NE(bytes.find(std::string("\x0e") + "Ms. Harriet Q. " + CRLF + "\x14" + ESC + "E" +
                       "Bexley Fabrication Company" + CRLF + ESC + "F" + "ATTN: Plant Engineer"),
            std::string::npos);
  EXPECT_NE(bytes.find("LINE- 1    D-(DOUBLE-WIDTH/EXPANDED)" + CRLF), std::string::npos);
  EXPECT_EQ(bytes.back(), '\f');
  EXPECT_EQ(t.screen().row(), 12);  // on line 6
}

TEST(Lblscrn3Screen, ExamplesSheetShowsTheFourEffects) {
  TestSession t("<Down>Y<dump>");
  with_data(t);
  screen3_state(t.state());
  t.state().printer_type = 4;
  run_until(t);
  // The double-width sample shows just the first 15 characters, "QUINCE AVENUE P", while the other
  // three print the whole text.
  const std::string text = "QUINCE AVENUE PRINTING SERVICES, INC.";
  EXPECT_EQ(t.printer_bytes(),
            ESC + "2" + CRLF + B(11) + "THE FOLLOWING ARE EXAMPLES OF `SPECIAL-EFFECTS' PRINTING" +
                CRLF + B(11) + std::string(56, '-') + CRLF + "COMPRESSED(C):" + CRLF + "\x0f" +
                text + CRLF + "\x12" + CRLF + CRLF + "DOUBLE-WIDTH(D):" + CRLF + "\x0e" +
                text.substr(0, 15) + CRLF + "\x14" + CRLF + CRLF + "EMPHASIZED(E):" + CRLF + ESC +
                "E" + text + CRLF + ESC + "F" + CRLF + CRLF + "NORMAL(N)/10-Pitch:" + CRLF + text +
                CRLF + "\f");
  EXPECT_EQ(t.screen().row(), 8);  // on line 3
  // The answer is back at N after the sheet, so passing the line again does not ask for another
  // one.
  EXPECT_EQ(t.row(6).substr(53, 1), "N");
}

TEST(Lblscrn3Screen, UnlistedPrinterGetsNoBytesAndNoSheets) {
  // Asks for the examples sheet and the sample label in one run. Not even the line-spacing code of
  // the start may go out, since base_state's printer has no codes.
  TestSession t("<Down>Y<Down>Y<dump>");
  with_data(t);
  screen3_state(t.state());
  run_until(t);
  EXPECT_EQ(t.printer_bytes(), "");
  EXPECT_EQ(t.row(25),
            "  `SPECIAL-EFFECTS'-printing NOT possible. `UNLISTED' or NO printer was chosen.");
}

// ---- the additional-data screen ----------------------------------------------------------

struct ExtraCase {
  const char* name;
  std::string typed;          // on the additional-data screen of item 1
  // A stored item is "Y", the start right-aligned in four characters, then the end or starting
  // number. 89 to 119 gives "Y  89119", and F7 is turned into the same positions. NUMC is held as
  // 1003, so 1000000 gives "Y10031000000".
  std::string extra1_answer;  // extra1_spec afterwards
  // Compared for accepted items only. When row17 is given, the test looks at that message and
  // expects the answer "N", whatever else the row says.
  float line, end;
  std::string row17;  // the message, when refused
};

TEST(Lblscrn3ExtraData, ItemsStoredOrRefused) {
  const ExtraCase cases[] = {
      {"street_on_line_5", "89<Tab>119<Tab>5<Tab>31<Tab><F10>", "Y  89119", 5, 31, ""},
      {"field_number", "F7<Tab><Tab>5<Tab>31<Tab><F10>", "Y  89119", 5, 31, ""},
      {"numbering_c", "NUMC<Tab>1000000<Tab>6<Tab>7<Tab><F10>", "Y10031000000", 6, 7, ""},
      {"too_far_right", "89<Tab>93<Tab>5<Tab>40<Tab>", "N", 0, 0,
       "ERROR. Rightmost-Position TOO far RIGHT to print ANY of Data-Field, specified"},
      {"field_out_of_range", "F24<Tab>", "N", 0, 0,
       "ERROR. `FROM'-Position NOT Between `1'-`253' NOR Between `F1'-`F23'. Re-Enter."},
      // F10 makes the Tab key's scheme check too.
      {"f10_scheme_checked", "NUMX<F10>", "N", 0, 0,
       "ERROR. Specification of Sequential-Numbering Scheme Not `NUMA', `NUMB', `NUMC'"},
      // A column takes no more than its width: "12345" is 1234.
      {"column_width", "12345<Tab>1240<Tab>1<Tab>20<Tab><F10>", "Y1234", 0, 0,
       "ERROR. `FROM'-Position NOT Between `1'-`253' NOR Between `F1'-`F23'. Re-Enter."},
      {"nothing_given", "<F10>", "N", 0, 0, ""},
  };
  for (const ExtraCase& c : cases) {
    TestSession t("<Down><Down><Down><Down>Y" + c.typed + "<dump>");
    with_data(t);
    screen3_state(t.state());
    // The width decides what is too far right: positions 89 to 93 are 5 characters, and ending at
    // column 40 they would start at 36, past the last column of 31.
    t.state().label_width = 31;
    run_until(t);
    if (c.row17.empty()) {
      EXPECT_EQ(t.state().extra1_spec, c.extra1_answer) << c.name;
      EXPECT_EQ(t.state().extra1_line, c.line) << c.name;
      EXPECT_EQ(t.state().extra1_end_column, c.end) << c.name;
    } else {
      EXPECT_EQ(t.row(17), c.row17) << c.name;
      EXPECT_EQ(t.state().extra1_spec, "N") << c.name;
    }
  }
}

TEST(Lblscrn3ExtraData, TypingPastAColumnBeepsAndF10ReturnsToTheNextLine) {
  TestSession t("<Down><Down><Down><Down>Y12345<dump>");
  with_data(t);
  screen3_state(t.state());
  run_until(t);
  // Asserted because the next line indexes the first dump, which is not there if the script ended
  // early.
  ASSERT_GE(t.dumps().size(), 1u);
  EXPECT_NE(t.dumps()[0].find("tones: beep"), std::string::npos);
  EXPECT_EQ(t.row(15), "     1234");

  // A street item stored: screen 3 again with the cursor on line 8.
  TestSession done("<Down><Down><Down><Down>Y89<Tab>119<Tab>5<Tab>31<Tab><F10><dump>");
  with_data(done);
  screen3_state(done.state());
  run_until(done);
  EXPECT_EQ(done.row(1).substr(0, 36), "RUN-PARAMETERS SCREEN-#3/OPTIONS 8-9");
  EXPECT_EQ(done.row(12).substr(53, 1), "Y");
  EXPECT_EQ(done.screen().row(), 15);
}

// ---- return address ------------------------------------------------------------------------

TEST(Lblscrn3ReturnAddress, LinesAreCentredUnlessTheyStartWithABlank) {
  std::string to_line10;
  for (int i = 0; i < 7; ++i) to_line10 += "<Down>";
  // H opens the dialogue, a digit picks the address line, Enter stores it and E leaves.
  TestSession t(to_line10 + "H1Acme<Enter>2 Left<Enter>E<dump>");
  with_data(t);
  screen3_state(t.state());
  run_until(t);
  // Lines are stored 40 wide. "Acme" leaves 36 blanks, 18 on each side; " Left" keeps its place
  // and is filled up on the right with 35.
  EXPECT_EQ(t.state().return_address[1], B(18) + "Acme" + B(18));
  EXPECT_EQ(t.state().return_address[2], " Left" + B(35));
  EXPECT_EQ(t.state().return_address_wanted, "Y");

  TestSession empty(to_line10 + "HE<dump>");
  with_data(empty);
  screen3_state(empty.state());
  empty.state().return_address_wanted = "Y";
  run_until(empty);
  // Leaving without a single address line turns the earlier "Y" into "N", so no empty return
  // address is printed.
  EXPECT_EQ(empty.state().return_address_wanted, "N");
}

// ---- the alignment menu ------------------------------------------------------------------

const std::string kPicture[6] = {
    "******* ZOKR=06-15-1990 *******", "Alignment Test Company, Limited",
    "*     48207 Quince Avenue     *", "*Cedar Harbour, ORE 12345-6789*",
    "**- ALIGNMENT PICTURE, ONLY -**", B(31)};

// Builds the expected rows for a label width of 31, the length of each picture line. Two across
// with a gap of 2 gives 31 + 2 + 31 = 64 characters before each line end. The sixth row is blank
// but still printed.
std::string picture_rows(int across, int margin, int gap) {
  std::string s;
  for (const std::string& l : kPicture) {
    s += B(margin) + l;
    for (int c = 2; c <= across; ++c) s += B(gap) + l;
    s += CRLF;
  }
  return s;
}

int line_ends(const std::string& s) {
  int n = 0;
  // Steps on by 2, the length of one line end, so a pair is counted once.
  for (std::size_t i = s.find(CRLF); i != std::string::npos; i = s.find(CRLF, i + 2)) ++n;
  return n;
}

TEST(Lblscrn3Alignment, TestPrintsAsBytes) {
  struct Case {
    const char* name;
    std::function<void(core::ChainState&)> setup;
    std::string keys;  // in the alignment menu
    std::function<void(const std::string& bytes, const core::ChainState& st)> check;
  };
  const Case cases[] = {
      {"labels_two_across",
       [](core::ChainState& st) {
         st.labels_across = 2;
         st.label_width = 31;
         st.label_gap = 2;
         st.vertical_spacing = 2;
       },
       "A",
       [](const std::string& b, const core::ChainState&) {
         // Type 4: 6 lines per inch at the start and for the five-line row, VS 2 after it.
         EXPECT_EQ(b, ESC + "2" + ESC + "2" + picture_rows(2, 0, 2) + CRLF + CRLF);
       }},
      {"flyer_is_one_form",
       [](core::ChainState& st) {
         st.labels_wanted = "N";
         st.envelopes_wanted = "Y";
         st.vertical_spacing = -1;
       },
       "A",
       [](const std::string& b, const core::ChainState&) {
         // One flyer fills a whole 11-inch page at 6 lines per inch.
         EXPECT_EQ(line_ends(b), 66);  // 22 + 1 + 13 + 6 + 24
         EXPECT_NE(b.find(std::string(79, '-') + CRLF), std::string::npos);
       }},
      {"envelope_with_return_address",
       [](core::ChainState& st) {
         st.labels_wanted = "N";
         st.envelopes_wanted = "Y";
         st.vertical_spacing = 10;
         st.return_address_wanted = "Y";
         for (int i = 1; i <= 5; ++i) st.return_address[i] = "R" + std::to_string(i);
       },
       "A",
       [](const std::string& b, const core::ChainState& st) {
         // The return address in condensed print, then the picture at once (no lines
         // before it: INT(0.6 x 10) - 6 = 0), and the height raised to 12.
         EXPECT_EQ(b, ESC + "2" + ESC + "2" + "\x0f" + CRLF + "  R1" + CRLF + "  R2" + CRLF +
                          "  R3" + CRLF + "  R4" + CRLF + "  R5" + CRLF + "\x12" + ESC + "2" +
                          picture_rows(1, 0, 0));
         // The blank line and five address lines make 6, the picture adds 6 more, and so a height
         // of 10 has to grow to 12.
         EXPECT_EQ(st.vertical_spacing, 12);
         EXPECT_EQ(st.env_top_lines, 0);
       }},
      {"envelope_without_return_address",
       [](core::ChainState& st) {
         st.labels_wanted = "N";
         st.envelopes_wanted = "Y";
         st.vertical_spacing = 12;
       },
       "A",
       [](const std::string& b, const core::ChainState&) {
         // The form comes out at its full height of 12: six picture rows, the two lines marking
         // the bottom, and four empty lines.
         EXPECT_EQ(b, ESC + "2" + ESC + "2" + picture_rows(1, 0, 0) + B(23) + "Bottom Of Envelope" +
                          CRLF + B(16) + std::string(32, '-') + CRLF + CRLF + CRLF + CRLF + CRLF);
       }},
      {"six_lines_at_eight_per_inch", [](core::ChainState& st) { st.labels_across = 1; }, "F6",
       [](const std::string& b, const core::ChainState&) {
         std::string rows = picture_rows(1, 0, 0);
         // The replacement is exactly 31 characters, as long as the blank sixth row it takes the
         // place of. With one label across and no margin, that row is the only run of 31 blanks.
         rows.replace(rows.rfind(B(31)), 31, "This optional-line has 31-chars");
         EXPECT_EQ(b, ESC + "2" + ESC + "0" + rows + CRLF + CRLF + ESC + "2");
       }},
  };
  for (const Case& c : cases) {
    // The setup is first tried on a scratch state, because the prompts before the alignment menu
    // depend on it. An envelope asks for the flap and for a pause; a flyer, with spacing -1, and
    // labels do not, and extra keys would be taken as menu choices.
    core::ChainState probe;
    c.setup(probe);
    const bool envelope = probe.envelopes_wanted == "Y" && probe.vertical_spacing != -1;
    std::string keys = "<Enter>";
    if (envelope) keys += "0<Enter>";  // the flap
    keys += "G";
    if (envelope) keys += "N";  // no pause before each envelope
    TestSession run(keys + c.keys + "<dump>");
    with_data(run);
    screen3_state(run.state());
    run.state().printer_type = 4;
    run.state().label_width = 31;
    // Comes after the common values so that a case can replace them.
    c.setup(run.state());
    run_until(run);
    c.check(run.printer_bytes(), run.state());
  }
}

TEST(Lblscrn3Alignment, OneAcrossOnEnvelopesSwitchesLabelsOffAndTooLongBlocksGo) {
  // L asks for the number across; 1 brings the envelope question, and Y there switches labels off
  // and envelopes on. The 5 is then taken as the left margin.
  TestSession t("<Enter>GL1Y5<Enter><dump>");
  with_data(t);
  screen3_state(t.state());
  t.state().labels_across = 3;
  run_until(t);
  EXPECT_EQ(t.state().envelopes_wanted, "Y");
  EXPECT_EQ(t.state().labels_wanted, "N");
  EXPECT_EQ(t.state().left_margin, 5);

  // W 31, G 5, 3 across on 80 columns: G shows the variables, not LBLPRINT.
  TestSession longer("<Enter>GG<dump>x<dump>");
  with_data(longer);
  screen3_state(longer.state());
  longer.state().labels_across = 3;
  longer.state().label_width = 31;
  longer.state().label_gap = 5;
  EXPECT_EQ(run_until(longer), Next::to("(keys used up)"));
  ASSERT_EQ(longer.dumps().size(), 2u);
  // Three labels take 3 x 31 + 2 x 5 = 103 columns. The x after the dump leaves this view, and the
  // second dump must show the alignment menu again.
  EXPECT_NE(longer.dumps()[0].find("Total Length of Print-Line Exceeds User-Specified Line-Width "
                                   "of 80 ."),
            std::string::npos);
  EXPECT_NE(longer.dumps()[1].find("A L I G N M E N T"), std::string::npos);
  EXPECT_EQ(longer.state().work_flag, 1);
}

// A refused value leaves its error line standing while the question is asked again, and
// nothing is stored.
TEST(Lblscrn3Alignment, RefusedValuesKeepTheirErrorLine) {
  struct Case {
    const char* keys;
    int row;
    const char* error;
  };
  const std::string down10 = "<Down><Down><Down><Down><Down><Down><Down><Down>";
  // The three values are all above their limits, with 101 and 36 just one past. The stored width,
  // margin and gap must still be the ones the run started with.
  for (const Case& c :
       {Case{"<Enter>GW99<Enter><dump>", 6,
             "    ERROR. PRINTING-WIDTH NOT ZERO(`0') NOR (1 - 82). RE-ENTER."},
        Case{"<Enter>GM101<Enter><dump>", 6,
             "   ERROR. SPACES FROM LEFT-MARGIN NOT IN THE RANGE (0 - 100). RE-ENTER."},
        Case{"<Enter>GSY36<Enter><dump>", 9,
             "     DESIRED HORIZONTAL-SPACING NOT IN THE RANGE (0 TO 35). RE-ENTER."}}) {
    TestSession t(c.keys);
    with_data(t);
    screen3_state(t.state());
    run_until(t);
    EXPECT_EQ(t.row(c.row), c.error) << c.keys;
    EXPECT_EQ(t.state().label_width, 18) << c.keys;
    EXPECT_EQ(t.state().left_margin, 0) << c.keys;
    EXPECT_EQ(t.state().label_gap, 0) << c.keys;
  }
  TestSession restart(down10 + "H3<Enter><dump>");
  with_data(restart);
  screen3_state(restart.state());
  run_until(restart);
  EXPECT_EQ(restart.row(8), B(15) + "ENTRY-NUMBER NOT BETWEEN `0' AND `2'. RE-ENTER.");
}

TEST(Lblscrn3Screens, TextsOnTheirRows) {
  struct Case {
    std::string keys;
    // Columns count from 1, which leaves 0 free to ask for the whole row.
    int row, col;  // col 0: the whole row
    std::string text;
  };
  const std::string down6 = "<Down><Down><Down><Down><Down><Down>";
  const std::string code = "-Code = `N'";
  const Case cases[] = {
      // The variables view: each line number printed as a number, with its blanks.
      {"<Enter>GV", 22, 0,
       B(7) + "Line-# 1 " + code + B(5) + "Line-# 3 " + code + B(6) + "Line-# 5 " + code},
      {"<Enter>GV", 23, 0,
       B(7) + "Line-# 2 " + code + B(5) + "Line-# 4 " + code + B(6) + "Line-# 6 " + code},
      // The rearrangement choice: the orders right below the question.
      {down6 + "H", 8, 0, B(16) + "Press `A',`B',`C',`D',`E' or `N'."},
      {down6 + "H", 9, 0, B(6) + "ORDER-`A'  ORDER-`B'  ORDER-`C'  ORDER-`D'  ORDER-`E'"},
      {down6 + "H", 10, 0, "line      1          2          2          3          3"},
      {down6 + "H", 11, 0, "line      3          1          3          1          2"},
      {down6 + "H", 12, 0, "line      2          3          1          2          1"},
      {down6 + "H", 13, 0, ""},
      // A one-key answer is echoed as blank, key, blank from the column named for it.
      {down6 + "HQ", 8, 68, " Q "},
      {down6 + "<Down>H9", 9, 77, " 9 "},
      {"<Down><Down>H7", 5, 76, ". 7 "},
      {"<Down><Down>H1Q", 12, 77, " Q "},
  };
  for (const Case& c : cases) {
    TestSession t(c.keys);
    with_data(t);
    screen3_state(t.state());
    t.state().printer_type = 4;
    run_until(t);
    // Rows come without trailing blanks. The padding keeps substr within the string and lets an
    // expected text such as " Q " match its last blank.
    const std::string row = t.row(c.row) + B(80);
    EXPECT_EQ(
        c.col == 0 ? t.row(c.row) : row.substr(static_cast<std::size_t>(c.col - 1), c.text.size()),
        c.text)
        << c.keys << " row " << c.row;
  }
}

TEST(Lblscrn3Alignment, LeavingInSixLineModeSetsSixLinesPerInchFirst) {
  for (const char* leave : {"R", "<F1>"}) {
    TestSession t(std::string("<Enter>GF6") + leave);
    with_data(t);
    screen3_state(t.state());
    t.state().printer_type = 4;
    EXPECT_EQ(run_until(t), Next::to("MENU")) << leave;
    const std::string b = t.printer_bytes();
    // The test print's own return to 6 lines per inch, then the one of the way out.
    EXPECT_EQ(b.substr(b.size() - 6), CRLF + ESC + "2" + ESC + "2") << leave;
    EXPECT_EQ(t.row(13), core::returning_line()) << leave;
  }
}

TEST(Lblscrn3Alignment, SpacingRefusesMinusOneForLabels) {
  // S opens the spacing questions, N passes the horizontal one and Y takes the vertical one. There
  // -1 is refused for labels, though the flyer case above runs with it, and the same question then
  // takes the 2.
  TestSession t("<Enter>GSNY-1<Enter><dump>2<Enter>");
  with_data(t);
  screen3_state(t.state());
  run_until(t);
  ASSERT_GE(t.dumps().size(), 1u);
  EXPECT_NE(t.dumps()[0].find("Cannot have a NEGATIVE (VS= -1)"), std::string::npos);
  EXPECT_EQ(t.state().vertical_spacing, 2);
}

TEST(Lblscrn3Alignment, GapsAndMarginAreSetBeforeEveryRun) {
  // Two across with line 1 double width and an odd margin: the margin rule runs at the
  // hand-over although there was no test print.
  TestSession t("<Enter>GG");
  with_data(t);
  screen3_state(t.state());
  t.state().printer_type = 4;
  t.state().labels_across = 2;
  t.state().label_width = 24;
  t.state().label_gap = 3;
  t.state().left_margin = 3;
  t.state().effects_wanted = "Y";
  t.state().line_effects[1] = "D";
  EXPECT_EQ(run_until(t), Next::to("LBLPRINT"));
  // The double-width line makes the odd margin of 3 an even 2, and half of it is 1. The gaps 2 and
  // 1 complete 12 + 2 and 12 + 1 to the pitch of 27, and the condensed gap is 5 because 41 + 5 =
  // 46 lies closest to 27 x 12/7 = 46.29.
  EXPECT_EQ(t.state().left_margin, 2);
  EXPECT_EQ(t.state().half_margin, 1);
  EXPECT_EQ(t.state().gap_even, 2);
  EXPECT_EQ(t.state().gap_odd, 1);
  EXPECT_EQ(t.state().column_gap_2, 5);
}

}  // namespace
}  // namespace quillary::tests

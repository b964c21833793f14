// Whole label runs in one process: the printer stream of each run, byte for byte, as the
// label stock receives it.
#include <gtest/gtest.h>

#include <functional>

#include "core/program.h"
#include "programs/lblprint/lblprint.h"
#include "programs/lblprint_fixture.h"
#include "support/test_session.h"

namespace quillary::tests {
namespace {

const std::string CRLF = "\r\n";
const std::string ESC = "\x1b";
std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += CRLF;
  return s;
}

// The composed lines of the fixture entries at label width 18 (blank lines removed and the
// rest moved up; the city line cut at 18).
const std::string S1 = "JOHN Q. SMITH     ";  // name text: first, middle + ". ", last
const std::string S2 = "12 Oak St         ";
const std::string S3 = "Millstone CA 98765";  // plain form, ZIP as stored, cut at 18
const std::string A1 = "ACME TOOLS        ";
const std::string A2 = "Mary A. Brown, Ph.";  // the 2nd line cut at 18
const std::string A3 = "9 Elm Rd          ";
const std::string A4 = "Toronto Ont M5V2T6";  // Canadian province: plain form, "Ont"
const std::string BL = B(18);

// One label of six lines printed alone at margin 0.
std::string label(const std::vector<std::string>& l) {
  std::string s;
  for (const std::string& x : l) s += x + CRLF;
  return s;
}
const std::string SMITH = label({S1, S2, S3, BL, BL, BL});
const std::string ACME = label({A1, A2, A3, A4, BL, BL});

EntrySpec doe() {
  EntrySpec e;
  e.last = "DOE", e.first = "JANE";
  e.line2 = "ACME", e.line3 = "Suite 5", e.street = "1 Main";
  e.city = "Lakeside", e.state = "US", e.zip = "123456789", e.user1 = "VIP";
  return e;
}

struct RunCase {
  const char* name;
  std::vector<EntrySpec> entries;
  std::function<void(core::ChainState&)> setup;
  std::string keys;
  std::string expected;
};

std::vector<RunCase> cases() {
  std::vector<RunCase> c;
  const std::string keys = "I1<Enter>x";  // print now, one set, the key wait

  c.push_back({"one_across_three_copies",
               {smith(), acme()},
               [](core::ChainState& st) { st.copies = 3; },
               keys,
               // Type 18: no control codes at all; each copy is a label of its own.
               SMITH + SMITH + SMITH + ACME + ACME + ACME});

  {
    // Three across, copies 3: one row per entry; margin 1, gap 2 before columns 2 and 3.
    std::string row1, row2;
    const std::string s[6] = {S1, S2, S3, BL, BL, BL};
    const std::string a[6] = {A1, A2, A3, A4, BL, BL};
    for (int k = 0; k < 6; ++k) {
      row1 += " " + s[k] + "  " + s[k] + "  " + s[k] + CRLF;
      row2 += " " + a[k] + "  " + a[k] + "  " + a[k] + CRLF;
    }
    c.push_back({"three_across_three_copies",
                 {smith(), acme()},
                 [](core::ChainState& st) {
                   st.copies = 3;
                   st.labels_across = 3;
                   st.left_margin = 1;
                   st.label_gap = 2;
                 },
                 keys,
                 row1 + row2});
  }

  auto effects = [](int type) {
    return [type](core::ChainState& st) {
      st.printer_type = static_cast<float>(type);
      st.effects_wanted = "Y";
      st.line_effects[1] = "D";
      st.line_effects[2] = "e";  // upper-cased at start
      st.line_effects[3] = "C";
      st.left_margin = 2;
      st.half_margin = 1;
      st.entry_count = 1;
      for (int i = 1; i <= 8; ++i) st.printer_codes[i] = "";
      const char* user[] = {"<6>", "<8>", "<C>", "<c>", "<D>", "<d>", "<E>", "<e>"};
      if (type == 17)
        for (int i = 1; i <= 8; ++i) st.printer_codes[i] = user[i - 1];
    };
  };
  // Line 1 double width (half margin 1, the first 9 characters), line 2 emphasized (margin 2),
  // line 3 condensed (round(f x 2) = 3 blanks, filled to INT(f x 18) = 30), 4-6 normal.
  c.push_back({"effects_type_4",
               {smith()},
               effects(4),
               keys,
               ESC + "2" +                                        // the set: 6 lines/inch
                   ESC + "2" +                                    // the row: 6 lines/inch
                   "\x0e" + B(1) + "JOHN Q. S" + CRLF + "\x14" +  // D on, line, D off
                   ESC + "E" + B(2) + S2 + CRLF + ESC + "F" +     // E on, line, E off
                   "\x0f" + B(3) + S3 + B(12) + CRLF + "\x12" +   // C on, line, C off
                   B(2) + BL + CRLF + B(2) + BL + CRLF + B(2) + BL + CRLF});
  // A condensed line 5 holds INT(f x 18) = 30 characters: the whole city fits, where a
  // normal line 5 would keep only "La".
  c.push_back({"condensed_city_line",
               {doe()},
               [](core::ChainState& st) {
                 st.printer_type = 4;
                 st.effects_wanted = "Y";
                 st.line_effects[5] = "C";
                 st.entry_count = 1;
               },
               keys,
               ESC + "2" + ESC + "2" + core::fit("JANE DOE", 18) + CRLF + core::fit("ACME", 18) +
                   CRLF + core::fit("Suite 5", 18) + CRLF + core::fit("1 Main", 18) + CRLF +
                   "\x0f" + core::fit("Lakeside, USA 12345-6789", 30) + CRLF + "\x12" + BL + CRLF});
  c.push_back({"effects_type_14",
               {smith()},
               effects(14),
               keys,
               ESC + "*0" +                     // run start: a C line
                   ESC + "L08" + ESC + "L08" +  // set, row: 6 lines/inch
                   ESC + "!" + B(1) + "JOHN Q. S" + CRLF + ESC + "\x22" + ESC + "K3" + B(2) + S2 +
                   CRLF + ESC + "M" +
                   // f = 1.67: round(3.34) = 3 blanks, INT(30.06) = 30 characters
                   ESC + "*0" + ESC + "[" + B(3) + S3 + B(12) + CRLF + ESC + "]" + B(2) + BL +
                   CRLF + B(2) + BL + CRLF + B(2) + BL + CRLF + ESC + "*0"});  // run end
  c.push_back({"effects_type_18_plain",
               {smith()},
               effects(18),
               keys,
               // No codes, so no effects: every line normal at margin 2.
               B(2) + S1 + CRLF + B(2) + S2 + CRLF + B(2) + S3 + CRLF + B(2) + BL + CRLF + B(2) +
                   BL + CRLF + B(2) + BL + CRLF});
  c.push_back({"effects_type_17_user_strings",
               {smith()},
               effects(17),
               keys,
               std::string("<6>") + "<6>" + "<D>" + B(1) + "JOHN Q. S" + CRLF + "<d>" + "<E>" +
                   B(2) + S2 + CRLF + "<e>" + "<C>" + B(3) + S3 + B(12) + CRLF + "<c>" + B(2) + BL +
                   CRLF + B(2) + BL + CRLF + B(2) + BL + CRLF});

  {
    // Only the third label has a line 6 (its user field 1 added as line 6 by the wild-card
    // message): the whole row goes at 8 lines per inch, then two empty lines and 6 again.
    const std::string s[6] = {S1, S2, S3, BL, BL, BL};
    const std::string a[6] = {A1, A2, A3, A4, BL, BL};
    // Lakeside, USA 12345-6789 is 24 long: the city gives up 6 letters to fit 18.
    const std::string d[6] = {"JANE DOE          ", "ACME              ", "Suite 5           ",
                              "1 Main            ", "La, USA 12345-6789", "VIP               "};
    std::string row = ESC + "2" + ESC + "0";
    for (int k = 0; k < 6; ++k) row += s[k] + " " + a[k] + " " + d[k] + CRLF;
    row += CRLF + CRLF + ESC + "2";
    c.push_back({"line_6_on_third_label_only",
                 {smith(), acme(), doe()},
                 [](core::ChainState& st) {
                   st.printer_type = 4;
                   st.labels_across = 3;
                   st.label_gap = 1;
                   st.entry_count = 3;
                   st.wildcard_wanted = "Y";
                   st.wildcard_mode = "A";
                   st.wildcard_add_line = 5.5f;
                   st.wildcard_text = " %";  // marker in column 2: user field 1
                 },
                 keys,
                 row});
  }

  {
    // All six lines condensed: condensed-on before every line, never off; margin and gap
    // as given (not scaled).
    std::string row = ESC + "2" + ESC + "2";
    const std::string s[6] = {S1, S2, S3, BL, BL, BL};
    const std::string a[6] = {A1, A2, A3, A4, BL, BL};
    for (int k = 0; k < 6; ++k) row += "\x0f" + B(2) + s[k] + B(3) + a[k] + CRLF;
    c.push_back({"all_six_condensed",
                 {smith(), acme()},
                 [](core::ChainState& st) {
                   st.printer_type = 4;
                   st.effects_wanted = "Y";
                   for (int i = 1; i <= 6; ++i) st.line_effects[i] = "C";
                   st.labels_across = 2;
                   st.left_margin = 2;
                   st.label_gap = 3;
                 },
                 keys,
                 row});
  }

  c.push_back({"envelope_height_24_flap_0_return_address",
               {smith()},
               [](core::ChainState& st) {
                 st.printer_type = 4;
                 st.labels_wanted = "N";
                 st.envelopes_wanted = "Y";
                 st.vertical_spacing = 24;
                 st.flap_height = 0;
                 st.return_address_wanted = "Y";
                 st.return_address[1] = "Quince Co.";
                 st.return_address[2] = "1 Pier";
                 st.entry_count = 1;
               },
               "I1<Enter>Nx",          // no indicia
               ESC + "2" + lines(4) +  // first envelope: 24 - INT(14.4) + 0 - 6
                   "\x0f" + CRLF + "  Quince Co." + CRLF + "  1 Pier" + CRLF + "  " + CRLF + "  " +
                   CRLF + "  " + CRLF + CRLF + "\x12" +  // block, sixth line empty
                   lines(7) +                            // lines before: 14 - 7
                   ESC + "2" + SMITH + lines(4)});       // after: 24 - 7 - 13

  c.push_back({"flyer",
               {smith(), acme()},
               [](core::ChainState& st) {
                 st.labels_wanted = "N";
                 st.envelopes_wanted = "Y";
                 st.vertical_spacing = -1;
                 st.flap_height = 1;
               },
               "I1<Enter>Nx",
               // First flyer 22 lines, later ones 44; the dashes; the block (an empty line
               // and six empty lines without return address or indicia); 6 lines; the
               // address; flap + 2.
               lines(22) + std::string(79, '-') + CRLF + lines(7) + lines(6) + SMITH + lines(3) +
                   lines(44) + std::string(79, '-') + CRLF + lines(7) + lines(6) + ACME +
                   lines(3)});

  {
    // Two across on type 7, margin 2, gap 3: line 1 emphasized, line 2 double width (half
    // margin 1, 9 characters, gap_even 2 before column 2 since 3 + 18 is odd and 3 is odd),
    // line 3 condensed (round(f x 2) = 3 blanks, columns filled to 30, column gap 5).
    std::string row = ESC + "4" + ESC + "4";
    row += ESC + "9" + B(2) + S1 + B(3) + A1 + CRLF + ESC + "6";
    row += "\x0e" + B(1) + "12 Oak St" + B(2) + "Mary A. B" + CRLF + "\x0f";
    row += ESC + "7" + B(3) + S3 + B(12) + B(5) + A3 + B(12) + CRLF + ESC + "6";
    row += B(2) + BL + B(3) + A4 + CRLF;
    row += B(2) + BL + B(3) + BL + CRLF;
    row += B(2) + BL + B(3) + BL + CRLF;
    c.push_back({"two_across_gap_and_margin_type_7",
                 {smith(), acme()},
                 [](core::ChainState& st) {
                   st.printer_type = 7;
                   st.labels_across = 2;
                   st.label_gap = 3;
                   st.left_margin = 2;
                   st.half_margin = 1;
                   st.column_gap_2 = 5;
                   st.effects_wanted = "Y";
                   st.line_effects[1] = "E";
                   st.line_effects[2] = "D";
                   st.line_effects[3] = "C";
                 },
                 keys,
                 row});
  }

  {
    // An envelope with the bulk-mail indicia on type 14: ESC "*2" at the start (no line
    // condensed), the block in condensed print with the indicia at P = round(22 x 1.67) = 37,
    // height 24 with flap 2: first feed 24 - 14 + 2 - 6 = 6, lines before 7, after 2 + 4.
    const std::string at36 = B(36);
    const std::string office = "  Millstone,CA 98765   ";
    c.push_back({"envelope_with_indicia_type_14",
                 {smith()},
                 [](core::ChainState& st) {
                   st.printer_type = 14;
                   st.labels_wanted = "N";
                   st.envelopes_wanted = "Y";
                   st.vertical_spacing = 24;
                   st.flap_height = 2;
                   st.return_address_wanted = "Y";
                   st.return_address[1] = "Quince Co.";
                   st.return_address[2] = "1 Pier";
                 },
                 "I1<Enter>Y777<Enter>Millstone,CA 98765<Enter>x",
                 ESC + "*2" + ESC + "L08" + lines(6) + ESC + "*0" + ESC + "[" + CRLF +
                     "  Quince Co." + B(24) + ":" + std::string(25, '-') + ":" + CRLF + "  1 Pier" +
                     B(28) + "!   US POSTAGE  /  PAID   !" + CRLF + at36 +
                     "!       BULK - RATE       !" + CRLF + at36 + "!   PERMIT - NO.  777     !" +
                     CRLF + at36 + "! " + office + " !" + CRLF + at36 + "!" + std::string(25, '-') +
                     "!" + CRLF + ESC + "]" + lines(7) + ESC + "L08" + SMITH + lines(6) + ESC +
                     "*0"});
  }

  c.push_back({"flyer_cancelled",
               {smith(), acme()},
               [](core::ChainState& st) {
                 st.labels_wanted = "N";
                 st.envelopes_wanted = "Y";
                 st.vertical_spacing = -1;
               },
               "I1<Enter>NxSR",
               // The first flyer, then the envelopes' 18 lines, the flyer's form feed, the
               // notice with the last entry printed.
               lines(22) + std::string(79, '-') + CRLF + lines(7) + lines(6) + SMITH + lines(2) +
                   lines(18) + "\f" + std::string(31, '*') + CRLF + "THIS PRINT-OPTION, #- 8 ," +
                   CRLF + "BEING CANCELLED.  FOR RE-START" + CRLF + "PURPOSES, THE `LAST-ENTRY'-" +
                   CRLF + "PRINTED WAS # 1 FROM THE `As-" + CRLF + "Is', UNCONDENSED MASTER-FILE." +
                   CRLF});

  {
    // An entry whose label comes out blank in column 1 does not drop the row: the second
    // label is printed beside a blank one.
    EntrySpec empty;
    empty.format = 'F';
    std::string row;
    const std::string s[6] = {S1, S2, S3, BL, BL, BL};
    for (int k = 0; k < 6; ++k) row += BL + " " + s[k] + CRLF;
    c.push_back({"blank_first_label_of_a_row",
                 {empty, smith()},
                 [](core::ChainState& st) {
                   st.labels_across = 2;
                   st.label_gap = 1;
                 },
                 keys,
                 row});
  }

  c.push_back({"cancel_with_s_then_r",
               {smith(), acme(), doe()},
               [](core::ChainState& st) { st.entry_count = 3; },
               "I1<Enter>xSR",
               SMITH + std::string(31, '*') + CRLF + "THIS PRINT-OPTION, #- 8 ," + CRLF +
                   "BEING CANCELLED.  FOR RE-START" + CRLF + "PURPOSES, THE `LAST-ENTRY'-" + CRLF +
                   "PRINTED WAS # 1 FROM THE `As-" + CRLF + "Is', UNCONDENSED MASTER-FILE." +
                   CRLF});
  return c;
}

TEST(LblprintRun, PrinterStreamsAreByteExact) {
  for (const RunCase& rc : cases()) {
    SCOPED_TRACE(rc.name);
    TestSession t(rc.keys);
    write_master(t, rc.entries);
    base_state(t.state(), static_cast<int>(rc.entries.size()));
    rc.setup(t.state());
    const core::Next next = core::run_entry(t.session(), &lblprint::run_lblprint);
    EXPECT_EQ(next, core::Next::to("MENU"));
    EXPECT_EQ(t.printer_bytes(), rc.expected);
  }
}

// An option-10 "M" run with selections is printed through the selection index SELECT made:
// only an as-is run (or a single entry) reads the master file directly.
TEST(LblprintRun, MasterOrderWithSelectionsPrintsTheSelectedEntries) {
  struct Case {
    const char* name;
    float as_is_run;
    std::string expected;
  } cases[] = {{"selection", 0, ACME + SMITH}, {"as_is", 17, SMITH + ACME}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSession t("I1<Enter>x");
    write_master(t, {smith(), acme(), doe()});
    // The selection: entries 2 and 1, in that order.
    t.write_file("T.7", core::SelectionRecord{2}.format() + core::SelectionRecord{1}.format() +
                            core::SelectionRecord::end_record());
    base_state(t.state(), 2);
    t.state().as_is_run = c.as_is_run;
    EXPECT_EQ(core::run_entry(t.session(), &lblprint::run_lblprint), core::Next::to("MENU"));
    EXPECT_EQ(t.printer_bytes(), c.expected);
  }
}

TEST(LblprintRun, CancelLeavesTheRestartPointAndTheMenuLine) {
  TestSession t("I1<Enter>xSR");
  write_master(t, {smith(), acme(), doe()});
  base_state(t.state(), 3);
  EXPECT_EQ(core::run_entry(t.session(), &lblprint::run_lblprint), core::Next::to("MENU"));
  EXPECT_EQ(t.state().entry_position, 1);
  EXPECT_EQ(t.row(13), std::string(29, '.') + "RETURNING TO MAIN-MENU" + std::string(29, '.'));
}

TEST(LblprintRun, StopThenResumePrintsEveryEntry) {
  // S after the first row shows the stop screen (other keys are ignored there); P shows the
  // start screen again and the run goes on to its end.
  TestSession t("I1<Enter>xS<dump>q<dump>P<dump>");
  write_master(t, {smith(), acme(), smith()});
  base_state(t.state(), 3);
  EXPECT_EQ(core::run_entry(t.session(), &lblprint::run_lblprint), core::Next::to("MENU"));
  EXPECT_EQ(t.printer_bytes(), SMITH + ACME + SMITH);
  ASSERT_EQ(t.dumps().size(), 3u);
  for (int d = 0; d < 2; ++d) {
    SCOPED_TRACE(d);
    EXPECT_NE(
        t.dumps()[static_cast<std::size_t>(d)].find(" PRINTING STOPPED.\n" + std::string(19, '-') +
                                                    "\nPRESS `P' TO RESUME PRINTING.\n"),
        std::string::npos);
  }
  EXPECT_NE(t.dumps()[2].find(" STARTING THE `PRINT'-OPERATION"), std::string::npos);
  EXPECT_EQ(t.dumps()[2].find("PRINTING STOPPED"), std::string::npos);
  EXPECT_EQ(t.state().entry_position, 3);
}

TEST(LblprintRun, IndiciaWiderThanThePrintLineReturnsToTheMenu) {
  // 39 + margin 42 = 81 exceeds the 80-character print line: the explanation, a key, the
  // main menu; no envelope is printed.
  TestSession t("I1<Enter>Y<dump>x");
  write_master(t, {smith()});
  base_state(t.state(), 1);
  core::ChainState& st = t.state();
  st.printer_type = 4;
  st.labels_wanted = "N";
  st.envelopes_wanted = "Y";
  st.vertical_spacing = 24;
  st.left_margin = 42;
  EXPECT_EQ(core::run_entry(t.session(), &lblprint::run_lblprint), core::Next::to("MENU"));
  ASSERT_EQ(t.dumps().size(), 1u);
  const std::string& d = t.dumps()[0];
  for (const char* text :
       {"The Left-Edge of the Indicia begins 22-positions to the Right of the Left-Edge\n"
        "of the Addressee-Block. The width of the Indicia is 17-positions at 10 chars.\n"
        "per inch. The Addressee-Block begins 42 spaces from the Left-Margin.\n\n"
        "Indicia, if printed, will exceed the specified width of the Print-Line, = 80 .\n\n"
        "Possible corrections include 1) Decrease Spaces from the Left-Margin BEFORE the\n"
        "Addressee-Block Begins, 2) Increase the Width of the Print-Line, OR 3) Do not\n"
        "Print the Indicia.\n\n"
        "             Returning to the Main-Menu. Press ANY key to Continue."}) {
    EXPECT_NE(d.find(text), std::string::npos) << d;
  }
  EXPECT_EQ(t.printer_bytes().find("SMITH"), std::string::npos);
  EXPECT_EQ(t.row(13), std::string(29, '.') + "RETURNING TO MAIN-MENU" + std::string(29, '.'));

  // At 39 + 41 = 80 the indicia fits and the questions go on.
  TestSession ok("I1<Enter>Y0<Enter><Enter>x");
  write_master(ok, {smith()});
  base_state(ok.state(), 1);
  ok.state().printer_type = 18;
  ok.state().labels_wanted = "N";
  ok.state().envelopes_wanted = "Y";
  ok.state().vertical_spacing = 24;
  ok.state().left_margin = 41;
  EXPECT_EQ(core::run_entry(ok.session(), &lblprint::run_lblprint), core::Next::to("MENU"));
  EXPECT_NE(ok.printer_bytes().find(B(41) + "JOHN Q. SMITH"), std::string::npos);
}

TEST(LblprintRun, WhiteTextsAndValuesAreBrightWhite) {
  // The run's white texts (error lines, accepted values, the progress values, the interface
  // message) are bright white like every other white highlight of its screens.
  struct Case {
    const char* name;
    std::string keys;  // the script ends while the text stands on the screen
    std::function<void(core::ChainState&)> setup;
    int row, col;
  };
  auto envelope = [](core::ChainState& st) {
    st.labels_wanted = "N";
    st.envelopes_wanted = "Y";
    st.vertical_spacing = 24;
  };
  auto interface = [](core::ChainState& st) {
    st.labels_wanted = "N";
    st.wp_file_wanted = "Y";
    st.wp_system = 2;
  };
  const Case cases[] = {
      // Two entries: the first row shows the progress line at row 22, which the end-of-file
      // lines from row 24 on then scroll up by two.
      {"progress position", "I1<Enter>x", [](core::ChainState& st) { st.index_reuse = "N"; }, 20,
       21},
      {"indicia answer error", "I1<Enter>Q", envelope, 5, 1},
      {"accepted permit number", "I1<Enter>Y123<Enter>", envelope, 8, 73},
      {"date order error", "I9", interface, 15, 1},
      {"date form error", "I19", interface, 19, 1},
      {"interface start message", "I0", interface, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSession t(c.keys);
    write_master(t, {smith(), acme()});
    base_state(t.state(), 2);
    c.setup(t.state());
    EXPECT_THROW(core::run_entry(t.session(), &lblprint::run_lblprint), platform::ScriptExhausted);
    EXPECT_NE(t.screen().cell(c.row, c.col).ch, ' ');
    EXPECT_EQ(t.screen().attr_at(c.row, c.col), platform::make_attr(15, 0));
  }
}

TEST(LblprintRun, DiskPrinterFileTakesTheOutput) {
  // The printer-file of the run before (kept to be printed later) is replaced only when the
  // new run writes: F1 at the question of sets gives the run up before it prints.
  struct Case {
    const char* keys;
    std::string file;
  };
  for (const Case& c : {Case{"F1<Enter>x", SMITH}, Case{"F<F1>", "old contents"}}) {
    SCOPED_TRACE(c.keys);
    TestSession t(c.keys);
    write_master(t, {smith()});
    base_state(t.state(), 1);
    t.write_file("PRFL89", "old contents");
    EXPECT_EQ(core::run_entry(t.session(), &lblprint::run_lblprint), core::Next::to("MENU"));
    EXPECT_EQ(t.read_file("PRFL89"), c.file);
    EXPECT_EQ(t.printer_bytes(), "");
    EXPECT_EQ(t.state().output_device, "PRFL89");
  }
}

TEST(LblprintRun, SecondPrinterFailureReturnsToTheMenu) {
  TestSession t("I", {.printer = "off"});
  write_master(t, {smith()});
  base_state(t.state(), 1);
  t.state().wildcard_wanted = "Y";
  t.state().wildcard_text = "%   xxxxxxx";
  EXPECT_EQ(core::run_entry(t.session(), &lblprint::run_lblprint), core::Next::to("MENU"));
  EXPECT_EQ(t.session().printer_retry, 1);  // the first failure was retried
  EXPECT_EQ(t.row(13), std::string(29, '.') + "RETURNING TO MAIN-MENU" + std::string(29, '.'));
  // The wild-card text is set back to its markers before the menu runs.
  EXPECT_EQ(t.state().wildcard_text, "%   " + std::string(14, ' '));
}

TEST(LblprintRun, PostOfficeLineIsCentredInTheIndicia) {
  // Envelope with indicia: permit 12345, post office "Millstone,CA 98765" (18 characters:
  // 5 blanks to share, so it starts at position 3 of the 23).
  TestSession t("I1<Enter>Y12345<Enter>Millstone,CA 98765<Enter>x");
  write_master(t, {smith()});
  base_state(t.state(), 1);
  core::ChainState& st = t.state();
  st.printer_type = 18;
  st.labels_wanted = "N";
  st.envelopes_wanted = "Y";
  st.vertical_spacing = 20;  // first feed 20 - 12 = 8, before 5, after 2
  EXPECT_EQ(core::run_entry(t.session(), &lblprint::run_lblprint), core::Next::to("MENU"));
  const std::string office = "  Millstone,CA 98765   ";
  EXPECT_EQ(st.printer_codes[0], "12345" + office);
  EXPECT_EQ(st.permit_number, 12345);
  // Indicia at print position P = round(22 x 12/7) = 38: 37 blanks before it.
  const std::string at = B(37);
  const std::string expected =
      lines(8) + CRLF + at + ":" + std::string(25, '-') + ":" + CRLF + at +
      "!   US POSTAGE  /  PAID   !" + CRLF + at + "!       BULK - RATE       !" + CRLF + at +
      "!   PERMIT - NO.  12345   !" + CRLF + at + "! " + office + " !" + CRLF + at + "!" +
      std::string(25, '-') + "!" + CRLF + lines(5) + SMITH + lines(2);
  EXPECT_EQ(t.printer_bytes(), expected);
}

}  // namespace
}  // namespace quillary::tests

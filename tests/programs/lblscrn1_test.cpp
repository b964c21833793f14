// LBLSCRN1 from the main menu: screen 1's checks and refusals, its helps, the routing of the
// start-up dialogues and the end of a series of single entries.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "programs/lblscrn_fixture.h"

namespace quillary {
namespace {

using tests::kToScreen1;
using tests::LabelRun;

struct Refusal {
  const char* name;
  const char* keys;  // typed on screen 1
  const char* row25;
  int row, col;  // where the cursor waits
  std::function<void(const core::ChainState&)> check;
};

TEST(LabelScreen1, EachRefusalShowsItsTextAndKeepsTheCursorWhereTheFaultIs) {
  const Refusal cases[] = {
      {"printer width not 80/132", "99<Enter>", "", 3, 54,
       [](const core::ChainState& st) { EXPECT_EQ(st.printer_width, 0); }},
      {"nothing to produce", "80<Enter>",
       "   SELECT EITHER W/P-INTERFACE-FILE, LABELS, ENVELOPES OR RETURN-MAIN-MENU.", 4, 54,
       [](const core::ChainState& st) { EXPECT_EQ(st.printer_width, 80); }},
      {"word processor 16", "80<Enter>16<Enter>", "", 4, 54,
       [](const core::ChainState& st) { EXPECT_EQ(st.wp_system, 0); }},
      {"labels across 9", "80<Enter><Down>9<Enter>", "", 7, 54,
       [](const core::ChainState& st) { EXPECT_EQ(st.labels_wanted, "N"); }},
      {"labels with the interface names", "80<Enter>1<Down>Y<Down>1<Enter>",
       "                          CANNOT PRINT LABELS & LIST W/P-NAMES, SIMULTANEOUSLY.", 4, 54,
       [](const core::ChainState& st) {
         EXPECT_EQ(st.labels_wanted, "Y");
         EXPECT_EQ(st.wp_listing_wanted, "N");
         EXPECT_EQ(st.wp_system, 0);
         EXPECT_EQ(st.wp_file_wanted, "N");
       }},
      {"envelopes with labels", "80<Enter><Down>1<Down><Down>Y<Enter>",
       "                               CANNOT PRINT ENVELOPES & LABELS, SIMULTANEOUSLY.", 7, 54,
       [](const core::ChainState& st) {
         EXPECT_EQ(st.envelopes_wanted, "Y");
         EXPECT_EQ(st.labels_wanted, "N");
         EXPECT_EQ(st.labels_across, 1);
       }},
      {"left margin 00", "80<Enter><Down>1<Down><Down><Down>00<Enter>",
       "               SPACES FROM LEFT-MARGIN BEFORE ADDRESS NOT (0-100).", 11, 54,
       [](const core::ChainState& st) { EXPECT_EQ(st.left_margin, 0); }},
      {"left margin 101", "80<Enter><Down>1<Down><Down><Down>101<Enter>",
       "               SPACES FROM LEFT-MARGIN BEFORE ADDRESS NOT (0-100).", 11, 54, nullptr},
      {"flyer spacing with labels", "80<Enter><Down>1<Down><Down><Down><Down>-1<Enter>",
       "                 Cannot have a NEGATIVE (VS= -1) Additional-Spacing for Labels.", 7, 54,
       [](const core::ChainState& st) { EXPECT_EQ(st.vertical_spacing, 0); }},
      {"flyer spacing met again by the cascade",
       "80<Enter><Down>1<Down><Down><Down><Down>-1<Enter><Enter>",
       "                 Cannot have a NEGATIVE (VS= -1) Additional-Spacing for Labels.", 7, 54,
       [](const core::ChainState& st) { EXPECT_EQ(st.vertical_spacing, 0); }},
      {"spacing 67", "80<Enter><Down>1<Down><Down><Down><Down>67<Enter>",
       " VERTICAL-SPACING(LINES) FROM PRECEDING ENVELOPE AT 6-LINES/INCH NOT (-1 → 66).", 12, 54,
       nullptr},
      {"combination 16", "80<Enter><Down>1<Down><Down><Down><Down><Down>16<Enter>",
       "                                    ERROR. COMBINATION-CODE NOT BETWEEN 1 & 15.", 14, 54,
       [](const core::ChainState& st) {
         EXPECT_EQ(st.category_combination, 0);
         EXPECT_EQ(st.category_selection, "N");
       }},
      {"combination 16 after 5",
       "80<Enter><Down>1<Down><Down><Down><Down><Down>5<Up><Down>16<Enter>",
       "                                    ERROR. COMBINATION-CODE NOT BETWEEN 1 & 15.", 14, 54,
       [](const core::ChainState& st) {
         EXPECT_EQ(st.category_combination, 5);
         EXPECT_EQ(st.category_selection, "Y");
       }},
      {"account limits inverted",
       "80<Enter><Down>1<Down><Down><Down><Down><Down><Down>Y<Down>9<Down>10<Enter>",
       "                                      ERROR. UPPER-LIMIT LESS-THAN LOWER-LIMIT.", 18, 54,
       [](const core::ChainState& st) {
         EXPECT_EQ(st.acct_low, "9       ");
         EXPECT_EQ(st.acct_high, "");
       }},
      {"zip limits inverted",
       "80<Enter><Down>1<Down><Down><Down><Down><Down><Down><Down>Y<Down>5<Down>10<Enter>",
       "                                      ERROR. UPPER-LIMIT LESS-THAN LOWER-LIMIT.", 21, 54,
       [](const core::ChainState& st) { EXPECT_EQ(st.zip_high, ""); }},
      {"user sets not Y/N",
       "80<Enter><Down>1<Down><Down><Down><Down><Down><Down><Down><Down>Q<Enter>", "", 24, 54,
       nullptr},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    LabelRun r(kToScreen1 + c.keys + "<dump>");
    EXPECT_EQ(r.run(), "");
    ASSERT_FALSE(r.t.dumps().empty());
    EXPECT_NE(r.t.dumps().back().find("RUN-PARAMETERS SCREEN-#1/OPTIONS 8-9"), std::string::npos);
    EXPECT_EQ(r.t.row(25), c.row25);
    EXPECT_EQ(r.t.screen().row(), c.row);
    EXPECT_EQ(r.t.screen().col(), c.col);
    if (c.check) c.check(r.st());
  }
}

TEST(LabelScreen1, AcceptanceChecksAgainWhatTheCascadeMayHavePassedBy) {
  // Up from line 1 wraps to line 19, whose Enter accepts the screen: the stored answers of
  // the lines between are checked again there.
  struct Case {
    const char* name;
    std::function<void(core::ChainState&)> set;
    const char* row25;
    int row;
  };
  const Case cases[] = {
      {"margin", [](core::ChainState& st) { st.left_margin = 150; },
       "               SPACES FROM LEFT-MARGIN BEFORE ADDRESS NOT (0-100).", 11},
      {"flyer spacing with labels", [](core::ChainState& st) { st.vertical_spacing = -1; },
       "                 Cannot have a NEGATIVE (VS= -1) Additional-Spacing for Labels.", 7},
      {"account limits",
       [](core::ChainState& st) {
         st.acct_range_wanted = "Y";
         st.acct_low = "9";
         st.acct_high = "10";
       },
       "                                      ERROR. UPPER-LIMIT LESS-THAN LOWER-LIMIT.", 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelRun r("N80<Up><Enter><dump>");
    r.as_menu_would(8);
    r.st().labels_wanted = "Y";
    r.st().labels_across = 2;
    r.st().copies = 1;
    c.set(r.st());
    EXPECT_EQ(r.run("LBLSCRN1"), "");
    EXPECT_EQ(r.t.row(25), c.row25);
    EXPECT_EQ(r.t.screen().row(), c.row);
  }
}

TEST(LabelScreen1, HelpsStoreTheirAnswerAndComeBackToTheirLine) {
  LabelRun r(kToScreen1 + "<Down>H<dump>16<Enter><dump>3<Enter><dump>");
  EXPECT_EQ(r.run(), "");
  EXPECT_TRUE(r.dumped("* 1) EasyWriter-II"));
  EXPECT_TRUE(r.dumped("ERROR. WORDPROCESSING SYSTEM DESIRED NOT (0, 1 - 15). RE-ENTER."));
  EXPECT_EQ(r.st().wp_system, 3);
  EXPECT_EQ(r.st().wp_file_wanted, "Y");
  EXPECT_EQ(r.t.row(4).substr(53, 1), "3");
  EXPECT_EQ(r.t.screen().row(), 4);

  LabelRun c(kToScreen1 + "80<Enter><Down>1<Down><Down><Down><Down><Down>h<dump>11<Enter><dump>");
  EXPECT_EQ(c.run(), "");
  EXPECT_TRUE(c.dumped("THE 15 CATEGORY-COMBINATION-CODES AND THE LOGICAL-COMBINATIONS"));
  EXPECT_EQ(c.st().category_combination, 11);
  EXPECT_EQ(c.st().category_selection, "Y");
  EXPECT_EQ(c.t.screen().row(), 14);
}

TEST(LabelScreen1, TheWordProcessorHelpTakesAZeroOnlyWhenTypedAsOne) {
  struct Case {
    const char* typed;
    bool refused;
  };
  for (const Case& c : {Case{"00", true}, Case{"0A", true}, Case{"0", false}, Case{"", false}}) {
    SCOPED_TRACE(c.typed);
    LabelRun r(kToScreen1 + "<Down>5<Up><Down>H" + c.typed + "<Enter><dump>");
    EXPECT_EQ(r.run(), "");
    const bool error = r.t.row(25).find("ERROR. WORDPROCESSING SYSTEM DESIRED NOT (0, 1 - 15).") !=
                       std::string::npos;
    EXPECT_EQ(error, c.refused);
    EXPECT_EQ(r.st().wp_system, c.refused ? 5 : 0);
    EXPECT_EQ(r.t.dumps().back().find("RUN-PARAMETERS SCREEN-#1") != std::string::npos, !c.refused);
  }
}

TEST(LabelScreen1, HiddenCodeListsComeBackWhenSwitchedOnAgain) {
  LabelRun r(kToScreen1 + "80<Enter><Down>1<Down><Down><Down><Down><Down>5<Enter><dump>");
  r.st().cat1_codes[1] = "X";
  r.st().cat1_codes[2] = "Y";
  EXPECT_EQ(r.run(), "");
  EXPECT_EQ(r.st().category_combination, 5);
  // Enter on line 9 went on through the lists: the stored codes were not read as blanks.
  EXPECT_EQ(r.st().cat1_codes[1], "X");
  EXPECT_EQ(r.st().cat1_codes[2], "Y");
  EXPECT_EQ(r.st().cat1_code_count, 2);
}

TEST(LabelScreen1, ScreenOneAcceptedRunsScreenTwoWithTheAnswersStored) {
  LabelRun r(kToScreen1 + "132<Enter><Down>3<Down>2<Down><Down>5<Down>2<Enter><dump>");
  EXPECT_EQ(r.run(), "");
  EXPECT_TRUE(r.dumped("RUN-PARAMETERS SCREEN-#2/OPTIONS 8-9"));
  const core::ChainState& st = r.st();
  EXPECT_EQ(st.printer_width, 132);
  EXPECT_EQ(st.labels_wanted, "Y");
  EXPECT_EQ(st.labels_across, 3);
  EXPECT_EQ(st.copies, 2);
  EXPECT_EQ(st.envelopes_wanted, "N");
  EXPECT_EQ(st.left_margin, 5);
  EXPECT_EQ(st.half_margin, 5);
  EXPECT_EQ(st.vertical_spacing, 2);
  EXPECT_EQ(st.wp_file_wanted, "N");
  EXPECT_EQ(st.set_count, 1);
  EXPECT_EQ(st.index_reuse, "N");
  EXPECT_EQ(st.single_entry, "N");
}

TEST(LabelScreen1, UserSetsFollowScreenOneAndEmptySetsSwitchTheSelectionOff) {
  LabelRun r(kToScreen1 +
             "80<Enter><Down>1<Down><Down><Down><Down><Down><Down><Down><Down>Y<Enter><dump>"
             "2<Enter>A241<Enter>241<Enter>AA<Enter>E<Enter><dump>");
  EXPECT_EQ(r.run(), "");
  EXPECT_TRUE(r.dumped("USER-DEFINED FIELDS AND VALUES FOR SELECTION OF ENTRIES"));
  EXPECT_TRUE(r.dumped("RUN-PARAMETERS SCREEN-#2/OPTIONS 8-9"));
  EXPECT_EQ(r.st().user_sets_wanted, "Y");
  EXPECT_EQ(r.st().set_count, 2);
  EXPECT_EQ(r.st().set_value[2], "A");

  LabelRun none(kToScreen1 +
                "80<Enter><Down>1<Down><Down><Down><Down><Down><Down><Down><Down>Y<Enter>"
                "E<Enter><dump>");
  EXPECT_EQ(none.run(), "");
  EXPECT_EQ(none.st().user_sets_wanted, "N");
  EXPECT_EQ(none.st().set_count, 0);
}

// ---- routing ---------------------------------------------------------------------------

TEST(LabelRouting, TheIndexCheckOffersTheOldIndex) {
  {
    LabelRun r("<Enter>8<Enter>U<dump>");
    r.t.write_file("CLUB.7", tests::index_with(2));
    EXPECT_EQ(r.run(), "");
    EXPECT_TRUE(r.dumped("RUN-PARAMETERS SCREEN-#1/OPTIONS 8-9"));
    EXPECT_EQ(r.st().index_reuse, "Y");
    EXPECT_EQ(r.st().entry_count, -2);
    EXPECT_EQ(r.st().zipcount_filter, 0);
  }
  {
    LabelRun r("<Enter>8<Enter>S<dump>");
    r.t.write_file("CLUB.7", tests::index_with(2));
    EXPECT_EQ(r.run(), "");
    EXPECT_TRUE(r.dumped("Do you wish to  SELECT  ONLY ONE Entry from the Master-LIST?"));
  }
  {
    LabelRun r("<Enter>8<Enter>R<dump>");
    r.t.write_file("CLUB.7", tests::index_with(2));
    EXPECT_EQ(r.run(), "");
    EXPECT_TRUE(r.dumped("MAIN-MENU"));
    EXPECT_TRUE(std::filesystem::exists(r.t.path("CLUB.7")));
  }
  {
    // An index without its end record is removed and a new selection follows.
    LabelRun r("<Enter>8<Enter><dump>");
    r.t.write_file("CLUB.7", core::SelectionRecord{1}.format());
    EXPECT_EQ(r.run(), "");
    EXPECT_TRUE(r.dumped("ONLY ONE Entry from the Master-LIST?"));
    EXPECT_FALSE(std::filesystem::exists(r.t.path("CLUB.7")));
  }
}

TEST(LabelRouting, TheZipCountQuestionOnlyForTheZipOrderedOption) {
  {
    LabelRun r("<Enter>9<Enter>U<dump>NM<dump>");
    r.t.write_file("CLUB.7", tests::index_with(3));
    r.t.write_file("CLUB.9", core::ZipCountRecord{"45402", 12}.format());
    EXPECT_EQ(r.run(), "");
    EXPECT_TRUE(r.dumped("Do you wish to process ALL entries from INDX-file / \"CLUB.7\" ? (Y/N)"));
    EXPECT_EQ(r.st().zipcount_filter, 1);
  }
  {
    LabelRun r("<Enter>8<Enter>U<dump>");
    r.t.write_file("CLUB.7", tests::index_with(3));
    r.t.write_file("CLUB.9", core::ZipCountRecord{"45402", 12}.format());
    r.st().zipcount_filter = 2;  // left by an earlier run
    EXPECT_EQ(r.run(), "");
    EXPECT_TRUE(r.dumped("RUN-PARAMETERS SCREEN-#1/OPTIONS 8-9"));
    EXPECT_EQ(r.st().zipcount_filter, 0);
  }
  {
    // An empty ZIP-count file is removed without a question.
    LabelRun r("<Enter>9<Enter>U<dump>");
    r.t.write_file("CLUB.7", tests::index_with(3));
    r.t.write_file("CLUB.9", "");
    EXPECT_EQ(r.run(), "");
    EXPECT_TRUE(r.dumped("RUN-PARAMETERS SCREEN-#1/OPTIONS 8-9"));
    EXPECT_FALSE(std::filesystem::exists(r.t.path("CLUB.9")));
  }
}

TEST(LabelRouting, CustomOrderWarnsAboutTheIndexAndOptionsEightAndNineClearTheOrder) {
  struct Case {
    const char* source;
    const char* keys;
    const char* next;
    const char* shown;
  };
  for (const Case& c : {Case{"S", "Y<dump>", "", "RUN-PARAMETERS SCREEN-#1/OPTIONS 8-9"},
                        Case{"M", "Y<dump>", "", "ONLY ONE Entry from the Master-LIST?"},
                        Case{"S", "N", "MENU", "RETURNING TO MAIN-MENU"}}) {
    SCOPED_TRACE(std::string(c.source) + c.keys);
    LabelRun r(c.keys);
    r.as_menu_would(10);
    r.st().order_source = c.source;
    r.t.write_file("CLUB.7", tests::index_with(2));
    EXPECT_EQ(r.run("LBLSCRN1"), c.next);
    EXPECT_TRUE(r.shows(c.shown));
    EXPECT_EQ(r.st().index_reuse, "N");
  }
  {
    LabelRun r("<dump>Y");
    r.as_menu_would(10);
    r.st().order_source = "s";
    r.t.write_file("CLUB.7", tests::index_with(2));
    r.run("LBLSCRN1");
    EXPECT_TRUE(r.dumped("WARNING: Existing Index-File ` CLUB.7 ' MAY be destroyed"));
  }
  // Option 8 with an order left behind by Option 10: no warning, the index check.
  LabelRun r("<dump>");
  r.as_menu_would(8);
  r.st().order_source = "M";
  r.st().order_product = "L";
  r.t.write_file("CLUB.7", tests::index_with(2));
  EXPECT_EQ(r.run("LBLSCRN1"), "");
  EXPECT_TRUE(r.dumped("exists with  2  Entries."));
  EXPECT_EQ(r.st().order_source, " ");
  EXPECT_EQ(r.st().order_product, " ");
}

TEST(LabelRouting, ScreenThreeAsksForScreenOneAndTheGoFlagAsksAboutTheIndex) {
  {
    LabelRun r("<dump>");
    r.as_menu_would(8);
    r.st().date_stamp = "y";
    r.t.write_file("CLUB.7", tests::index_with(2));
    EXPECT_EQ(r.run("LBLSCRN1"), "");
    EXPECT_NE(r.t.dumps().front().find("RUN-PARAMETERS SCREEN-#1"), std::string::npos);
  }
  {
    // Data entry's date stamp ("Y" and six digits) is not screen 3's request.
    LabelRun r("<dump>");
    r.as_menu_would(8);
    r.st().date_stamp = "Y900615";
    EXPECT_EQ(r.run("LBLSCRN1"), "");
    EXPECT_NE(r.t.dumps().front().find("ONLY ONE Entry"), std::string::npos);
  }
  {
    LabelRun r("<dump>");
    r.as_menu_would(8);
    r.st().go_flag = "G";
    r.st().single_entry = "Y";
    r.st().entry_found = 1;
    r.t.write_file("CLUB.7", tests::index_with(2));
    EXPECT_EQ(r.run("LBLSCRN1"), "");
    EXPECT_NE(r.t.dumps().front().find("exists with  2  Entries."), std::string::npos);
    EXPECT_EQ(r.st().entry_found, 0);
  }
}

TEST(LabelRouting, AnOptionFromTheMenuDoesNotInheritScreenThreesRequestForScreenOne) {
  // Left by screen 3's return to screen 1 when the run was then left with F1.
  struct Case {
    const char* stamp;
    const char* kept;
  };
  for (const Case& c : {Case{"Y", " "}, Case{"y", " "}, Case{"Y900615", "Y900615"}}) {
    SCOPED_TRACE(c.stamp);
    LabelRun r(kToScreen1.substr(0, kToScreen1.size() - 1) + "<dump>");
    r.st().date_stamp = c.stamp;
    EXPECT_EQ(r.run(), "");
    EXPECT_TRUE(r.dumped("SELECT  ONLY ONE Entry from the Master-LIST?"));
    EXPECT_FALSE(r.dumped("RUN-PARAMETERS SCREEN-#1"));
    EXPECT_EQ(r.st().date_stamp, c.kept);
  }
}

TEST(LabelRouting, AnEntryPrintedByAnIndexRunStartsNoSeries) {
  LabelRun r("<dump>");
  r.as_menu_would(8);
  r.st().single_entry = "N";
  r.st().entry_found = 1;  // as a run over a reused index leaves it
  EXPECT_EQ(r.run("LBLSCRN1"), "");
  EXPECT_NE(r.t.dumps().front().find("SELECT  ONLY ONE Entry"), std::string::npos);
  EXPECT_EQ(r.st().entry_found, 0);
}

TEST(LabelRouting, AnEmptyMasterFileShowsTheNoEntriesScreen) {
  LabelRun r("<dump>x");
  r.as_menu_would(8);
  r.t.write_file("CLUB.1", "");
  EXPECT_EQ(r.run("LBLSCRN1"), "MENU");
  EXPECT_NE(
      r.t.dumps().front().find(" NO ENTRIES EXIST IN MASTER-LIST ON DISK OR THE LIST IS MISSING."),
      std::string::npos);
}

// ---- single entries --------------------------------------------------------------------

TEST(SingleEntry, TheEntryIsShownWithItsNeighboursAndConfirmed) {
  LabelRun r("<Enter>8<Enter>Y<dump>2<Enter><dump><PgUp><dump><PgUp><dump><PgDn>x<dump>Y<dump>");
  EXPECT_EQ(r.run(), "");
  std::vector<std::string> d = r.t.dumps();
  ASSERT_GE(d.size(), 6u);
  // The entry-number prompt is written below the question, which stays on row 1.
  EXPECT_NE(d[0].find("---\nDo you wish to  SELECT  ONLY ONE Entry"), std::string::npos);
  EXPECT_NE(d[0].find("ENTER THE MASTER-DATA-FILE ENTRY-NO. (1 - 3 )."), std::string::npos);
  d.erase(d.begin());
  EXPECT_NE(d[0].find("ANN AMES"), std::string::npos);
  EXPECT_NE(d[0].find("ENTRY-NO.= 2"), std::string::npos);
  EXPECT_NE(d[1].find("JOHN SMITH"), std::string::npos);
  EXPECT_NE(d[2].find("BOB BAKER"), std::string::npos);  // up from 1 wraps to the last
  EXPECT_NE(d[3].find("ERROR. ANSWER MUST BE EITHER A `Y'(YES) OR AN `N'(NO)"), std::string::npos);
  EXPECT_NE(d[4].find("RUN-PARAMETERS SCREEN-#1/OPTIONS 8-9"), std::string::npos);
  const core::ChainState& st = r.st();
  EXPECT_EQ(st.single_entry, "Y");
  EXPECT_EQ(st.entry_position, 0);  // entry 1, stored minus one
  EXPECT_EQ(st.entry_count, 1);
  EXPECT_EQ(st.as_is_run, 17);
  EXPECT_EQ(st.sort_direction, "X");
  EXPECT_EQ(st.index_reuse, " ");
}

TEST(SingleEntry, TheEntryNumberIsTypedRightAfterItsPromptOfEightBlanks) {
  LabelRun r("<Enter>8<Enter>Y12");
  EXPECT_EQ(r.run(), "");
  // " ENTER AN `R' TO RETURN TO THE MAIN-MENU:", two blanks, the Enter symbol, 8 blanks.
  // Columns 1 to 55, then the number from column 56: the cursor stands after it.
  const std::string row = r.t.row(19);
  EXPECT_EQ(row.substr(row.size() - 10), "        12");
  EXPECT_EQ(r.t.screen().row(), 19);
  EXPECT_EQ(r.t.screen().col(), 58);
}

TEST(SingleEntry, AWrongEntryNumberAsksTheQuestionAgain) {
  for (const char* typed : {"0", "4", "1.5", "ABC"}) {
    SCOPED_TRACE(typed);
    LabelRun r(std::string("<Enter>8<Enter>Y") + typed + "<Enter><dump>");
    EXPECT_EQ(r.run(), "");
    EXPECT_NE(r.t.dumps().back().find("ENTRY NOT AN `R' AND NOT BETWEEN `1' AND ` 3 '. "
                                      "RE-ANSWER THE QUESTION AT"),
              std::string::npos);
    EXPECT_EQ(r.st().entry_position, 0);
  }
}

// A series of single entries as the label printer leaves it: one entry printed into the
// interface file, ANOTHER offered.
struct Series {
  explicit Series(const std::string& keys, int system) : r(keys, 5) {
    r.as_menu_would(8);
    r.st().printer_type = 5;
    r.st().printer_width = 80;
    r.st().single_entry = "Y";
    r.st().entry_found = 1;
    r.st().wp_file_wanted = "Y";
    r.st().wp_system = static_cast<float>(system);
    r.st().as_is_run = 17;
    r.t.write_file(system == 3 ? "INTRFACE.DOC" : "INTRFACE.DAT", "record");
  }
  std::string file(int system) {
    return r.t.read_file(system == 3 ? "INTRFACE.DOC" : "INTRFACE.DAT");
  }
  LabelRun r;
};

TEST(SingleEntry, EndingASeriesClosesTheInterfaceFileWhicheverWayItEnds) {
  struct Case {
    const char* keys;
    int system;
    std::string closing;
    bool printer_reset;
  };
  const Case cases[] = {
      {"<dump>N", 8, "\r\n\x1a", true},
      {"YR<Enter>", 8, "\r\n\x1a", true},
      {"Y<F1>", 8, "\r\n\x1a", false},
      {"N", 11, "\x12\n", true},
      {"N", 1, "", true},
      {"N", 4, "\r", true},
      {"Y1<Enter>Y<F1>", 10, "\r\n\x1a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + " system " + std::to_string(c.system));
    Series s(c.keys, c.system);
    EXPECT_EQ(s.r.run("LBLSCRN1"), "MENU");
    EXPECT_EQ(s.file(c.system), "record" + c.closing);
    EXPECT_EQ(s.r.st().entry_found, 0);
    EXPECT_EQ(s.r.st().single_entry, "N");
    EXPECT_EQ(s.r.st().wp_header_flag, 0);
    EXPECT_EQ(s.r.st().as_is_run, 0);
    // Type 5 selects six lines per inch with ESC 2.
    EXPECT_EQ(s.r.t.printer_bytes(), c.printer_reset ? "\x1b\x32" : "");
  }
  Series first("<dump>N", 8);
  first.r.run("LBLSCRN1");
  EXPECT_NE(first.r.t.dumps().front().find("Do you wish to  SELECT  ANOTHER Entry"),
            std::string::npos);
}

}  // namespace
}  // namespace quillary

namespace quillary {
namespace {

// One entry printed from the main menu into an interface file for system 8, then the series
// ended at the ANOTHER question in each of the three ways.
TEST(SingleEntry, ASeriesFromTheMainMenuEndsWithTheInterfaceFileClosed) {
  const std::string to_another =
      "<Enter>8<Enter>Y1<Enter>Y80<Enter>8<Down><Down><Down><Down><Down><Down><Down><Down>"
      "<Enter><Enter><Enter>F0xx";
  LabelRun open(to_another + "<dump>");
  EXPECT_EQ(open.run_full(), "");
  EXPECT_TRUE(open.dumped("Do you wish to  SELECT  ANOTHER Entry from the Master-LIST?"));
  const std::string written = open.t.read_file("INTRFACE.DAT");
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(open.st().entry_found, 1);

  for (const char* end : {"N", "YR<Enter>", "Y<F1>"}) {
    SCOPED_TRACE(end);
    LabelRun r(to_another + end + "<dump>");
    EXPECT_EQ(r.run_full(), "");
    EXPECT_TRUE(r.dumped("MAIN-MENU"));
    EXPECT_EQ(r.t.read_file("INTRFACE.DAT"), written + "\r\n\x1a");
    EXPECT_EQ(r.st().entry_found, 0);
    EXPECT_EQ(r.st().single_entry, "N");
  }
}

}  // namespace
}  // namespace quillary

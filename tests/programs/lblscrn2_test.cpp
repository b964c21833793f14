// LBLSCRN2: screen 2's fields and the hand-over to LBLSCRN3, SUBSAVE or SELECT, and a whole
// run from the main menu through screens 1 and 2 and SELECT.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "programs/lblscrn_fixture.h"

namespace quillary {
namespace {

using tests::kToScreen1;
using tests::LabelRun;

// Screen 1 answered with labels one across on an 80-column printer, Enter on line 8.
const std::string kLabelsOneAcross = kToScreen1 + "80<Enter><Down>1<Down><Down><Down><Down><Enter>";

// Entries are four bytes apart and counted from 1, so entry 3 is read at offset 8; its first two
// bytes hold the record number. On an index too short for k, substr throws, so check the size
// first.
std::uint16_t index_entry(const std::string& index, int k) {
  return core::read_record_number(index.substr(static_cast<std::size_t>(k - 1) * 4, 2));
}

// Both options run on the same keys apart from the option digit. Option 8 sorts on field 23 alone,
// option 9 on field 10 and then 23, and both must give records 2, 3 and 1 in that order.
TEST(LabelRunFromTheMenu, ScreensOneAndTwoReachSelectWithWhatTheLabelPrinterReads) {
  struct Case {
    int option;
    float sort1, sort2, keys;
    std::uint16_t first, second, third;  // the entries in the order selected
  };
  for (const Case& c : {Case{8, 23, 0, 1, 2, 3, 1}, Case{9, 10, 23, 2, 2, 3, 1}}) {
    SCOPED_TRACE(c.option);
    std::string keys = kLabelsOneAcross;
    // The eighth character of the script has to be the option digit, so kToScreen1 must keep it
    // there. Only one digit fits: '0' + 9 gives '9', but option 10 could not be set this way.
    keys[7] = static_cast<char>('0' + c.option);
    LabelRun r(keys + "<dump><Enter>");
    // Planted so that the check after the run proves PRSRTF was deleted, not merely never written.
    r.t.write_file("PRSRTF", "left over");
    EXPECT_EQ(r.run(), "LBLSCRN3");
    EXPECT_TRUE(r.dumped("RUN-PARAMETERS SCREEN-#2/OPTIONS 8-9"));
    const core::ChainState& st = r.st();
    // What a --start LBLPRINT run of the label printer's tests sets, here from the screens.
    EXPECT_EQ(st.option_number, c.option);
    EXPECT_EQ(st.printer_width, 80);
    EXPECT_EQ(st.labels_wanted, "Y");
    EXPECT_EQ(st.envelopes_wanted, "N");
    EXPECT_EQ(st.labels_across, 1);
    EXPECT_EQ(st.copies, 1);
    EXPECT_EQ(st.vertical_spacing, 0);
    EXPECT_EQ(st.left_margin, 0);
    EXPECT_EQ(st.half_margin, 0);
    EXPECT_EQ(st.wp_file_wanted, "N");
    EXPECT_EQ(st.wp_system, 0);
    EXPECT_EQ(st.wildcard_wanted, "N");
    EXPECT_EQ(st.skip_line_wanted, "N");
    EXPECT_EQ(st.subfile_target, "N");
    EXPECT_EQ(st.single_entry, "N");
    EXPECT_EQ(st.index_reuse, "N");
    EXPECT_EQ(st.set_count, 1);
    EXPECT_EQ(st.category_selection, "N");
    EXPECT_EQ(st.sort_field[1], c.sort1);
    EXPECT_EQ(st.sort_field[2], c.sort2);
    EXPECT_EQ(st.sort_key_count, c.keys);
    EXPECT_EQ(st.sort_direction, "A");
    EXPECT_EQ(st.entry_count, 3);
    EXPECT_FALSE(std::filesystem::exists(r.t.path("PRSRTF")));
    const std::string index = r.t.read_file("CLUB.7");
    ASSERT_EQ(index.size(), 16u);
    EXPECT_EQ(index_entry(index, 1), c.first);
    EXPECT_EQ(index_entry(index, 2), c.second);
    EXPECT_EQ(index_entry(index, 3), c.third);
  }
}

TEST(LabelRunFromTheMenu, ASelectionOnScreenOneTurnsTheReusedIndexDown) {
  // "U", then a ZIP-code range on screen 1: a new selection, not the old index.
  LabelRun r(
      "<Enter>8<Enter>U80<Enter><Down>1<Down><Down><Down><Down><Down><Down><Down>Y<Down>"
      "45000<Down>46000<Enter><Enter>");
  r.t.write_file("CLUB.7", tests::index_with(3));
  EXPECT_EQ(r.run(), "LBLSCRN3");
  EXPECT_EQ(r.st().index_reuse, "N");
  EXPECT_EQ(r.st().entry_count, 2);  // SMITH and BAKER
  EXPECT_EQ(r.st().zip_low, "45000    ");
}

// ---- screen 2 ----------------------------------------------------------------------------

struct Screen2 {
  // Building a Screen2 also runs LBLSCRN2, so a test gives keys and state up front and then reads
  // `r` and `next`. The menu's state is laid down first, then the answers of screen 1.
  explicit Screen2(const std::string& keys,
                   const std::function<void(core::ChainState&)>& set = nullptr)
      : r(keys) {
    r.as_menu_would(8);
    core::ChainState& st = r.st();
    st.printer_width = 80;
    st.labels_wanted = "Y";
    st.labels_across = 1;
    st.single_entry = "N";
    st.index_reuse = "N";
    st.subfile_target = "N";
    // Applied last before the run, so a test can override the answers set above.
    if (set) set(st);
    next = r.run("LBLSCRN2");
  }
  LabelRun r;
  // Empty when the keys ran out while the screen was still waiting for an answer.
  std::string next;
};

TEST(LabelScreen2, AnAddedLineWithoutTextIsHeldAsBackspaces) {
  Screen2 s("Y<Down>A<Down>2.5<Down><Down><Enter>");
  EXPECT_EQ(s.next, "LBLSCRN3");
  EXPECT_EQ(s.r.st().wildcard_wanted, "Y");
  EXPECT_EQ(s.r.st().wildcard_mode, "A");
  EXPECT_EQ(s.r.st().wildcard_add_line, 2.5);
  // A text left empty becomes 31 backspaces, which is not the same as the 31 blanks stored when
  // there is no message.
  EXPECT_EQ(s.r.st().wildcard_text, std::string(31, '\b'));
}

// The cursor passes the message line by, so the program itself has to blank the old text;
// otherwise "OLD MESSAGE" would stay with line -3.
TEST(LabelScreen2, ANegativeReplaceLineNeedsNoMessage) {
  Screen2 s("Y<Down>R<Down>-3<Down><dump>",
            [](core::ChainState& st) { st.wildcard_text = "OLD MESSAGE"; });
  EXPECT_EQ(s.r.st().wildcard_replace_line, -3);
  EXPECT_EQ(s.r.st().wildcard_text, std::string(31, ' '));
  EXPECT_EQ(s.r.t.screen().row(), 15);  // the message line is passed by
  EXPECT_NE(s.r.t.row(7).find("....-3"), std::string::npos);
}

TEST(LabelScreen2, RefusedNumbersShowTheirMessages) {
  struct Case {
    const char* keys;
    const char* row25;
    int row;  // where the cursor waits
  };
  // The limits are tried one past the end (6 and 7) and at 0. The 3 lies inside 0.5 to 5.5 and is
  // still refused, so the range alone does not decide for an added line. A wrong letter gives no
  // message, and Up from the first question wraps round to the last, on row 23.
  const Case cases[] = {
      {"Y<Down>R<Down>6<Enter><dump>",
       "                        LINE-NO. FOR REPLACEMENT-LINE NOT (-1 TO -5) NOR (1-5).", 4},
      {"Y<Down>A<Down>3<Down><dump>",
       "                                LINE-NO. FOR ADDITIONAL-LINE NOT `0.5' TO `5.5'", 4},
      {"Y<Down>R<Down>0<Down><dump>",
       "                        LINE-NO. FOR REPLACEMENT-LINE NOT (-1 TO -5) NOR (1-5).", 4},
      {"<Down>Y<Down>7<Down><dump>",
       "                            NO. OF LINE TO BE SKIPPED NOT (-1 TO -6) NOR (1-6).", 16},
      {"Q<Down><dump>", "", 4},
      {"<Up>Q<Down><dump>", "", 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Screen2 s(c.keys);
    EXPECT_EQ(s.next, "");
    EXPECT_EQ(s.r.t.row(25), c.row25);
    EXPECT_EQ(s.r.t.screen().row(), c.row);
    EXPECT_TRUE(s.r.t.sounds().empty());  // these messages do not beep
  }
}

TEST(LabelScreen2, NoLeftWithAnArrowClearsTheMessageAndTheSkipLine) {
  auto set = [](core::ChainState& st) {
    st.wildcard_wanted = "Y";
    st.wildcard_mode = "A";
    st.wildcard_add_line = 1.5;
    st.wildcard_text = "HELLO";
    st.skip_line_wanted = "Y";
    st.skip_line = -2;
  };
  // Leaving with Down is what clears: the first N resets the mode, the added line and the text,
  // the second takes skip_line from -2 to 0.
  Screen2 arrow("N<Down>N<Down><dump>", set);
  EXPECT_EQ(arrow.r.st().wildcard_mode, " ");
  EXPECT_EQ(arrow.r.st().wildcard_add_line, 0);
  EXPECT_EQ(arrow.r.st().wildcard_text, std::string(31, ' '));
  EXPECT_EQ(arrow.r.st().skip_line, 0);
  EXPECT_EQ(arrow.r.t.screen().row(), 19);

  // With Enter the values stay stored.
  Screen2 enter("N<Enter>", set);
  EXPECT_EQ(enter.next, "LBLSCRN3");
  EXPECT_EQ(enter.r.st().wildcard_wanted, "N");
  EXPECT_EQ(enter.r.st().wildcard_mode, "A");
  EXPECT_EQ(enter.r.st().wildcard_text, "HELLO");
}

TEST(LabelScreen2, YesOnTheLastRowGoesBackToScreenOne) {
  Screen2 s("<Up>y<dump>", [](core::ChainState& st) {
    st.skip_line_wanted = "Y";
    st.skip_line = 3;
  });
  EXPECT_TRUE(s.r.dumped("ONLY ONE Entry from the Master-LIST?"));
  // The flag is back at "N" once screen 1 is showing, and the stored skip line survives the way
  // back.
  EXPECT_EQ(s.r.st().back_to_screen1, "N");
  EXPECT_EQ(s.r.st().skip_line, 3);
}

// ---- the hand-over -----------------------------------------------------------------------

struct HandOver {
  const char* name;
  std::function<void(core::ChainState&)> set;
  const char* next;
  std::function<void(const core::ChainState&)> check;
};

// Calls hand_over directly, without keys or a screen, so the stored answers alone choose the next
// program.
TEST(LabelScreen2, TheHandOverGoesWhereTheEntriesComeFrom) {
  const HandOver cases[] = {
      {"single entry, whatever the sub-file",
       [](core::ChainState& st) {
         // The single entry outranks the "D", which sends a reused index to SUBSAVE two cases
         // further down.
         st.single_entry = "Y";
         st.subfile_target = "D";
         st.index_reuse = " ";
         st.entry_count = 1;
       },
       "LBLSCRN3", [](const core::ChainState& st) { EXPECT_EQ(st.entry_count, 1); }},
      {"reused index", [](core::ChainState& st) { st.index_reuse = "Y"; }, "LBLSCRN3",
       [](const core::ChainState& st) {
         EXPECT_EQ(st.entry_count, 5);
         EXPECT_EQ(st.sort_field[1], 23);
       }},
      {"reused index saved on a diskette",
       [](core::ChainState& st) {
         st.index_reuse = "Y";
         st.subfile_target = "D";
       },
       "SUBSAVE", [](const core::ChainState& st) { EXPECT_EQ(st.entry_count, 5); }},
      {"reused index with an account range",
       [](core::ChainState& st) {
         // An account range is a new selection, so the wish to reuse the old index is turned down.
         st.index_reuse = "Y";
         st.acct_range_wanted = "Y";
       },
       "SELECT", [](const core::ChainState& st) { EXPECT_EQ(st.index_reuse, "N"); }},
      {"master order without a selection",
       [](core::ChainState& st) {
         st.option_number = 10;
         // Lower case counts too. Without a selection the entry count is taken from
         // master_entries, here 3, and as_is_run is set; user sets keep it at 0 in the next case.
         st.order_source = "m";
       },
       "SELECT",
       [](const core::ChainState& st) {
         EXPECT_EQ(st.as_is_run, 17);
         EXPECT_EQ(st.entry_count, 3);
       }},
      {"master order with user sets",
       [](core::ChainState& st) {
         st.option_number = 10;
         st.order_source = "M";
         st.user_sets_wanted = "Y";
         st.set_count = 2;
       },
       "SELECT",
       [](const core::ChainState& st) {
         EXPECT_EQ(st.as_is_run, 0);
         EXPECT_EQ(st.set_count, 2);
       }},
      {"a user-defined key list",
       [](core::ChainState& st) {
         st.option_number = 10;
         st.order_product = "L";
         st.sort_field[1] = 8;
         st.sort_key_count = 1;
       },
       "SELECT", [](const core::ChainState& st) { EXPECT_EQ(st.sort_field[1], 8); }},
  };
  for (const HandOver& c : cases) {
    SCOPED_TRACE(c.name);
    LabelRun r("");
    r.as_menu_would(8);
    core::ChainState& st = r.st();
    st.single_entry = "N";
    st.index_reuse = "N";
    st.subfile_target = "N";
    st.user_sets_wanted = st.acct_range_wanted = st.zip_range_wanted = "N";
    st.category_selection = "N";
    st.order_source = " ";
    st.master_entries = 3;
    // The count comes in negative, and the reused-index cases expect it turned from -5 into 5.
    st.entry_count = -5;
    c.set(st);
    r.t.write_file("PRSRTF", "old keys");
    EXPECT_EQ(lblscrn2::hand_over(r.t.session()), core::Next::to(c.next));
    c.check(st);
    // The old sort keys go exactly when SELECT is next; the other ways out leave the file in
    // place.
    EXPECT_EQ(std::filesystem::exists(r.t.path("PRSRTF")), std::string(c.next) != "SELECT");
  }
}

}  // namespace
}  // namespace quillary

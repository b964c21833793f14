// The dialogues the label and listing screens share: the index check and warning, the
// combination-code help, the field-definitions screen and the user-defined sets screen.
#include <gtest/gtest.h>

#include <string>

#include "core/combination_help.h"
#include "core/field_definitions.h"
#include "core/index_dialogues.h"
#include "core/records.h"
#include "core/selection_sets.h"
#include "support/test_session.h"

namespace quillary::core {
namespace {

using tests::TestSession;

// Records numbered 1 to entries in rising order, so record n names entry n. With ended false the
// closing end record is left out, which gives the tests an index that stops short. The cast keeps
// 16 bits, so entries has to stay at or below 65535.
std::string index_of(int entries, bool ended = true) {
  std::string bytes;
  for (int i = 1; i <= entries; ++i)
    bytes += SelectionRecord{static_cast<std::uint16_t>(i)}.format();
  if (ended) bytes += SelectionRecord::end_record();
  return bytes;
}

// Has to run before a dialogue is called: the dialogues find their files through the names in the
// state, here CLUB.1 for the master file and CLUB.7 for the index.
void name_files(TestSession& t) {
  set_data_set_files(t.state(), "CLUB");
  standard_field_positions(t.state());
}

// An error message may be gone again by the time a dialogue returns, so it is looked for in the
// screens saved at each <dump> in the key script.
bool dumped(const TestSession& t, const std::string& text) {
  for (const std::string& d : t.dumps())
    if (d.find(text) != std::string::npos) return true;
  return false;
}

TEST(SelectionIndex, CountsUpToTheEndRecordAndRefusesAnUnfinishedIndex) {
  TestSession t;
  // The second batch of records lies behind the first end record and must not be counted: the
  // answer is 3, not 5.
  t.write_file("A.7", index_of(3) + index_of(2));
  t.write_file("B.7", index_of(3, false));
  // A file without any record lacks the end record too, so it gives no count at all rather than a
  // count of 0.
  t.write_file("C.7", "");
  EXPECT_EQ(count_selection_index(t.session(), "A.7"), 3);
  EXPECT_EQ(count_selection_index(t.session(), "B.7"), std::nullopt);
  EXPECT_EQ(count_selection_index(t.session(), "C.7"), std::nullopt);
  EXPECT_EQ(count_selection_index(t.session(), "MISSING.7"), std::nullopt);
}

// Entry 10794 is stored as the bytes "**": in a master file that holds it, an index naming
// it counts on to the real end record, as the printers read it.
TEST(SelectionIndex, EntryNumber10794IsCountedWhereTheMasterFileHoldsIt) {
  TestSession t;
  name_files(t);
  const std::string index = index_of(10800);
  // Record n starts at (n - 1) record lengths, hence 10793 for entry 10794. As 10794 = 42 * 256 +
  // 42 and "*" is code 42, both bytes are stars; the assertion makes sure of this before the
  // counts rely on it.
  ASSERT_EQ(index.compare(10793 * kSelectionRecordLength, 2, "**"), 0);
  t.write_file("CLUB.7", index);
  // 10799 entries are enough to include entry 10794. The index still counts to 10800, so the size
  // of the master file decides how "**" is read but does not cap the count.
  t.write_file("CLUB.1", std::string(kMasterRecordLength * 10799, ' '));
  EXPECT_EQ(count_selection_index(t.session(), "CLUB.7"), 10800);
  // A master file of fewer entries has no entry 10794: the "**" ends the index there.
  t.write_file("CLUB.1", std::string(kMasterRecordLength * 10000, ' '));
  EXPECT_EQ(count_selection_index(t.session(), "CLUB.7"), 10793);
}

TEST(IndexCheck, AnUnusableIndexIsDeletedWithoutAQuestion) {
  for (const std::string& content : {std::string(), index_of(4, false)}) {
    TestSession t;
    name_files(t);
    t.write_file("CLUB.7", content);
    // Preset to the opposite of the expected "N", so the check proves that the dialogue resets it.
    // The session has no key script, so a question would find no answer.
    t.state().index_reuse = "Y";
    const IndexCheck r = index_check(t.session(), ParamScreens::kLabels);
    EXPECT_EQ(r.choice, IndexChoice::kNone);
    EXPECT_EQ(t.state().index_reuse, "N");
    EXPECT_FALSE(std::filesystem::exists(t.path("CLUB.7")));
  }
}

TEST(IndexCheck, UseSetsTheReuseFieldsAfterAWrongKey) {
  // The "q" is refused, the dump catches the screen while the error is up, and the lower-case "u"
  // then counts as USE.
  TestSession t("q<dump>u");
  name_files(t);
  t.write_file("CLUB.7", index_of(3));
  ChainState& st = t.state();
  st.category_combination = 5;
  // Each of these starts as "Y", and the combination code as 5, so that the "N" and 0 expected
  // below can only come from choosing USE.
  st.category_selection = st.acct_range_wanted = st.zip_range_wanted = st.user_sets_wanted = "Y";
  const IndexCheck r = index_check(t.session(), ParamScreens::kLabels);
  EXPECT_EQ(r.choice, IndexChoice::kUse);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(st.index_reuse, "Y");
  // The count goes into the state negated, 3 entries as -3, while the returned count stays
  // positive.
  EXPECT_EQ(st.entry_count, -3);
  EXPECT_EQ(st.category_combination, 0);
  for (const std::string* f :
       {&st.category_selection, &st.acct_range_wanted, &st.zip_range_wanted, &st.user_sets_wanted})
    EXPECT_EQ(*f, "N");
  EXPECT_EQ(t.row(1), "The  Index-File  (` CLUB.7 ') exists with  3  Entries.");
  EXPECT_TRUE(dumped(
      t, "ERROR. Answer must be either a `U'(USE Index-File), an `S'(SORT) or `R'(RETURN)."));
  EXPECT_EQ(t.row(18), std::string(80, '-'));
  EXPECT_TRUE(std::filesystem::exists(t.path("CLUB.7")));
}

TEST(IndexCheck, SortAndReturnAreReportedAndChangeNothing) {
  struct Case {
    const char* keys;
    IndexChoice choice;
  };
  for (const Case& c : {Case{"s", IndexChoice::kSort}, Case{"R", IndexChoice::kReturn}}) {
    TestSession t(c.keys);
    name_files(t);
    t.write_file("CLUB.7", index_of(2));
    t.state().index_reuse = "N";
    // Differs from the 2 entries in the index, so a count written by mistake would show.
    t.state().entry_count = 7;
    const IndexCheck r = index_check(t.session(), ParamScreens::kListings);
    EXPECT_EQ(r.choice, c.choice);
    EXPECT_EQ(t.state().entry_count, 7);
    EXPECT_EQ(t.state().index_reuse, "N");
  }
}

TEST(IndexWarning, AnEmptyIndexGoesOnAndAFullOneAsks) {
  {
    TestSession t;
    name_files(t);
    t.write_file("CLUB.7", "");
    EXPECT_TRUE(index_warning(t.session(), ParamScreens::kLabels));
    EXPECT_FALSE(std::filesystem::exists(t.path("CLUB.7")));
  }
  struct Case {
    ParamScreens screens;
    const char* error;
  };
  // The two screens word this error differently: labels end in the letters NO, listings in N and
  // the digit 0. The comparison is literal, so the texts must not be made alike.
  for (const Case& c : {Case{ParamScreens::kLabels, "`N'(NO), ONLY"},
                        Case{ParamScreens::kListings, "`N'(N0), ONLY"}}) {
    TestSession t("x<dump>n");
    name_files(t);
    t.write_file("CLUB.7", index_of(2));
    EXPECT_FALSE(index_warning(t.session(), c.screens));
    EXPECT_TRUE(dumped(t, c.error));
    EXPECT_NE(t.row(1).find("Existing Index-File ` CLUB.7 '"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(t.path("CLUB.7")));
  }
  // Only the answer is checked here: "y" lets the caller go on, where "n" above returned false and
  // left the index in place.
  TestSession t("y");
  name_files(t);
  t.write_file("CLUB.7", index_of(2));
  EXPECT_TRUE(index_warning(t.session(), ParamScreens::kLabels));
}

TEST(CombinationHelp, RefusesCodesOutsideZeroToFifteenAndStoresTheAnswer) {
  struct Case {
    const char* keys;
    float code;
    const char* selection;
    bool refused;
  };
  // A refused answer is asked again, so "16" is followed by 7. "2x" is refused as a whole instead
  // of being read as 2, and the bare Enter after it means no combination: code 0 and selection
  // "N".
  for (const Case& c :
       {Case{"16<Enter>7<Enter>", 7, "Y", true}, Case{"N<Enter>", 0, "N", false},
        Case{"2x<Enter><Enter>", 0, "N", true}, Case{"15<Enter>", 15, "Y", false}}) {
    SCOPED_TRACE(c.keys);
    TestSession t(c.keys);
    // No case expects 3, so a code that was never stored cannot pass.
    t.state().category_combination = 3;
    combination_code_help(t.session());
    EXPECT_EQ(t.state().category_combination, c.code);
    EXPECT_EQ(t.state().category_selection, c.selection);
    // Compared in both directions: after a refusal the message is still on row 25 when the screen
    // has been left, and without one it must not be there.
    EXPECT_EQ(t.row(25) == "         ERROR. CATEGORY-COMBINATION-CODE NOT (0,1-15). RE-ENTER.",
              c.refused);
    EXPECT_EQ(t.row(4), "    1        CATEGORY-CODE-#1(C1), `ONLY'");
  }
}

TEST(FieldDefinitions, ShowsTheUserNamesAndTheirPositions) {
  TestSession t("<dump>x");
  name_files(t);
  // Name slot 4 belongs to field 17, because the user labels go to fields 13-15, 17-19 and 22 in
  // that order.
  t.session().field_names[4] = "Member-Type.....(1).";
  field_definitions_screen(t.session());
  EXPECT_NE(t.row(1).find("DATA-SET = ` CLUB '"), std::string::npos);
  // A field stands two rows below its own number: field 17 on row 19, field 22 on row 24.
  EXPECT_EQ(t.row(19), "  17    Member-Type.....(1).                241 - 241            1");
  EXPECT_EQ(t.row(24), "  22    Account-No......(8).                246 - 253            8");
  EXPECT_EQ(t.row(25), "Press ANY Key to Return to Calling-Screen");
}

// The constructor runs the whole screen, so a test only looks at what is left behind. The script
// therefore has to end with the "E" answer that leaves the screen.
struct SetsRun {
  explicit SetsRun(const std::string& keys, ParamScreens screens = ParamScreens::kLabels)
      : t(keys) {
    name_files(t);
    t.state().user_sets_wanted = "Y";
    t.state().set_count = 1;
    user_sets_screen(t.session(), screens);
  }
  ChainState& st() { return t.state(); }
  TestSession t;
};

TEST(UserSets, ASetIsStoredWithItsValueFittedToTheStretch) {
  // Set number, from, to and value end with Enter; the link and the relation are single keys, so
  // "aMAIN ST" is relation A followed by the value. Lower-case codes are stored as capitals.
  SetsRun r("3<Enter>a89<Enter>119<Enter>aMAIN ST<Enter>E<Enter>");
  EXPECT_EQ(r.st().set_link[3], "A");
  EXPECT_EQ(r.st().set_from[3], 89);
  EXPECT_EQ(r.st().set_to[3], 119);
  EXPECT_EQ(r.st().set_relation[3], "A");
  // Positions 89 to 119 are 31 bytes (119 - 89 + 1); the 7 typed characters are filled up with 24
  // blanks.
  EXPECT_EQ(r.st().set_value[3], "MAIN ST" + std::string(24, ' '));
  // The highest set in use, not the number of sets: only set 3 was entered.
  EXPECT_EQ(r.st().set_count, 3);
  EXPECT_EQ(r.st().user_sets_wanted, "Y");

  SetsRun cut("1<Enter>O241<Enter>241<Enter>BXYZ<Enter>E<Enter>");
  EXPECT_EQ(cut.st().set_value[1], "X");
  EXPECT_EQ(cut.st().set_relation[1], "B");
}

TEST(UserSets, AFieldNumberFillsFromAndToAndEnterTakesThem) {
  // "F7" is typed as a letter and a digit, not as the function key. It puts 89 and 119 into the
  // two positions, and the next two bare Enters accept them.
  SetsRun r("12<Enter>AF7<Enter><Enter><Enter>C<Enter>E<Enter>");
  EXPECT_EQ(r.st().set_from[12], 89);
  EXPECT_EQ(r.st().set_to[12], 119);
  EXPECT_EQ(r.st().set_value[12], std::string(31, ' '));
  EXPECT_EQ(r.st().set_count, 12);
  EXPECT_EQ(r.st().set_link[5], "");  // sets 4..11 stay empty
}

TEST(UserSets, EachWrongAnswerShowsItsErrorAndIsAskedAgain) {
  struct Case {
    const char* keys;
    const char* error;
  };
  // Each dump comes right after the wrong answer, and the keys behind it finish a valid set so
  // that the added "E" is read as a set number. They also show where the screen resumes: 254
  // repeats only the TO question, but a TO below FROM or a stretch of 80 goes back to FROM.
  const Case cases[] = {
      {"50<Enter><dump>", "ERROR. USER-DEFINED SELECTION-SET-# NOT `1 - 49' NOR `X' NOR `E'."},
      {"1<Enter>C<dump>A1<Enter>1<Enter>A<Enter>",
       "ERROR. LOGICAL `AND/OR/' & CLEAR/SAVE-FIELD NOT AN `A',`O',`X' NOR `S'.RE-ENTER"},
      {"1<Enter>A0<Enter><dump>1<Enter>1<Enter>A<Enter>",
       "ERROR. `FROM'-POSITION NOT BETWEEN `1'-`253' NOR BETWEEN `F1'-`F23'. RE-ENTER."},
      {"1<Enter>A1<Enter>254<Enter><dump>1<Enter>A<Enter>",
       "ERROR. `TO'-POSITION NOT BETWEEN `1' AND `253'. RE-ENTER."},
      {"1<Enter>A9<Enter>8<Enter><dump>1<Enter>1<Enter>A<Enter>",
       "ERROR. `TO'-POSITION LESS-THAN THE `FROM'-POSITION. RE-ENTER."},
      {"1<Enter>A1<Enter>80<Enter><dump>1<Enter>1<Enter>A<Enter>",
       "ERROR. FIELD-LENGTH AS DEFINED IS GREATER-THAN 79. RE-ENTER."},
      {"1<Enter>A1<Enter>1<Enter>G<dump>A<Enter>",
       "ERROR. RELATIONSHIP-CODE NOT BETWEEN `A' AND `F'. RE-ENTER."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SetsRun r(std::string(c.keys) + "E<Enter>");
    ASSERT_FALSE(r.t.dumps().empty());
    EXPECT_NE(r.t.dumps().back().find(c.error), std::string::npos);
  }
  // A stretch of 79 is taken.
  SetsRun ok("1<Enter>A1<Enter>79<Enter>A<Enter>E<Enter>");
  EXPECT_EQ(ok.st().set_to[1], 79);
  EXPECT_EQ(ok.st().set_value[1].size(), 79u);
}

TEST(UserSets, ClearingAndEndingWithoutSetsSwitchesTheSelectionOff) {
  // Here "X" is given at the TO question and drops the set half way. A cleared link is one blank,
  // while a set that was never touched keeps an empty string.
  SetsRun cleared("2<Enter>A10<Enter>X<Enter>E<Enter>");
  EXPECT_EQ(cleared.st().set_link[2], " ");
  EXPECT_EQ(cleared.st().set_count, 0);
  EXPECT_EQ(cleared.st().user_sets_wanted, "N");

  // This time set 4 is complete and "X" is the answer to the set-number question.
  SetsRun all("4<Enter>A1<Enter>2<Enter>AZZ<Enter>X<Enter>E<Enter>");
  EXPECT_EQ(all.st().set_link[4], " ");
  EXPECT_EQ(all.st().user_sets_wanted, "N");

  // "S" keeps an old set as it was.
  SetsRun kept("2<Enter>A5<Enter>6<Enter>DQ<Enter>2<Enter>SE<Enter>");
  EXPECT_EQ(kept.st().set_link[2], "A");
  EXPECT_EQ(kept.st().set_value[2], "Q ");
}

TEST(UserSets, ChangeSetsOnlyOnTheListingScreen) {
  // A change set has no relation question: the value follows TO directly and the relation is
  // stored as a blank. The text typed for set 2 ends up as 31 blanks, together with the message
  // that the set changes nothing.
  SetsRun listing(
      "1<Enter>C241<Enter>241<Enter>X<Enter>2<Enter>C89<Enter>119<Enter>ABCDEFGHIJ<Enter>"
      "<dump>E<Enter>",
      ParamScreens::kListings);
  EXPECT_EQ(listing.st().set_link[1], "C");
  EXPECT_EQ(listing.st().set_relation[1], " ");
  EXPECT_EQ(listing.st().set_value[1], "X");
  EXPECT_EQ(listing.st().set_value[2], std::string(31, ' '));
  EXPECT_NE(listing.t.dumps().back().find("THIS CHANGE-SET CHANGES NOTHING"), std::string::npos);

  SetsRun labels("1<Enter>C<dump>XE<Enter>");
  EXPECT_NE(labels.t.dumps().back().find("NOT AN `A',`O',`X' NOR `S'"), std::string::npos);
}

TEST(UserSets, F6ShowsTheFieldDefinitionsAndTheSetGoesOn) {
  // The link "A" is given before F6. After the definitions have been shown, set 7 continues with
  // its positions and still has that link.
  SetsRun r("7<Enter>A<F6>9<Enter><dump> <Enter>1<Enter>3<Enter>A<Enter>E<Enter>");
  EXPECT_NE(r.t.dumps().front().find("E N T R Y    F I E L D - D E F I N I T I O N S"),
            std::string::npos);
  EXPECT_EQ(r.st().set_link[7], "A");
  EXPECT_EQ(r.st().set_from[7], 1);
  EXPECT_EQ(r.st().set_to[7], 3);
}

}  // namespace
}  // namespace quillary::core

// Going from field to field: the three name formats, the name checks, the skips of F8 and
// the copies of F4 and F5 from the previous entry.
#include <gtest/gtest.h>

#include "programs/entryed_fixture.h"

namespace quillary::tests {
namespace {

// Plays key scripts on the data-entry screen and checks where the cursor ends and what the screen
// rows then show. A test builds an EntryedRun from its keys, calls run() to play them, and reads
// the field and the rows afterwards. The movement cases share one parameterised body, while the
// name checks and copies have tests of their own. The copy tests that need an earlier entry store
// one first within the same script, because what F4 and F5 copy is kept by the running program.
struct NavCase {
  const char* name;
  std::string keys;
  int field;  // the field being edited afterwards
  friend void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }
};

class EntryedNavigation : public ::testing::TestWithParam<NavCase> {};

TEST_P(EntryedNavigation, EndsInTheField) {
  EntryedRun e(GetParam().keys);
  // The result "<exhausted>" means the keys ran out while the program still waited for input, so
  // none of the moves left the entry screen.
  EXPECT_EQ(e.run(), "<exhausted>");
  EXPECT_EQ(e.field(), GetParam().field);
}

// The expected fields follow from counting moves. In F8FromField20GoesToField7 the full name leads
// to field 5, F8 to 14, six Enters to 20 and F8 to 7; a seventh Enter in place of that F8 gives
// 22, since 21 is skipped.
INSTANTIATE_TEST_SUITE_P(
    Moves, EntryedNavigation,
    ::testing::Values(
        NavCase{"EnterOnField22GoesToField2", "F<Enter>ACME<Up><Up><Enter>", 2},
        NavCase{"DownOnField22GoesToField2", "F<Enter>ACME<Up><Up><Down>", 2},
        NavCase{"UpFromField1GoesToField22", "F<Enter>ACME<Up><Up>", 22},
        NavCase{"FullNameEnterOnField2GoesToField5", "F<Enter>ACME<Enter>", 5},
        NavCase{"FullNameUpOnField5GoesToField2", "F<Enter>ACME<Enter><Up>", 2},
        NavCase{"LastNameGoesThroughFirstAndInitial", "L<Enter>SMITH<Enter>JOHN<Enter>", 4},
        NavCase{"F8FromField5GoesToField14", "F<Enter>ACME<Enter><F8>", 14},
        NavCase{"F8FromField15GoesToField2", "F<Enter>ACME<Enter><F8><Enter><F8>", 2},
        NavCase{"F8FromField20GoesToField7",
                "F<Enter>ACME<Enter><F8><Enter><Enter><Enter><Enter><Enter><Enter><F8>", 7},
        NavCase{"TitleFieldSkipsTheActiveCode",
                "F<Enter>ACME<Enter><F8><Enter><Enter><Enter><Enter><Enter><Enter><Enter>", 22},
        NavCase{"UpFromField22SkipsTheActiveCode", "F<Enter>ACME<Up><Up><Up>", 20},
        NavCase{"F2OutsideItsUsesActsLikeEnter", "F<Enter>ACME<F2>", 5},
        NavCase{"F6IsIgnoredInBlockFormat", "B<Enter>LINE ONE<F6>", 2},
        NavCase{"BlockUpFromField13GoesToField6", "B<Enter><Enter><Enter><Enter><Enter><Enter><Up>",
                6},
        NavCase{"FormatCodeErrorStaysInField1", "X<Enter>", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryedNavigation, BlockFormatVisitsFields1To6And13To19And22) {
  // From field 2, each Enter moves one field on.
  const int expected[] = {2, 3, 4, 5, 6, 13, 14, 15, 16, 17, 18, 19, 22, 2};
  std::string keys = "B<Enter>";
  for (int step = 0; step < 14; ++step) {
    // The field can be read only once a script has ended, so each step replays the whole, longer
    // script in a new run.
    EntryedRun e(keys);
    e.run();
    EXPECT_EQ(e.field(), expected[step]) << "after " << step << " Enter keys";
    keys += "<Enter>";
  }
}

TEST(EntryedNavigation, BlockFormatShowsItsLinesAndHidesAddressFields) {
  EntryedRun e("B<Enter>");
  e.run();
  // The typed B is shown as F; what tells the block format apart on the screen is the BLOCK-FORMAT
  // text in row 12.
  EXPECT_EQ(e.cols(3, 21, 1), "F");
  EXPECT_EQ(e.t.row(4).substr(0, 20), "Line-#-1.......(31).");
  EXPECT_EQ(e.t.row(8).substr(0, 20), "Line-#-5.......(31).");
  EXPECT_EQ(e.t.row(9).substr(0, 20), std::string(20, ' '));
  EXPECT_EQ(e.t.row(12).substr(0, 14), "  BLOCK-FORMAT");
  EXPECT_EQ(e.t.row(22).substr(0, 20), std::string(20, ' '));
  EXPECT_EQ(e.t.row(15).substr(0, 20), "Comments.......(17).");
}

TEST(EntryedNameChecks, LastAndFirstNameLongerThan25GoBackToTheLastName) {
  // 20 letters plus the 6 of JOHNNY make 26, one more than the two names may hold together.
  EntryedRun e("L<Enter>" + std::string(20, 'S') + "<Enter>JOHNNY<Enter>");
  e.run();
  EXPECT_EQ(e.t.row(25), "Last-Name + First-Name GREATER THAN 25. RE-ENTER.");
  EXPECT_EQ(e.field(), 2);
}

TEST(EntryedNameChecks, Exactly25LeaveNoRoomForTheInitial) {
  // JOHN gives 24, so the initial Q is accepted at first. Two Ups lead back to the first name,
  // where X makes it 5 letters and the sum exactly 25. Row 6 is compared whole, so the Q must be
  // gone, and the cursor skips field 4.
  EntryedRun e("L<Enter>" + std::string(20, 'S') +
               "<Enter>JOHN<Enter>Q<Enter><Up><Up><End>X<Enter>");
  e.run();
  EXPECT_EQ(e.t.row(25), "WARNING. Last-Name + First-Name = 25. NO ROOM FOR MIDDLE-INITIAL.");
  EXPECT_EQ(e.t.row(6), "Middle-Initial..(1).");
  EXPECT_EQ(e.field(), 5);
}

TEST(EntryedNameChecks, NameRowsShowTheLengths) {
  EntryedRun e("L<Enter>SMITH<Enter>JOHN<Enter>");
  e.run();
  EXPECT_EQ(e.t.row(4).substr(0, 25), "LAST-NAME( 5........SMITH");
  EXPECT_EQ(e.t.row(5).substr(0, 24), "First-Name( 4)......JOHN");
}

TEST(EntryedNameChecks, RoomLeftIsShownAfterTheLastName) {
  // The 20 is the 25 shared positions less the 5 of SMITH.
  EntryedRun e("L<Enter>SMITH<Enter>");
  e.run();
  EXPECT_EQ(e.t.row(5).substr(0, 20), "First-Name(20)......");
}

// Stores one full-name entry with a street, then starts the next.
const std::string kFirstEntry = "F<Enter>ACME<Enter><Enter><Enter>1 MAIN ST<F10>";

TEST(EntryedCopies, F5AtPosition1CopiesThePreviousStreet) {
  // BETA needs no format code before it, as the next entry starts in field 2 with the format
  // proposed. Three Enters then lead through fields 5 and 6 to the street in field 7.
  EntryedRun e(kFirstEntry + "BETA<Enter><Enter><Enter><F5>");
  e.run();
  EXPECT_EQ(e.cols(9, 21, 31), core::fit("1 MAIN ST", 31));
  EXPECT_EQ(e.field(), 8);
  EXPECT_EQ(e.tones("beep") >= 2, true);
}

TEST(EntryedCopies, F5KeepsWhatStandsBeforeTheCursor) {
  // The 9 fills position 1, so F5 copies from position 2 on: " MAIN ST" follows the 9.
  EntryedRun e(kFirstEntry + "BETA<Enter><Enter><Enter>9<F5>");
  e.run();
  EXPECT_EQ(e.cols(9, 21, 12), "9 MAIN ST   ");
}

TEST(EntryedCopies, F4CopiesOneColumnAtATime) {
  // Three F4 bring over "1 M", X goes into position 4, and the rest of the old street stays out.
  // Unlike F5, F4 does not leave the field.
  EntryedRun e(kFirstEntry + "BETA<Enter><Enter><Enter><F4><F4><F4>X");
  e.run();
  EXPECT_EQ(e.cols(9, 21, 12), "1 MX        ");
  EXPECT_EQ(e.field(), 7);
}

TEST(EntryedCopies, TheNextEntryProposesThePreviousFormat) {
  EntryedRun e("L<Enter>SMITH<Enter>JOHN<Enter>Q<F10>");
  e.run();
  EXPECT_EQ(e.t.row(25), " Previous Entry ADDED To Master-Data-File.");
  EXPECT_EQ(e.field(), 2);
  EXPECT_EQ(e.cols(3, 21, 1), "L");
  EXPECT_EQ(e.t.row(4).substr(0, 20), "LAST-NAME( 25)......");
  EXPECT_EQ(e.t.row(5).substr(0, 20),
            "First-Name( ?"
            "?).....");
}

TEST(EntryedCopies, F5OnTheNameWithoutAPreviousEntryStartsAgainAtTheFormat) {
  // With nothing to copy, F5 drops the F accepted before it as well, so the entry is back in field
  // 1 with a blank code.
  EntryedRun e("F<Enter><F5>");
  e.run();
  EXPECT_EQ(e.field(), 1);
  EXPECT_EQ(e.cols(3, 21, 1), " ");
}

// An entry given up in field 1 leaves its typed character among the previous values; F5
// there copies only a format code that was accepted.
TEST(EntryedCopies, F5OnTheFormatAfterAGivenUpWrongCodeStartsAgainAtTheFormat) {
  EntryedRun e("Q<F9><F5>");
  e.run();
  EXPECT_EQ(e.field(), 1);
  EXPECT_EQ(e.cols(3, 21, 1), " ");
  EXPECT_EQ(e.t.row(4).substr(0, 20), "LAST-NAME( 25)......");
  EXPECT_EQ(e.t.row(5).substr(0, 20),
            "First-Name( ?"
            "?).....");
}

}  // namespace
}  // namespace quillary::tests

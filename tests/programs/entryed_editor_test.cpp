// The entry screen and its field editor: keys within a field, the tones, the value read
// back from the screen, and the colours of colour and monochrome displays.
#include <gtest/gtest.h>

#include "programs/entryed_fixture.h"

namespace quillary::tests {
namespace {

// Full-name format, a name, and on to the street (field 7).
const std::string kToStreet = "F<Enter>ACME<Enter><Enter><Enter>";

// The street field is 31 columns wide on row 9. The 31 A's fill it without leaving it; the B then
// sounds the tone and becomes the first character of field 8, one row down.
TEST(EntryedEditor, TheKeyAfterAFullFieldSoundsAndStartsTheNextField) {
  EntryedRun e(kToStreet + std::string(31, 'A') + "B");
  EXPECT_EQ(e.run(), "<exhausted>");
  EXPECT_EQ(e.cols(9, 21, 31), std::string(31, 'A'));
  EXPECT_EQ(e.field(), 8);
  EXPECT_EQ(e.cols(10, 21, 2), "B ");
  EXPECT_EQ(e.tones("400Hz/4"), 1);
}

// The Z sits in the last column, where an insert that shifted the text would push it out, so
// finding it still there shows that nothing moved.
TEST(EntryedEditor, InsertInAFullFieldSoundsAndChangesNothing) {
  EntryedRun e(kToStreet + std::string(30, 'A') + "Z<C-Left><Ins>X");
  e.run();
  EXPECT_EQ(e.cols(9, 21, 31), std::string(30, 'A') + "Z");
  EXPECT_EQ(e.tones("600Hz/4"), 1);
  EXPECT_EQ(e.field(), 7);
}

// Ctrl-Left goes to position 1 and Right to position 2, so "AI" lands between the M and "AN ST".
TEST(EntryedEditor, InsertShiftsTheRestRight) {
  EntryedRun e(kToStreet + "MAN ST<C-Left><Right><Ins>AI");
  e.run();
  EXPECT_EQ(e.cols(9, 21, 10), "MAIAN ST  ");
}

struct CursorCase {
  const char* name;
  std::string keys;   // typed into the empty street field
  std::string shown;  // the first 12 columns afterwards
  // GoogleTest finds this function by itself and prints the case name on a failure, instead of the
  // bytes of the struct.
  friend void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }
};

class EntryedCursorKeys : public ::testing::TestWithParam<CursorCase> {};

// The cursor starts at position 1 of the empty field. Where a case ends in a letter, that letter
// marks the spot the cursor had reached.
TEST_P(EntryedCursorKeys, LeaveTheFieldAsShown) {
  EntryedRun e(kToStreet + GetParam().keys);
  e.run();
  EXPECT_EQ(e.cols(9, 21, 12), GetParam().shown);
  EXPECT_EQ(e.field(), 7);
}

// After "ABCDEF" the cursor is at position 7; three Lefts bring it to the D at 4, and Ctrl-End
// blanks from there, leaving "ABC". Two Tabs go from 1 to 9 to 17 and Shift-Tab returns to 9, so
// the X has eight blanks before it.
INSTANTIATE_TEST_SUITE_P(
    Keys, EntryedCursorKeys,
    ::testing::Values(
        CursorCase{"EndInAnEmptyFieldGoesToPosition1", "<Right><Right><End>Z", "Z           "},
        CursorCase{"EndGoesAfterTheLastCharacter", "AB<C-Left><End>C", "ABC         "},
        CursorCase{"BackspaceClosesTheGap", "ABCD<Left><BS>", "ABD         "},
        CursorCase{"DelRemovesUnderTheCursor", "ABCD<C-Left><Del>", "BCD         "},
        CursorCase{"CtrlEndBlanksToTheEnd", "ABCDEF<Left><Left><Left><C-End>", "ABC         "},
        CursorCase{"TabMovesEightColumns", "<Tab>X", "        X   "},
        CursorCase{"ShiftTabMovesBack", "<Tab><Tab><S-Tab>X", "        X   "},
        CursorCase{"BackspaceAtPosition1DoesNothing", "<BS>Q", "Q           "}),
    [](const auto& info) { return std::string(info.param.name); });

// Down leaves the field, which turns it to upper case, and F10 then writes the record. The size is
// asserted first because record(1) is empty for a short file, and substr(88, 31) on an empty
// string throws.
TEST(EntryedEditor, CursorDownShowsAndStoresTheFieldInUpperCase) {
  EntryedRun e(kToStreet + "main street<Down><F10>");
  e.run();
  ASSERT_EQ(e.master().size(), 255u);
  EXPECT_EQ(e.record(1).substr(88, 31), core::fit("MAIN STREET", 31));
}

// Four refused keys give four tones, and the blank field shows that none of them was taken as
// text.
TEST(EntryedEditor, KeysThatAreNotAllowedSound900Hz) {
  EntryedRun e(kToStreet + "<F7><PgUp><Home><byte:7>");
  e.run();
  EXPECT_EQ(e.tones("900Hz/4"), 4);
  EXPECT_EQ(e.field(), 7);
  EXPECT_EQ(e.cols(9, 21, 4), "    ");
}

// Left at position 1 has nowhere to go and sounds. The F and Enter after it add no tone, so the
// count stays at 1.
TEST(EntryedEditor, CursorEndsAtTheFieldEdgesWith600Hz) {
  EntryedRun e(kToStreet + "<Left>" + "F<Enter>");
  e.run();
  EXPECT_EQ(e.tones("600Hz/4"), 1);
}

TEST(EntryedEditor, FormatCodeIsTakenInUpperCase) {
  EntryedRun e("l<Enter>");
  e.run();
  EXPECT_EQ(e.cols(3, 21, 1), "L");
  EXPECT_EQ(e.field(), 2);
  EXPECT_EQ(e.t.row(4).substr(0, 20), "LAST-NAME( 25)......");
}

// With no keys the run stops at the first wait, leaving the screen as first drawn. Offsets into
// row() count from 0 and screen columns from 1, so substr(57) begins at column 58.
TEST(EntryedScreen, LayoutAndLegend) {
  EntryedRun e("");
  e.run();
  EXPECT_EQ(e.t.row(1).substr(0, 21), "Option-1 (DATA-ENTRY)");
  EXPECT_EQ(e.t.row(1).substr(65), "Date:06-15-1990");
  EXPECT_EQ(e.t.row(2).substr(20, 31), "1234567890123456789012345678901");
  EXPECT_EQ(e.t.row(3).substr(44), "Data-Set= LIST");
  EXPECT_EQ(e.t.row(9).substr(0, 20), "Street-Address.(31).");
  EXPECT_EQ(e.t.row(15).substr(0, 20), "Comments.......(17).");
  EXPECT_EQ(e.t.row(24).substr(0, 20), "Account-No......(8).");
  EXPECT_EQ(e.t.row(9).substr(57), "DATA-ENTRY Control Keys");
  EXPECT_EQ(e.t.row(11).substr(57), "(↑)  -   PREVIOUS-Field");
  EXPECT_EQ(e.t.row(12).substr(57), "(↓)or (◄──┘)-NEXT-Field");
  EXPECT_EQ(e.t.row(24).substr(42, 4), "COL.");
  EXPECT_EQ(e.t.row(24).substr(57), "F10- Accept/ADD Entry");
}

// The file has to be written before run(), since the names are read during the run. Entry 1
// captions row 15 and entry 7 row 24.
TEST(EntryedScreen, UserFieldNamesComeFromTheFieldNamesFile) {
  EntryedRun e("");
  core::FieldNames names = core::default_field_names();
  names[1] = "Remarks.........(17)";
  names[7] = "Member-No.......(8).";
  e.t.write_file("LIST.2", core::format_field_names(names));
  e.run();
  EXPECT_EQ(e.t.row(15).substr(0, 20), "Remarks.........(17)");
  EXPECT_EQ(e.t.row(24).substr(0, 20), "Member-No.......(8).");
}

struct ColourCase {
  float display;
  int row, col;
  int fg;
};

TEST(EntryedScreen, MonochromeShowsColouredTextInWhite) {
  const ColourCase cases[] = {
      {7, 1, 1, 2},    {13, 1, 1, 7},     // title: green / white
      {7, 1, 30, 14},  {13, 1, 30, 7},    // ruler: yellow / white
      {7, 14, 58, 13}, {13, 14, 58, 7},   // legend: light magenta / white
      {7, 24, 58, 15}, {13, 24, 58, 15},  // bright white stays
  };
  // The display type must be set before the screen is drawn, so each case needs a run of its own.
  for (const ColourCase& c : cases) {
    EntryedRun e("");
    e.t.state().display_type = c.display;
    e.run();
    // The low four bits of a text attribute are the foreground colour; the mask leaves the
    // background out of the comparison.
    const platform::Attr a = e.t.screen().attr_at(c.row, c.col);
    EXPECT_EQ(a & 0x0F, c.fg) << "display " << c.display << " row " << c.row << " col " << c.col;
  }
}

// The whole attribute is compared here, black on white. Turning this foreground white like other
// coloured text would give white on white and hide the caption.
TEST(EntryedScreen, ReverseCaptionsStayReverseOnMonochrome) {
  EntryedRun e("");
  e.t.state().display_type = 13;
  e.run();
  EXPECT_EQ(e.t.screen().attr_at(16, 63), platform::make_attr(0, 7));
}

}  // namespace
}  // namespace quillary::tests

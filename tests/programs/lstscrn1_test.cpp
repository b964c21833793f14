// LSTSCRN1: the index question, screen 1's checks and the hand-over to LSTPRINT, SUBSAVE or
// SELECT; and a whole Option-4 listing from the main menu into PRFL4567, byte for byte.
#include "programs/lstscrn1/lstscrn1.h"

#include <gtest/gtest.h>

#include "programs/lblscrn_fixture.h"
#include "programs/lstprint/lstprint.h"

namespace quillary::tests {
namespace {

// The cast turns a negative n into a huge length, so callers must pass 0 or more. The entry lambda
// further down passes 35 minus the name's length, which limits its names to 35 characters.
std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string L(const std::string& s) { return s + "\r\n"; }

// run_chain follows program names through this table. It is static, so the reference handed out
// stays valid after the call.
const core::ProgramRegistry& listing_chain() {
  static const core::ProgramRegistry chain{{"MENU", &menu::run_menu},
                                           {"LSTSCRN1", &lstscrn1::run_lstscrn1},
                                           {"SELECT", &select::run_select},
                                           {"LSTPRINT", &lstprint::run_lstprint}};
  return chain;
}

// LSTSCRN1 alone, started as the menu starts it: the run ends at the next program's name.
struct Screen1Run : LabelRun {
  // The option's fields are set here, before the test body runs, so a test that needs other values
  // changes st() between construction and run_screen1.
  explicit Screen1Run(const std::string& keys, int option = 4) : LabelRun(keys) {
    as_menu_would(option);
    t.write_file("RGNCODES.TXT", "\"regions\"\r\n\"Canada\",3,14\r\n");
  }
  // The registry holds LSTSCRN1 alone, so the first other name it hands on ends the chain and is
  // the result. An empty result means that the keys ran out while the screen still waited, which
  // is how the tests below see a refused entry.
  std::string run_screen1() {
    static const core::ProgramRegistry alone{{"LSTSCRN1", &lstscrn1::run_lstscrn1}};
    try {
      return core::run_chain(t.session(), alone, "LSTSCRN1").program;
    } catch (const platform::ScriptExhausted&) {
      return "";
    }
  }
};

// The index question takes `U' without Enter, so the keys after it already belong to screen 1.
// Choosing a category is the one case here that cannot print from the old index: it goes to SELECT
// and index_reuse becomes "N".
TEST(Lstscrn1Index, UseRunsTheListingWithThePositiveCount) {
  struct Case {
    const char* keys;
    const char* next;
    const char* reuse;
  };
  // U, then screen 1 accepted as it is; with a sub-file; with a category selection.
  for (const Case& c :
       {Case{"U<Enter>", "LSTPRINT", "Y"}, Case{"U<Down><Down><Down>H<Enter>", "SUBSAVE", "Y"},
        Case{"U<Down><Down><Down><Down>1<Enter>", "SELECT", "N"}}) {
    SCOPED_TRACE(c.keys);
    Screen1Run r(c.keys);
    r.t.write_file("CLUB.7", index_with(3));
    EXPECT_EQ(r.run_screen1(), c.next);
    EXPECT_EQ(r.st().index_reuse, c.reuse);
    EXPECT_EQ(r.st().entry_count, 3);
    EXPECT_EQ(r.st().sort_field[1], 23);
    EXPECT_EQ(r.st().as_is_run, 0);
  }
}

// The dump is taken before any answer is typed and must already show screen 1, which proves that
// no question came first.
TEST(Lstscrn1Index, AnIndexWithoutItsEndRecordIsDeletedWithoutAQuestion) {
  Screen1Run r("<dump><Enter>");
  r.t.write_file("CLUB.7", index_with(3).substr(0, 12));
  EXPECT_EQ(r.run_screen1(), "SELECT");
  EXPECT_TRUE(r.dumped("RUN-PARAMETERS SCREEN-#1/OPTIONS 4-7"));
  EXPECT_EQ(r.t.read_file("CLUB.7"), "");
  EXPECT_EQ(r.st().index_reuse, "N");
}

TEST(Lstscrn1Index, ReturningWithAPrinterWidthSendsAFormFeed) {
  Screen1Run r("R");
  r.t.write_file("CLUB.7", index_with(3));
  r.st().printer_width = 80;
  EXPECT_EQ(r.run_screen1(), "MENU");
  EXPECT_EQ(r.t.printer_bytes(), "\f");
}

TEST(Lstscrn1Screen, RolodexCardsOnTheScreenSendTheCursorBackToLine1) {
  Screen1Run r("<Down>R<Enter><dump>");
  EXPECT_EQ(r.run_screen1(), "");
  EXPECT_EQ(r.t.screen().row(), 3);
  EXPECT_EQ(r.t.screen().col(), 54);
  EXPECT_EQ(r.st().list_format, "R");
}

// As numbers 9 to 10 would be a good range, but as text "10" sorts before "9" because `1' comes
// before `9'.
TEST(Lstscrn1Screen, LimitsAreComparedAsCharacters) {
  // Line 13 Y, lower limit "9", upper limit "10": refused, cursor back to line 13.
  Screen1Run r("<Down><Down><Down><Down><Down>Y<Down>9<Down>10<Down><dump>");
  EXPECT_EQ(r.run_screen1(), "");
  EXPECT_TRUE(r.dumped("ERROR. UPPER-LIMIT LESS-THAN LOWER-LIMIT."));
  EXPECT_EQ(r.t.screen().row(), 16);
}

// Four times down reaches the field where the Use test types a 1 and goes on to SELECT. A 0 there
// keeps the cursor on row 11.
TEST(Lstscrn1Screen, ZeroIsNoCombinationCode) {
  Screen1Run r("<Down><Down><Down><Down>0<Enter><dump>");
  EXPECT_EQ(r.run_screen1(), "");
  EXPECT_TRUE(r.dumped("ERROR. COMBINATION-CODE NOT BETWEEN 1 & 15."));
  EXPECT_EQ(r.t.screen().row(), 11);
}

// The next program's name is not looked at, since this test is about the fields that the device
// change rewrites.
TEST(Lstscrn1Screen, OutputSClearsTheCardSize) {
  Screen1Run r("S <Enter>");  // "S" and a blank over the "80" shown
  r.st().printer_width = 80;
  r.st().list_format = "R";
  r.st().card_size = "2";
  r.run_screen1();
  EXPECT_EQ(r.st().card_size, " ");
  EXPECT_EQ(r.st().output_device, "SCRN:");
}

// Although the index already gives entry_count 3, the run goes through SELECT, and as_is_run is 17
// where the Option-4 runs above leave it 0.
TEST(Lstscrn1Option10, MasterOrderWithoutSelectionIsAnAsIsRun) {
  Screen1Run r("Y<Enter>", 10);
  r.t.write_file("CLUB.7", index_with(3));
  r.st().order_source = "M";
  r.st().order_product = "P";
  r.st().sort_field[1] = 5;
  EXPECT_EQ(r.run_screen1(), "SELECT");
  EXPECT_EQ(r.st().as_is_run, 17);
  EXPECT_EQ(r.st().entry_count, 3);
  EXPECT_EQ(r.st().sort_field[1], 5);  // KEYORDER's keys stay
}

// Option 4 from the main menu: screen 1 with 80 columns, SELECT sorts by name, LSTPRINT
// writes the standard listing into PRFL4567.
TEST(Lstscrn1Chain, Option4FromTheMainMenuIntoThePrinterFile) {
  LabelRun r("<Enter>4<Enter>80<Enter>F<Enter> ...x");
  r.t.write_file("RGNCODES.TXT", "\"regions\"\r\n\"Canada\",3,14\r\n");
  // The script may run out once the listing is written. That is no failure here, because the
  // printer file decides the test.
  try {
    core::run_chain(r.t.session(), listing_chain(), "MENU");
  } catch (const platform::ScriptExhausted&) {
  }
  const std::string rule = std::string(80, '-');
  // The heading lines fill the 80 columns exactly: 24 + 31 + 15 + 2 + 8 for the first, and 15 + 52
  // + 13 for the data-set line.
  std::string expected =
      L(" ") + L("OPTION-4.ENTRIES BY NAME" + B(31) + "DATE/06-15-1990" + B(2) + "PAGE-  1") +
      L(rule) + L("Data-Set = CLUB" + B(52) + "TIME/10:30:00") + L(rule);
  expected += L(B(15) + "ENTRY-NAME" + B(25) + "Categor/Catego/Catego" + B(1) + "FRMT-CDE") +
              L(B(15) + "2nd-LINE" + B(27) + "Account-No." + B(15) + "DATE") +
              L(B(15) + "3rd-LINE" + B(27) + "Comments...") +
              L(B(15) + "STRT-ADRSS" + B(25) + "TITLE-CODE") +
              L(B(15) + "CITY / STATE / ZIP" + B(17) + "AREA-CODE/PHONE-NO." + B(6) + "ACREC") +
              L(B(15) + "Miscell.#-1" + B(24) + "Miscell.#-2") + L(rule);
  // One entry takes seven lines. The name is padded to column 50, so "ANN AMES" gets 27 blanks,
  // the category stands in column 51 and the format code in column 77. Empty fields still print as
  // blanks, hence the lines of 58, 67 and 80 blanks.
  auto entry = [](const std::string& name, char cat, const std::string& zip) {
    return L(B(15) + name + B(35 - static_cast<int>(name.size())) + std::string(1, cat) + B(25) +
             "L") +
           L(B(58)) + L(B(67)) + L(B(15) + "1 Main St" + B(27)) +
           L(B(15) + "Dayton, OH " + zip + B(46) + "A") + L(B(80)) + L(std::string(80, '*'));
  };
  expected += entry("ANN AMES", 'B', "43201") + entry("BOB BAKER", 'A', "45402") +
              entry("JOHN SMITH", 'A', "45402");
  // The form feed closes the page without a CR LF after it, so it is the last byte of the file.
  expected += L(" ") + "\f";
  EXPECT_EQ(r.t.read_file("PRFL4567"), expected);
}

}  // namespace
}  // namespace quillary::tests

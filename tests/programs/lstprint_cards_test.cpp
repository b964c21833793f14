// Rolodex cards and the ZIP-code count report, byte for byte: card sizes 1 and 2, one and
// two across, the card-stock prompt and the alignment picture on the printer, the width
// check, title texts; the report for 3 and 120 ZIP codes and for a missing file.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/program.h"
#include "programs/lstprint/cards.h"
#include "programs/lstprint/lstprint.h"
#include "programs/lstprint_fixture.h"
#include "support/test_session.h"

namespace quillary::tests {
namespace {

// The session must already hold its keys, files and state when this is called, because the program
// starts reading them at once. The returned Next names the program the listing chains to, which
// the tests check first.
core::Next run(TestSession& t) { return core::run_entry(t.session(), &lstprint::run_lstprint); }

// Size 1 is eight lines of exactly 50 columns each, counting the blanks at the end: the first is 2
// + 12 + 20 + 14 + 2. When a field changes its length, the blanks beside it must change too.
std::vector<std::string> smith_card1() {
  return {B(2) + "JOHN Q SMITH" + B(20) + "(555)-123-4567" + B(2),
          B(2) + "Acme Corp" + B(26) + "A" + B(4) + "B" + B(4) + "C" + B(2),
          B(2) + "12 Oak St" + B(23) + B(9) + "A-Mr." + B(2),
          B(2) + "Millstone, CA 98765" + B(15) + B(4) + "ACC00001" + B(2),
          B(40) + "90/06/15" + B(2),
          B(2) + "Note one" + B(40),
          B(2) + "Misc a" + B(42),
          B(2) + "Misc b" + B(39) + "A" + B(2)};
}

// Size 2 has ten lines of 40 columns, so two cards side by side fill 80. The blank fifth line is
// part of the card and is printed as 40 spaces.
std::vector<std::string> smith_card2() {
  return {B(2) + "JOHN Q SMITH" + B(22) + "A" + B(3),
          B(2) + "Acme Corp" + B(29),
          B(2) + "12 Oak St" + B(29),
          B(2) + "Millstone, CA 98765" + B(19),
          B(40),
          B(2) + "(555)-123-4567" + B(7) + B(9) + "A-Mr." + B(3),
          B(2) + "Note one" + B(9) + B(4) + "A" + B(2) + "B" + B(2) + "C" + B(10),
          B(2) + "Misc a" + B(32),
          B(2) + "Misc b" + B(32),
          B(2) + "ACC00001" + B(19) + "90/06/15" + B(3)};
}

// Fields this entry lacks still take up their lines as 40 blanks. Without them a neighbour on the
// right would slide left and the card would come out shorter.
std::vector<std::string> acme_card2() {
  return {B(2) + "ACME TOOLS" + B(24) + "A" + B(3),
          B(2) + "Mary Brown" + B(28),
          B(2) + "9 Elm Rd" + B(30),
          B(2) + "Toronto, Ont M5V2T6" + B(19),
          B(40),
          B(40),
          B(40),
          B(40),
          B(40),
          B(40)};
}

// A card takes one line of a single space, its own lines, then `trailing` more such lines. Size 1
// gives 1 + 8 + 9 = 18 lines and size 2 gives 1 + 10 + 2 = 13.
std::string one_up(const std::vector<std::string>& card, int trailing) {
  std::string s = L(" ");
  for (const std::string& line : card) s += L(line);
  for (int i = 0; i < trailing; ++i) s += L(" ");
  return s;
}

// Format "R" is what makes the listing print cards here; the ZIP report tests below pass "1"
// instead.
void cards_state(core::ChainState& st, int entries, const std::string& size) {
  listing_state(st, entries, "R");
  st.card_size = size;
}

TEST(ListingCards, Size1OneAcrossIntoThePrinterFile) {
  TestSession t("F<Enter>1 .x");
  write_listing_data(t, {smith_entry()});
  cards_state(t.state(), 1, "1");
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  // No form feed after cards; the end of the entries writes its line of one space.
  EXPECT_EQ(t.read_file("PRFL4567"), one_up(smith_card1(), 9) + L(" "));
  EXPECT_EQ(t.state().card_prompt_shown, 0);  // never for the printer-file
}

TEST(ListingCards, Size2TwoAcrossPairsTheCardsAndAnOddLastCardGoesAlone) {
  std::string pair = L(" ");
  // Two across is joined line by line, not card after card, so each printed line is 40 + 40
  // columns.
  for (std::size_t i = 0; i < 10; ++i) pair += L(smith_card2()[i] + acme_card2()[i]);
  pair += L(" ") + L(" ");
  {
    TestSession t("F<Enter>2 ..x");
    write_listing_data(t, {smith_entry(), acme_entry()});
    cards_state(t.state(), 2, "2");
    EXPECT_EQ(run(t), core::Next::to("MENU"));
    EXPECT_EQ(t.read_file("PRFL4567"), pair + L(" "));
  }
  {
    TestSession t("F<Enter>2 ...x");
    write_listing_data(t, {smith_entry(), acme_entry(), smith_entry()});
    cards_state(t.state(), 3, "2");
    EXPECT_EQ(run(t), core::Next::to("MENU"));
    // The third card starts a new row of the same 13 lines. Its lines stay 40 columns wide, with
    // no padding for the empty right half, and the closing line of one space comes once, after the
    // last row.
    EXPECT_EQ(t.read_file("PRFL4567"), pair + one_up(smith_card2(), 2) + L(" "));
  }
}

TEST(ListingCards, ThePrinterGetsTheCardStockPromptAndTheAlignmentPicture) {
  // G at the card-stock prompt, one across, A prints the picture, G goes on.
  TestSession t("I<Enter>G1AG .x");
  write_listing_data(t, {smith_entry()});
  cards_state(t.state(), 1, "1");
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  // The picture is 18 lines high, the same as one size 1 card with its spacing, and 50 columns
  // wide. A card printed after it therefore starts at the same place on the next card of the
  // stock.
  std::string picture;
  picture += L(std::string(19, '*') + " Format-#-1 " + std::string(19, '*'));
  picture += L("*" + B(48) + "`");
  picture += L("*" + B(16) + "Q u i l l a r y" + B(17) + "3");
  picture += L("*" + B(49));
  picture += L("*" + B(13) + "ALIGNMENT-PICTURE FOR" + B(14) + "i");
  picture += L("*" + B(48) + "n");
  picture += L("*" + B(9) + "3-in.  x  5-in. Rolodex-CARDS" + B(10) + "c");
  for (const char* c : {"h", "e", "s", "."}) picture += L("*" + B(48) + c);
  for (int i = 0; i < 6; ++i) picture += L("*" + B(48) + "*");
  picture += L(std::string(19, '*') + "  5-inches  " + std::string(19, '*'));
  EXPECT_EQ(t.printer_bytes(), picture + one_up(smith_card1(), 9) + L(" "));
  EXPECT_EQ(t.state().card_prompt_shown, 1);
}

TEST(ListingCards, CardsThatDoNotFitGoBackToScreen1) {
  struct Case {
    const char* keys;
    float width;
    const char* size;
  };
  // Size 1 two across on 80 columns; cards on the screen; a card size never chosen.
  for (const Case& c : {Case{"F<Enter>2<dump>k", 80, "1"}, Case{"<Enter><dump>k", 0, "1"},
                        Case{"F<Enter><dump>k", 80, " "}}) {
    SCOPED_TRACE(c.keys);
    TestSession t(c.keys);
    write_listing_data(t, {smith_entry()});
    cards_state(t.state(), 1, c.size);
    t.state().printer_width = c.width;
    // A value other than zero is planted so that the check for 0 below proves the program cleared
    // it.
    t.state().as_is_run = 17;
    EXPECT_EQ(run(t), core::Next::to("LSTSCRN1"));
    EXPECT_EQ(t.read_file("PRFL4567"), "");
    EXPECT_EQ(t.state().as_is_run, 0);
    // ASSERT rather than EXPECT, since the next line reads dumps()[0] and must not run on an empty
    // list.
    ASSERT_EQ(t.dumps().size(), 1u);
    EXPECT_NE(t.dumps()[0].find("You are being returned to correct the Printer-Line-Width"),
              std::string::npos);
  }
}

// Each result is 14 columns wide, with the title pushed to the right: " K-Prof.& Mrs." is 1 + 2 +
// 11. Code L takes user_titles[1] with its outer spaces trimmed, a code without text keeps its
// "5-", and a space or code 28 gives blanks only.
TEST(ListingCards, TitleTexts) {
  core::ChainState st;
  st.user_titles[1] = "  Dr. Who  ";
  EXPECT_EQ(lstprint::title_text(st, 'K'), " K-Prof.& Mrs.");
  EXPECT_EQ(lstprint::title_text(st, 'L'), "     L-Dr. Who");
  EXPECT_EQ(lstprint::title_text(st, '5'), B(12) + "5-");
  EXPECT_EQ(lstprint::title_text(st, ' '), B(14));
  EXPECT_EQ(lstprint::title_text(st, 28), B(14));
}

// ---- The ZIP-code count report ----------------------------------------------------------

std::string zip_heading(int page) {
  // The title and data-set lines come to 80 columns, like the rule, as long as the page number has
  // one digit. The date and time are literals, so they match only while the test session's clock
  // reports those values.
  const std::string rule(80, '-');
  return L("Opt.-5 / Count of Entries Selected Within Each 5-Digit ZIP-Code" + B(9) + "PAGE-  " +
           std::to_string(page)) +
         L(rule) + L("Data-Set = T" + B(36) + "DATE/06-15-1990" + B(4) + "TIME/10:30:00") + L(rule);
}

// Right-aligned in six columns, so 6 becomes five spaces and a 6. The data file and the expected
// report both use it.
std::string count_text(long n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%6ld", n);
  return buf;
}

// Record i holds ZIP code 10000 + i with count i, so record 3 is "10003", "     3" and a line end.
// Totals can then be worked out from the record numbers alone.
std::string zip_file(int records) {
  std::string bytes;
  for (int i = 1; i <= records; ++i) {
    char zip[16];
    std::snprintf(zip, sizeof zip, "1%04d", i);
    bytes += std::string(zip) + count_text(i) + "\r\n";
  }
  return bytes;
}

// Must build the ZIP code the same way as zip_file; the report adds the dash.
std::string zip_entry(int i) {
  char zip[16];
  std::snprintf(zip, sizeof zip, "1%04d", i);
  return std::string(zip) + "-";
}

// Option 5, format 1, one entry; Y to the offer; `key` for the report's closing message.
std::string option5_run(int zip_records, const std::string& keys) {
  TestSession t(keys);
  write_listing_data(t, {smith_entry()});
  if (zip_records > 0) t.write_file("T.9", zip_file(zip_records));
  listing_state(t.state(), 1, "1");
  // Set after listing_state, so the helper cannot overwrite it.
  t.state().option_number = 5;
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  const std::string file = t.read_file("PRFL4567");
  // What follows the listing's own closing form feed.
  const std::size_t listing_end = file.find("\f");
  // If no form feed is found the whole file is returned, so the comparison fails and shows what
  // was printed.
  return listing_end == std::string::npos ? file : file.substr(listing_end + 1);
}

TEST(ListingZipReport, ThreeZipCodesInOneColumnAndTheirTotal) {
  std::string expected =
      zip_heading(1) + L(B(3) + "ZIP-Code(5)   Count") + L(B(3) + "-----------   -----");
  for (int i = 1; i <= 3; ++i) expected += L(B(6) + zip_entry(i) + B(4) + count_text(i));
  // The counts 1 + 2 + 3 make the total of 6, printed without padding.
  expected += L("") + L("") + L("Total - Selected Entries in Valid US-ZIP-Codes = 6 ") + "\f";
  EXPECT_EQ(option5_run(3, "F<Enter> .xYk"), expected);
}

TEST(ListingZipReport, A120RecordFileFillsThreeColumnsThenAPageWithTheTotal) {
  std::string expected = zip_heading(1);
  expected +=
      L(B(3) + "ZIP-Code(5)   Count" + B(8) + "ZIP-Code(5)   Count" + B(8) + "ZIP-Code(5)   Count");
  expected +=
      L(B(3) + "-----------   -----" + B(8) + "-----------   -----" + B(8) + "-----------   -----");
  long total = 0;
  // Columns fill downwards, 50 to a column, so row 1 shows records 1, 51 and 101. Row 20 is the
  // last with a third entry, record 120.
  for (int i = 1; i <= 50; ++i) {
    std::string row = B(6) + zip_entry(i) + B(4) + count_text(i) + B(11) + zip_entry(i + 50) +
                      B(4) + count_text(i + 50);
    total += i + (i + 50);
    if (i + 100 <= 120) {
      row += B(11) + zip_entry(i + 100) + B(4) + count_text(i + 100);
      total += i + 100;
    }
    expected += L(row);
  }
  // The full first page pushes the total to page 2, which still prints one column heading though
  // no entries follow. The total is 120 x 121 / 2 = 7260.
  expected += "\f" + zip_heading(2) + L(B(3) + "ZIP-Code(5)   Count") +
              L(B(3) + "-----------   -----") + L("") + L("") +
              L("Total - Selected Entries in Valid US-ZIP-Codes = " + std::to_string(total) + " ") +
              "\f";
  EXPECT_EQ(option5_run(120, "F<Enter> .xYk"), expected);
}

TEST(ListingZipReport, AMissingFileIsToldAndNothingIsPrinted) {
  TestSession t("F<Enter> .xY<dump>k");
  write_listing_data(t, {smith_entry()});
  listing_state(t.state(), 1, "1");
  t.state().option_number = 5;
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  const std::string file = t.read_file("PRFL4567");
  // Without a form feed, npos + 1 wraps to 0 and the whole file is compared with the empty string,
  // so a listing that lost its form feed fails here too.
  EXPECT_EQ(file.substr(file.find("\f") + 1), "");
  ASSERT_EQ(t.dumps().size(), 1u);
  EXPECT_NE(t.dumps()[0].find("ZIPCOUNT-file, ( T.9 ), is Missing or is Empty."),
            std::string::npos);
}

}  // namespace
}  // namespace quillary::tests

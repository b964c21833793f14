// Whole listing runs into the disk printer-file PRFL4567, byte for byte: the page headings,
// the layouts of the standard format, formats 1 and 2 (80 and 132 columns) and the
// telephone list, page breaks, page-control batches, suppression, cancel and restart.
#include <gtest/gtest.h>

#include <functional>

#include "core/program.h"
#include "programs/lstprint/lstprint.h"
#include "programs/lstprint_fixture.h"
#include "support/test_session.h"

namespace quillary::tests {
namespace {

// Runs the listing printer as a whole program and compares the disk printer-file with text
// assembled here from small line builders. ListingLayout takes its entries, keys and expected
// bytes from the table in layout_cases; ListingPageBreaks computes the expected file from a page
// capacity and an entry count. Both write the data set first, then fill the chain state, then
// apply their own changes to that state, because listing_state overwrites the fields it sets. The
// key string must match the run's pauses one for one, so a change in the number of entries or
// printed rows also changes the keys.
const std::string FF = "\f";
const std::string RULE = std::string(80, '-');
// Closes each standard entry block. It must be defined above SMITH_STD and ACME_STD, since
// namespace-scope strings in one file are initialised from top to bottom.
const std::string STARS = std::string(80, '*');

// The first page's heading lines of formats 1 to 3 (and of the standard format on paper):
// a line of one space, the title with date and page, the rule, the data-set line with the
// time on page 1, the rule.
std::string title_block(int page, const std::string& title = "OPTION-4.ENTRIES BY NAME") {
  std::string s = L(" ");
  // The title is padded to column 55, so 55 + 15 (date) + 2 + 7 + a one-digit page number fill 80
  // columns. A title longer than 55 characters would hand B a negative count, which turns into a
  // huge size.
  s += L(title + B(55 - static_cast<int>(title.size())) + "DATE/06-15-1990" + B(2) + "PAGE-  " +
         std::to_string(page));
  s += L(RULE);
  // With the time the line is 12 + 55 + 13 = 80 columns wide; later pages end right after the
  // data-set name, with no padding.
  s += L(page == 1 ? "Data-Set = T" + B(55) + "TIME/10:30:00" : "Data-Set = T");
  s += L(RULE);
  return s;
}

// The six label lines of the standard format with the rule that closes them. The option 5 case
// reuses all but the first line, so the entry-name labels have to stay on top.
std::string standard_headings() {
  return L(B(15) + "ENTRY-NAME" + B(25) + "Categor/Catego/Catego" + B(1) + "FRMT-CDE") +
         L(B(15) + "2nd-LINE" + B(27) + "Account-No." + B(15) + "DATE") +
         L(B(15) + "3rd-LINE" + B(27) + "Comments...") +
         L(B(15) + "STRT-ADRSS" + B(25) + "TITLE-CODE") +
         L(B(15) + "CITY / STATE / ZIP" + B(17) + "AREA-CODE/PHONE-NO." + B(6) + "ACREC") +
         L(B(15) + "Miscell.#-1" + B(24) + "Miscell.#-2") + L(RULE);
}

// The seven lines of each fixture entry in the standard format (option 4).
const std::string SMITH_STD =
    L(B(15) + "JOHN Q SMITH" + B(23) + "A" + B(4) + "B" + B(4) + "C" + B(15) + "L") +
    L(B(15) + "Acme Corp" + B(22) + B(4) + "ACC00001" + B(13) + "90/06/15") +
    L(B(50) + "Note one" + B(9)) + L(B(15) + "12 Oak St" + B(22) + B(4) + "A") +
    L(B(15) + "Millstone, CA 98765" + B(15) + B(1) + "(555)-123-4567" + B(13) + "A") +
    L(B(15) + "Misc a" + B(25) + B(4) + "Misc b" + B(24)) + L(STARS);
// Empty fields differ in how they print. The second line stops after the name column, the missing
// note still gives 67 blanks (50 + 17), and the empty miscellaneous line gives 80. F and A stay in
// columns 77 and 78 as in the SMITH block, and the province ON is printed as Ont.
const std::string ACME_STD = L(B(15) + "ACME TOOLS" + B(51) + "F") +
                             L(B(15) + "Mary Brown" + B(33)) + L(B(67)) +
                             L(B(15) + "9 Elm Rd" + B(28)) +
                             L(B(15) + "Toronto, Ont M5V2T6" + B(43) + "A") + L(B(80)) + L(STARS);

// Keys: F (the disk printer-file), Enter (screen 2), a key to start; then one key for
// each keyboard watch of the run (taken as type-ahead) and one for the end message.
std::string run_keys(int watches, const std::string& screen2 = "<Enter>") {
  // For two watches this gives F<Enter> ..x. The standard format and formats 1 and 2 take one
  // watch per entry, while the telephone list takes one per printed row.
  return "F" + screen2 + " " + std::string(static_cast<std::size_t>(watches), '.') + "x";
}

// One run and the exact file it must leave. The name does double duty: it labels the test and, by
// its beginning, selects the list format. The setup function runs on a chain state that
// listing_state has already filled.
struct LayoutCase {
  const char* name;
  std::vector<ListingEntry> entries;
  std::function<void(core::ChainState&)> setup;
  std::string keys;
  std::string expected;
};

// Builds the table of runs. An ordinary listing ends with a line of one space and a form feed; the
// telephone lists end with the form feed alone, and a cancelled run puts its notice in between.
std::vector<LayoutCase> layout_cases() {
  const ListingEntry smith = smith_entry(), acme = acme_entry();
  std::vector<LayoutCase> v;
  v.push_back({"standard",
               {smith, acme},
               [](core::ChainState&) {},
               run_keys(2),
               title_block(1) + standard_headings() + SMITH_STD + ACME_STD + L(" ") + FF});
  {
    // Seven entries fill a page; the eighth opens page 2 (no time on it).
    std::vector<ListingEntry> eight(8, smith);
    std::string expected = title_block(1) + standard_headings();
    for (int i = 0; i < 7; ++i) expected += SMITH_STD;
    // A full page is followed directly by the form feed; the line of one space comes just once,
    // after the last entry of the run.
    expected += FF + title_block(2) + standard_headings() + SMITH_STD + L(" ") + FF;
    v.push_back({"standard_page_break", eight, [](core::ChainState&) {}, run_keys(8), expected});
  }
  // Option 5 puts the ZIP code into the 15 blank columns left of the name: 4 + 3 + 8 in the
  // heading, 2 + 9 + 4 in the entry. Only the first line of each block changes, so the rest is
  // taken from the shared text after its first line end. The N follows the key for the end
  // message.
  v.push_back({"option5_zip_column",
               {smith},
               [](core::ChainState& st) { st.option_number = 5; },
               run_keys(1) + "N",  // N: no ZIP-count report
               title_block(1, "OPTION-5.ENTRIES BY NAME WITHIN ZIP-CODES") +
                   L(B(4) + "ZIP" + B(8) + "ENTRY-NAME" + B(25) + "Categor/Catego/Catego" + B(1) +
                     "FRMT-CDE") +
                   standard_headings().substr(standard_headings().find("\r\n") + 2) +
                   L(B(2) + "98765    " + B(4) + "JOHN Q SMITH" + B(23) + "A" + B(4) + "B" + B(4) +
                     "C" + B(15) + "L") +
                   SMITH_STD.substr(SMITH_STD.find("\r\n") + 2) + L(" ") + FF});
  // Format 1 gives each entry one line of 79 columns, last name first and without a line of stars.
  // ACME has neither account, phone nor note, yet its line is padded to the same 10 + 69 = 79.
  v.push_back({"format1",
               {smith, acme},
               [](core::ChainState&) {},
               run_keys(2),
               title_block(1) +
                   L("NAME/KEY(Opts.4-7/Format-1)" + B(5) + "Account-" + B(4) + "PHONE-NO." + B(9) +
                     "Comments...") +
                   L(RULE) +
                   L("SMITH JOHN Q" + B(20) + "ACC00001" + B(4) + "(555)-123-4567" + B(4) +
                     "Note one" + B(9)) +
                   L("ACME TOOLS" + B(69)) + L(" ") + FF});
  // Format 2 on 80 columns prints a pair of lines per entry. SMITH's second line reaches column 80
  // with the date; ACME has no date and stops at 25 + 6 + 39 = 70, the end of the comments column.
  // The province stays the bare code ON here.
  v.push_back({"format2_80",
               {smith, acme},
               [](core::ChainState&) {},
               run_keys(2),
               title_block(1) +
                   L("NAME/KEY" + B(21) + "STRT-ADRSS" + B(22) + "CITY" + B(10) + "STATE") +
                   L("(Opts.4-7/Format-2)" + B(6) + "ZIP-CODE" + B(4) + "PHONE-NO." + B(7) +
                     "Comments..." + B(8) + "DATE") +
                   L(RULE) +
                   L("SMITH JOHN Q" + B(17) + "12 Oak St" + B(22) + B(1) + "Millstone" + B(7) +
                     B(1) + "CA") +
                   L(B(25) + "98765    " + B(3) + "(555)-123-4567" + B(2) + "Note one" + B(9) +
                     B(2) + "90/06/15") +
                   L("ACME TOOLS" + B(15) + B(4) + "9 Elm Rd" + B(23) + B(1) + "Toronto" + B(9) +
                     B(1) + "ON") +
                   L(B(25) + "M5V2T6" + B(39)) + L(" ") + FF});
  {
    const std::string rule132 = std::string(132, '-');
    std::string heading = L(" ");
    // The wider paper adds 52 columns to one gap in each heading line: 2 becomes 54 before the
    // page number, and 55 becomes 107 before the time.
    heading += L("OPTION-4.ENTRIES BY NAME" + B(31) + "DATE/06-15-1990" + B(54) + "PAGE-  1");
    heading += L(rule132) + L("Data-Set = T" + B(107) + "TIME/10:30:00") + L(rule132);
    heading +=
        L("NAME/KEY(Opts.4-7/Format-2)" + B(1) + "STRT-ADRSS" + B(22) + "CITY" + B(15) + "ST" +
          B(1) + "ZIP-CODE" + B(3) + "PHONE-NO." + B(4) + "Comments..." + B(7) + "DATE");
    heading += L(rule132);
    // On 132 columns an entry fits on one line, and the phone loses its parentheses: 555/123-4567.
    v.push_back({"format2_132",
                 {smith},
                 [](core::ChainState& st) { st.printer_width = 132; },
                 run_keys(1),
                 heading +
                     L("SMITH JOHN Q" + B(16) + "12 Oak St" + B(22) + B(1) + "Millstone" + B(7) +
                       B(3) + "CA" + B(1) + "98765    " + B(2) + "555/123-4567" + B(1) +
                       "Note one" + B(9) + B(1) + "90/06/15") +
                     L(" ") + FF});
  }
  // Each half of a telephone row is 39 columns, 27 for the name with its dots and 12 for the
  // phone, with 2 blanks between the halves. A missing phone or an empty right half is filled with
  // blanks.
  v.push_back({"telephone_list",
               {smith, acme},
               [](core::ChainState&) {},
               run_keys(2),
               title_block(1) + L(B(19) + "T E L E P H O N E    L I S T (Opts.4-7/Format-3)") +
                   L(RULE) +
                   L("SMITH,JOHN Q" + std::string(15, '.') + "555/123-4567" + B(2) + B(39)) +
                   L("ACME TOOLS" + std::string(17, '.') + B(12) + B(2) + B(39)) + FF});
  {
    // 120 entries: 1 to 50 left and 51 to 100 right on page 1, 101 to 120 on page 2.
    const std::string smith_col = "SMITH,JOHN Q" + std::string(15, '.') + "555/123-4567";
    const std::string heading =
        L(B(19) + "T E L E P H O N E    L I S T (Opts.4-7/Format-3)") + L(RULE);
    std::string expected = title_block(1) + heading;
    // Entries run down the left column before the right one, so row 1 holds entries 1 and 51. All
    // entries are alike here, so the text proves the number of rows and columns, not the order.
    for (int i = 0; i < 50; ++i) expected += L(smith_col + B(2) + smith_col);
    expected += FF + title_block(2) + heading;
    for (int i = 0; i < 20; ++i) expected += L(smith_col + B(2) + B(39));
    // 70 watches: 50 rows on page 1 and 20 on page 2, although 120 entries are printed.
    v.push_back({"telephone_list_two_pages", std::vector<ListingEntry>(120, smith),
                 [](core::ChainState&) {}, run_keys(70), expected + FF});
    // Exactly 100 entries: one page, no page of headings alone after it.
    std::string hundred = title_block(1) + heading;
    for (int i = 0; i < 50; ++i) hundred += L(smith_col + B(2) + smith_col);
    v.push_back({"telephone_list_of_100", std::vector<ListingEntry>(100, smith),
                 [](core::ChainState&) {}, run_keys(50), hundred + FF});
  }
  // The 2 typed on screen 2 is the restart entry. SMITH is passed over, the page number still
  // starts at 1, and one watch is enough for the single entry printed.
  v.push_back({"restart_at_the_last_entry",
               {smith, acme},
               [](core::ChainState&) {},
               "F2<Enter> .x",
               title_block(1) + standard_headings() + ACME_STD + L(" ") + FF});
  {
    // A cancel after the first entry: the notice reports entry 1 for a restart.
    const std::string notice = L(" ") + L(" ") + L("  *-*-*-*-*-*-*-*-*-*-*-*-*-*-*") +
                               L("  THIS PRINT-OPTION, #- 4 ,") +
                               L("  BEING CANCELLED. FOR RE-START") +
                               L("  PURPOSES, THE `LAST-ENTRY'-") + L("  PRINTED WAS # 1 .");
    // R answers the first watch instead of a full stop. SMITH is already in the file by then, the
    // notice follows his block, and no key is supplied for an end message.
    v.push_back({"cancel",
                 {smith, acme},
                 [](core::ChainState&) {},
                 "F<Enter> R",
                 title_block(1) + standard_headings() + SMITH_STD + notice + FF});
  }
  return v;
}

class ListingLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ListingLayout, WritesThePrinterFileByteForByte) {
  const LayoutCase& c = GetParam();
  TestSession t(c.keys);
  write_listing_data(t, c.entries);
  // The format follows from the case's name, tested as a prefix for format 2 and the telephone
  // list. A case whose name matches none of these runs in the standard format.
  std::string format = "S";
  const std::string name = c.name;
  if (name == "format1") format = "1";
  if (name.rfind("format2", 0) == 0) format = "2";
  if (name.rfind("telephone_list", 0) == 0) format = "3";
  listing_state(t.state(), static_cast<int>(c.entries.size()), format);
  // Must come after listing_state, which would otherwise put option 4 and width 80 back over the
  // case's own values.
  c.setup(t.state());
  EXPECT_EQ(core::run_entry(t.session(), &lstprint::run_lstprint), core::Next::to("MENU"));
  EXPECT_EQ(t.read_file("PRFL4567"), c.expected);
  // The F key chose the disk file, so nothing may reach the printer as well.
  EXPECT_EQ(t.printer_bytes(), "");
}

// The case names become test names, so they have to be unique and consist of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, ListingLayout, ::testing::ValuesIn(layout_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Page lengths: a page holds 7 standard blocks, 50 format-1 lines, 25 format-2 pairs on 80
// columns or 50 format-2 lines on 132; the page after a full one opens only for one more
// entry (eight standard blocks: the case "standard_page_break"), and the last page's form feed
// ends the run.
struct PageBreakCase {
  const char* name;
  const char* format;
  int width;
  // Entries expected on one page. It serves only to build the expected text; the program is never
  // told it.
  int per_page;
  int entries;
};

class ListingPageBreaks : public ::testing::TestWithParam<PageBreakCase> {};

TEST_P(ListingPageBreaks, AFullPageEndsThereAndOneMoreEntryOpensTheNext) {
  const PageBreakCase& c = GetParam();
  const std::string format = c.format;
  const bool wide = c.width == 132;
  const std::string rule = std::string(wide ? 132 : 80, '-');
  // Heading of one page for the case's format and width. The lambda is called once for each page
  // start, and only page 1 carries the time.
  auto heading = [&](int page) {
    const std::string title = "OPTION-4.ENTRIES BY NAME";
    std::string s = L(" ") + L(title + B(31) + "DATE/06-15-1990" + B(wide ? 54 : 2) + "PAGE-  " +
                               std::to_string(page));
    s += L(rule) +
         L(page == 1 ? "Data-Set = T" + B(wide ? 107 : 55) + "TIME/10:30:00" : "Data-Set = T") +
         L(rule);
    if (format == "S") return s + standard_headings();
    if (format == "1") {
      return s +
             L("NAME/KEY(Opts.4-7/Format-1)" + B(5) + "Account-" + B(4) + "PHONE-NO." + B(9) +
               "Comments...") +
             L(rule);
    }
    if (wide) {
      return s +
             L("NAME/KEY(Opts.4-7/Format-2)" + B(1) + "STRT-ADRSS" + B(22) + "CITY" + B(15) + "ST" +
               B(1) + "ZIP-CODE" + B(3) + "PHONE-NO." + B(4) + "Comments..." + B(7) + "DATE") +
             L(rule);
    }
    return s + L("NAME/KEY" + B(21) + "STRT-ADRSS" + B(22) + "CITY" + B(10) + "STATE") +
           L("(Opts.4-7/Format-2)" + B(6) + "ZIP-CODE" + B(4) + "PHONE-NO." + B(7) + "Comments..." +
             B(8) + "DATE") +
           L(rule);
  };
  // The standard block is the default; the branches below replace it for format 1 and for the two
  // widths of format 2.
  std::string entry = SMITH_STD;
  if (format == "1") {
    entry =
        L("SMITH JOHN Q" + B(20) + "ACC00001" + B(4) + "(555)-123-4567" + B(4) + "Note one" + B(9));
  } else if (format == "2" && wide) {
    entry = L("SMITH JOHN Q" + B(16) + "12 Oak St" + B(22) + B(1) + "Millstone" + B(7) + B(3) +
              "CA" + B(1) + "98765    " + B(2) + "555/123-4567" + B(1) + "Note one" + B(9) + B(1) +
              "90/06/15");
  } else if (format == "2") {
    entry =
        L("SMITH JOHN Q" + B(17) + "12 Oak St" + B(22) + B(1) + "Millstone" + B(7) + B(1) + "CA") +
        L(B(25) + "98765    " + B(3) + "(555)-123-4567" + B(2) + "Note one" + B(9) + B(2) +
          "90/06/15");
  }
  std::string expected;
  for (int i = 0; i < c.entries; ++i) {
    // Opens a page at entries 0, per_page, 2 * per_page and so on. With 50 per page, the 51st
    // entry has i = 50 and brings a form feed and the heading of page 2; with exactly 50 entries i
    // ends at 49 and no second heading appears.
    if (i % c.per_page == 0) expected += (i == 0 ? "" : FF) + heading(i / c.per_page + 1);
    expected += entry;
  }
  expected += L(" ") + FF;

  // One watch per entry, also for format 2 on 80 columns, where an entry takes two lines.
  TestSession t(run_keys(c.entries));
  write_listing_data(t,
                     std::vector<ListingEntry>(static_cast<std::size_t>(c.entries), smith_entry()));
  listing_state(t.state(), c.entries, format);
  // Replaces the width of 80 that listing_state has just set.
  t.state().printer_width = static_cast<float>(c.width);
  EXPECT_EQ(core::run_entry(t.session(), &lstprint::run_lstprint), core::Next::to("MENU"));
  EXPECT_EQ(t.read_file("PRFL4567"), expected);
}

// Each format-1 and format-2 capacity is run exactly full and with one entry more. 25 pairs on 80
// columns and 50 single lines on 132 both come to 50 entry lines a page.
INSTANTIATE_TEST_SUITE_P(Boundaries, ListingPageBreaks,
                         ::testing::Values(PageBreakCase{"standard_7", "S", 80, 7, 7},
                                           PageBreakCase{"format1_50", "1", 80, 50, 50},
                                           PageBreakCase{"format1_51", "1", 80, 50, 51},
                                           PageBreakCase{"format2_80_25", "2", 80, 25, 25},
                                           PageBreakCase{"format2_80_26", "2", 80, 25, 26},
                                           PageBreakCase{"format2_132_50", "2", 132, 50, 50},
                                           PageBreakCase{"format2_132_51", "2", 132, 50, 51}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillary::tests

// The help screens (state codes, addressee titles), the date stamp and the additions
// listing.
#include <gtest/gtest.h>

#include "core/code_tables.h"
#include "programs/entryed/additions_listing.h"
#include "programs/entryed/date_stamp.h"
#include "programs/entryed_fixture.h"

namespace quillary::tests {
namespace {

// ---- State-code tables ----------------------------------------------------------------

TEST(EntryedCodeTables, HoldEveryCode) {
  std::size_t us = 0, countries = 0, territories = 0;
  for (const auto& col : core::us_columns()) {
    us += col.size();
    // The flag adds 1 for a territory and 0 otherwise. Territories are part of the 58 entries too,
    // which leaves 50 others.
    for (const auto& e : col) territories += e.territory;
  }
  for (int s = 1; s <= 3; ++s)
    for (const auto& col : core::country_columns(s)) countries += col.size();
  EXPECT_EQ(us, 58u);
  EXPECT_EQ(territories, 8u);
  EXPECT_EQ(core::canadian_table().size(), 12u);
  EXPECT_EQ(countries, 142u);
  EXPECT_EQ(core::us_lines().size(), 20u);
  EXPECT_EQ(core::country_lines(3).size(), 20u);
}

// The US lines have columns starting at offsets 0, 28 and 55, and a territory carries a star where
// other entries have a blank. A country line whose right column is empty ends after its last text,
// without padding, as the TRINIDAD line does.
TEST(EntryedCodeTables, LinesAreLaidOutInTheirColumns) {
  const auto us = core::us_lines();
  EXPECT_EQ(us[3].substr(0, 20), "* AS   American Samo");
  EXPECT_EQ(us[0].substr(28, 15), "  KY   Kentucky");
  EXPECT_EQ(us[7].substr(55, 22), "* TT   Trust Territori");
  EXPECT_EQ(core::canadian_lines()[0],
            "         AA         Alberta                    Alt           AB");
  const auto c3 = core::country_lines(3);
  EXPECT_EQ(c3[0], "   TA -  TANZANIA               ZB -  ZIMBABWE");
  EXPECT_EQ(c3[2], "   TD -  TRINIDAD");
  EXPECT_EQ(core::country_lines(1)[0].substr(61), "ES -  EL SALVADOR");
}

struct PageCase {
  const char* name;
  std::string keys;
  std::string title;
  friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
};

class EntryedCountryScreens : public ::testing::TestWithParam<PageCase> {};

// F3 opens the menu of code tables and 3 picks the countries, starting at their first screen; the
// keys of the case then turn the pages. The title fills the first 14 columns of row 1.
TEST_P(EntryedCountryScreens, TurnCyclically) {
  EntryedRun e("F<Enter>ACME<F3>3" + GetParam().keys);
  e.run();
  EXPECT_EQ(e.t.row(1).substr(0, 14), GetParam().title);
}

// Three PgDn go from screen 1 to 2 to 3 and round to 1, while one PgUp from screen 1 goes straight
// to 3.
INSTANTIATE_TEST_SUITE_P(
    Pages, EntryedCountryScreens,
    ::testing::Values(PageCase{"First", "", " Countries-#1 "},
                      PageCase{"PgDnOnScreen3ShowsScreen1", "<PgDn><PgDn><PgDn>", " Countries-#1 "},
                      PageCase{"PgUpOnScreen1ShowsScreen3", "<PgUp>", " Countries-#3 "},
                      PageCase{"PgDnShowsScreen2", "<PgDn>", " Countries-#2 "}),
    [](const auto& info) { return std::string(info.param.name); });

// The first Enter leaves the table for the menu and the second leaves the menu for the state
// field. "ny" is still in lower case because the field has not been left yet, and the name typed
// before the help is still on the screen.
TEST(EntryedCodeTables, EnterOnTheMenuReturnsToTheStateField) {
  EntryedRun e("F<Enter>ACME<F3>1<Enter><Enter>ny");
  e.run();
  EXPECT_EQ(e.field(), 9);
  EXPECT_EQ(e.cols(4, 21, 4), "ACME");
  EXPECT_EQ(e.cols(11, 21, 2), "ny");
}

// The redrawn entry screen names the first-name field as the name check left it: the
// room the last name leaves until a first name is typed, then its length.
TEST(EntryedCodeTables, TheRedrawnScreenKeepsTheFirstNameRoom) {
  // The last name has 25 columns to share with the first name. SMITH uses 5 and leaves 20; once
  // JOHN is typed the caption shows its length, 4; the 25 letters from A to Y leave 0.
  const struct {
    std::string keys;
    std::string name_row;
  } cases[] = {
      {"L<Enter>SMITH<Enter><F3><Enter>", "First-Name(20)......"},
      {"L<Enter>SMITH<Enter>JOHN<F3><Enter>", "First-Name( 4)......"},
      {"L<Enter>ABCDEFGHIJKLMNOPQRSTUVWXY<F3><Enter>", "First-Name( 0)......"},
  };
  for (const auto& c : cases) {
    EntryedRun e(c.keys);
    e.run();
    // F3 was pressed in a name field in these cases, yet the cursor comes back in the state field.
    EXPECT_EQ(e.field(), 9) << c.keys;
    EXPECT_EQ(e.t.row(5).substr(0, 20), c.name_row) << c.keys;
  }
}

TEST(EntryedCodeTables, CountryLinesAreWholeButTheLastOne) {
  EntryedRun e("F<Enter>ACME<F3>3");
  e.run();
  // A line that fills all 80 columns stands in full; only row 24 is cut short.
  EXPECT_EQ(e.t.row(8).substr(61), "FG -  FRENCH GUIANA");
  EXPECT_EQ(e.t.row(24).substr(0, 13), "   BU -  BURM");
  EXPECT_LE(e.t.row(24).size(), 79u);
}

// 7 is not a choice on the menu. The title still on row 1 shows that the menu stays up after the
// beep.
TEST(EntryedCodeTables, TheMenuRefusesOtherKeys) {
  EntryedRun e("F<Enter>ACME<F3>7");
  e.run();
  EXPECT_EQ(e.t.row(1).substr(13), "STATES / PROVINCES / COUNTRIES - `STATE-FIELD'-CODES");
  EXPECT_EQ(e.tones("beep"), 1);
}

// ---- Addressee-title help -------------------------------------------------------------

struct TitleCase {
  const char* name;
  std::string typed;
  std::string code;
  friend void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }
};

class EntryedTitleHelp : public ::testing::TestWithParam<TitleCase> {};

// The keys put "B" in the title field before F6 opens the help, so a case can tell a code that was
// kept from one that was replaced. Field 20 is on row 22, where the code is read back.
TEST_P(EntryedTitleHelp, SetsTheCodeAndGoesToTheTitleField) {
  // The title field holds "B" before the help is called.
  EntryedRun e("F<Enter>ACME<Enter><F8><Enter><Enter><Enter><Enter><Enter><Enter>B<F6>" +
               GetParam().typed);
  e.run();
  EXPECT_EQ(e.field(), 20);
  EXPECT_EQ(e.cols(22, 21, 1), GetParam().code);
}

// Enter alone types nothing and leaves the "B". With "MX" the M replaces it and the X is dropped.
INSTANTIATE_TEST_SUITE_P(Codes, EntryedTitleHelp,
                         ::testing::Values(TitleCase{"EnterKeepsTheCode", "<Enter>", "B"},
                                           TitleCase{"OnlyTheFirstTypedCharacterCounts",
                                                     "MX<Enter>", "M"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The user title must be in the state before the run draws the help; index 2 appears under code M.
// The full stop is the last text on row 18, at offset 76 or column 77, and the cursor waits in the
// same column one row below.
TEST(EntryedTitleHelp, ShowsBuiltInAndUserTitles) {
  EntryedRun e("F<Enter>ACME<F6>");
  e.t.state().user_titles[2] = "Capt.";
  e.run();
  EXPECT_EQ(e.t.row(5).size(), 80u);
  EXPECT_NE(e.t.row(9).find("A   `Mr.'"), std::string::npos);
  EXPECT_NE(e.t.row(12).find("M   `Capt.'"), std::string::npos);
  EXPECT_NE(e.t.row(8).find("(blank)"), std::string::npos);
  EXPECT_EQ(e.t.row(8).back(), '|');
  EXPECT_EQ(e.t.row(18).substr(76), ".");
  EXPECT_EQ(e.t.screen().row(), 19);
  EXPECT_EQ(e.t.screen().col(), 77);
}

// ---- Date stamp ---------------------------------------------------------------------

struct DateCase {
  // Day numbers count from 1 on the first of January.
  int year, month, day;
  int day_number;
  const char* weekday;
};

// The dates sit around the leap day. March 1 of 1988 is 31 + 29 + 1 = 61, and the last day of the
// year is 365 in 1987 but 366 in 1988. 2000 is a leap year although it divides by 100, because it
// also divides by 400, so February 29 is day 60.
TEST(EntryedDateStamp, DayNumberAndWeekday) {
  const DateCase cases[] = {
      {1988, 3, 1, 61, "TUESDAY"}, {1987, 12, 31, 365, "THURSDAY"}, {1988, 12, 31, 366, "SATURDAY"},
      {1990, 1, 1, 1, "MONDAY"},   {1985, 6, 12, 163, "WEDNESDAY"}, {2000, 2, 29, 60, "TUESDAY"},
      {2024, 3, 1, 61, "FRIDAY"},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(entryed::day_number(c.year, c.month, c.day), c.day_number)
        << c.year << "-" << c.month;
    // STREQ compares the characters; EXPECT_EQ on two char pointers would compare their addresses.
    EXPECT_STREQ(entryed::weekday_name(entryed::weekday_index(c.year, c.month, c.day)), c.weekday)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

// Format 1 puts the year first, format 2 the month and format 3 the day, each part in two digits.
TEST(EntryedDateStamp, FormatsOrderTheDigits) {
  EXPECT_EQ(core::date_value(1, 1985, 6, 12), "850612");
  EXPECT_EQ(core::date_value(2, 1985, 6, 12), "061285");
  EXPECT_EQ(core::date_value(3, 1985, 6, 12), "120685");
}

// Setting resume_entry to 0 makes the run begin with the opening questions. Y asks for the date
// stamp and 2 picks its format. The state keeps the answer and the digits together as "Y061285",
// while the entry on row 18 shows the digits alone.
TEST(EntryedDateStamp, Format2On1985_06_12StampsEveryEntry) {
  TestSessionOptions options;
  options.today = "1985-06-12 09:00:00";
  EntryedRun e("NY2N", options);
  e.t.state().resume_entry = 0;
  e.run();
  EXPECT_EQ(e.t.state().date_stamp, "Y061285");
  EXPECT_EQ(e.cols(18, 21, 6), "061285");
}

// The script ends after the Y, so the run stops while the format screen waits for its choice.
TEST(EntryedDateStamp, TheFormatScreenShowsTheDate) {
  TestSessionOptions options;
  options.today = "1988-03-01 09:00:00";
  EntryedRun e("NY", options);
  e.t.state().resume_entry = 0;
  e.run();
  EXPECT_NE(e.t.row(3).find(" System-Date:   TUESDAY, MAR. 01, 1988"), std::string::npos);
  EXPECT_NE(e.t.row(5).find(" Day-number of this year = 61 = (Julian-Date)"), std::string::npos);
  EXPECT_EQ(e.t.row(15), "      2)  MDY-format (MAR. 01, 1988  =  03/01/88)");
}

// Each answer needs its own run, because the screen is looked at where the script ends. X is
// refused at the second question and 9 at the format choice, whereas 0 is accepted there and leads
// back to the date-stamp question.
TEST(EntryedDateStamp, WrongAnswersAreRefused) {
  EntryedRun e("NX");
  e.t.state().resume_entry = 0;
  e.run();
  EXPECT_EQ(e.t.row(16),
            "Error. Answer must be either a `Y'(Yes) or an `N'(No), Only. Please try again.");
  EntryedRun f("NY9");
  f.t.state().resume_entry = 0;
  f.run();
  // Code page 437 has one byte for a character, so offset 53 is column 54 even if line-drawing
  // characters stand before it.
  EXPECT_EQ(f.t.row_cp437(3).substr(53), "ANSWER NOT A `0,1,2 nor 3'.");
  EntryedRun g("NY0");
  g.t.state().resume_entry = 0;
  g.run();
  EXPECT_EQ(g.t.row(13),
            "Do you wish to AUTOMATICALLY `Date-Stamp' each Entry with the System-Date?");
}

// ---- Additions listing ------------------------------------------------------------------

struct CityCase {
  const char* city;
  const char* state;
  // Nine columns, padded with blanks as in the record.
  const char* zip;
  const char* line;
};

// State CN is written out as CANADA and "M5V2T6" is split after three characters. A zip that
// itself begins with CN keeps the state and adds CANADA, without the CN. UK splits before the last
// three characters, and nine digits split five and four. Other zips are left alone, blanks
// included. The last case cuts the city to its first 17 characters.
TEST(EntryedListing, CityLine) {
  const CityCase cases[] = {
      {"TORONTO", "CN", "M5V2T6   ", "TORONTO, CANADA M5V 2T6"},
      {"TORONTO", "ON", "CNM5V2T6 ", "TORONTO,ON CANADA M5V 2T6"},
      {"LONDON", "UK", "SW1A1AA  ", "LONDON,  U.K. SW1A 1AA"},
      {"SPRINGFIELD", "IL", "123456789", "SPRINGFIELD, IL 12345-6789"},
      {"SPRINGFIELD", "IL", "12345    ", "SPRINGFIELD, IL 12345    "},
      {"OTTAWA", "ON", "K1A0B1   ", "OTTAWA, ON K1A0B1   "},
      {"A VERY LONG CITYNAME", "CN", "M5V2T6   ", "A VERY LONG CITYN, CANADA M5V 2T6"},
  };
  for (const CityCase& c : cases)
    EXPECT_EQ(entryed::city_line(c.city, c.state, c.zip, false), c.line);
}

// The format is typed once, and each F10 leaves the form ready for the next name. Seven entries
// fill a page, so the form feed falls between NAME 7 and NAME 8. None follows NAME 8, because the
// script runs out at a wait.
TEST(EntryedListing, TheEighthEntryStartsPage2WithAFormFeed) {
  std::string keys = "F<Enter>";
  for (int i = 1; i <= 8; ++i) keys += "NAME " + std::to_string(i) + "<F10>";
  EntryedRun e(keys);
  e.t.state().print_additions = "Y";
  e.t.state().printer_width = 80;
  e.run();
  const std::string out = e.t.printer_bytes();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 1);
  EXPECT_NE(out.find("PAGE- 1 "), std::string::npos);
  EXPECT_NE(out.find("PAGE- 2 "), std::string::npos);
  EXPECT_LT(out.find('\f'), out.find("PAGE- 2 "));
  EXPECT_LT(out.find("NAME 7"), out.find('\f'));
  EXPECT_GT(out.find("NAME 8"), out.find('\f'));
}

TEST(EntryedListing, AnEntryIsListedAsItsSevenLineBlock) {
  EntryedRun e(
      "L<Enter>SMITH<Enter>JOHN<Enter>Q<Enter>ACME<Enter><Enter>1 MAIN ST<Enter>TORONTO<Enter>"
      "CN<Enter>M5V2T6<Enter>416<Enter>5551234<F10>");
  e.t.state().print_additions = "Y";
  e.t.state().printer_width = 80;
  e.run();
  const std::string out = e.t.printer_bytes();
  EXPECT_EQ(out.substr(0, 35), "Listing of NEW-Entries Added(Opt.1)");
  const std::size_t name = out.find("JOHN Q SMITH");
  // Going on with npos would put the start of the substr below past the end and throw.
  ASSERT_NE(name, std::string::npos);
  // The name is indented by 11 columns, so stepping back 11 reaches the start of its line.
  const std::string block = out.substr(name - 11);
  std::vector<std::string> lines;
  // Splits at each CR LF; text after the last line end is dropped, as it is not a finished line.
  for (std::size_t at = 0; at < block.size();) {
    const std::size_t end = block.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(block.substr(at, end - at));
    at = end + 2;
  }
  // lines[6] is read below, so a shorter block has to stop the test here.
  ASSERT_GE(lines.size(), 7u);
  // 11 + 12 + 53 columns come before the L, which puts it in column 77.
  EXPECT_EQ(lines[0], std::string(11, ' ') + "JOHN Q SMITH" + std::string(53, ' ') + "L");
  EXPECT_EQ(core::rtrim(lines[1].substr(11)), "ACME");
  EXPECT_EQ(core::rtrim(lines[3].substr(11)), "1 MAIN ST");
  // The indent of 11, the city line of 23 and a gap of 11 put the telephone number in column 46.
  // Its 14 characters and 18 blanks bring the A to column 78.
  EXPECT_EQ(lines[4], std::string(11, ' ') + "TORONTO, CANADA M5V 2T6" + std::string(11, ' ') +
                          "(416)-555-1234" + std::string(18, ' ') + "A");
  EXPECT_EQ(lines[6], std::string(80, '*'));
}

// With no printer the block is shown on the screen by itself, not over the entry form,
// and stays until a key is pressed.
TEST(EntryedListing, OnTheScreenTheBlockStandsAlone) {
  EntryedRun e("L<Enter>SMITH<Enter>JOHN<Enter><Enter>ACME<F10>");
  e.t.state().print_additions = "Y";
  e.t.state().printer_width = 0;
  // No key is left for the prompt on row 25, so the run ends there with the block still showing.
  e.run();
  EXPECT_EQ(e.t.row(1), std::string(11, ' ') + "JOHN SMITH" + std::string(55, ' ') + "L");
  EXPECT_EQ(e.t.row(2).substr(0, 15), std::string(11, ' ') + "ACME");
  EXPECT_EQ(e.t.row(3), "");
  EXPECT_EQ(e.t.row(5), std::string(77, ' ') + "A");
  EXPECT_EQ(e.t.row(7), std::string(80, '*'));
  // These rows held fields of the entry form, so finding them empty shows that the screen was
  // cleared first.
  for (int row = 8; row <= 24; ++row) EXPECT_EQ(e.t.row(row), "") << row;
  EXPECT_EQ(e.t.row(25), " Press ANY Key to Continue.");
  EXPECT_EQ(e.t.printer_bytes(), "");
}

// F1 ends the program properly, so run() returns the next program's name and not "<exhausted>".
// One entry was listed, and its page is then sent out of the printer.
TEST(EntryedListing, F1SendsAFormFeedWhenEntriesWereListed) {
  EntryedRun e("F<Enter>ACME<F10><F1>");
  e.t.state().print_additions = "Y";
  e.t.state().printer_width = 80;
  EXPECT_EQ(e.run(), "MENU");
  const std::string out = e.t.printer_bytes();
  // back() on an empty string is undefined, so the test must stop here if nothing was printed.
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\f');
}

}  // namespace
}  // namespace quillary::tests

// MENU run headless in one process: the fields it sets before an option, the option-number
// check, the settings screen and the settings kept across runs, the data-set choice and
// the entry finder.
#include "programs/menu/menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/data_sets.h"
#include "core/menu_settings.h"
#include "core/records.h"
#include "core/run_parameters.h"
#include "programs/menu/find_entry.h"
#include "support/test_session.h"

namespace quillary {
namespace {

using core::Next;
using tests::TestSession;

// Gives one whole record as the master file stores it, so a test can join several results into a
// CLUB.1; the n-th one joined is record n. Format "L" goes with a packed last, first and middle
// name, the middle one left empty here.
std::string entry(const std::string& last, const std::string& first, const std::string& city) {
  core::MasterRecord r;
  r.set(core::master::kFormat, "L");
  r.set(core::master::kName, core::pack_name_key({last, first, ""}));
  r.set(core::master::kCity, city);
  r.set(core::master::kState, "OH");
  r.set(core::master::kZip, "43201");
  r.set(core::master::kActive, "A");
  return r.format();
}

// A dump's text without its header line.
bool dump_has(const TestSession& t, std::size_t i, const std::string& text) {
  // An index beyond the dumps gives false instead of reading past the end. An EXPECT_FALSE on this
  // function would therefore also pass for a dump that was never taken, so the tests check the
  // number of dumps first.
  return i < t.dumps().size() && t.dumps()[i].find(text) != std::string::npos;
}

struct OptionCase {
  int option;
  const char* program;
};

TEST(Menu, SetsEveryFieldTheOptionProgramsReadBeforeEachOption) {
  // Options 11 and 12 are absent because they run inside the menu and come back to it, as later
  // tests show, so they have no next program to compare.
  const OptionCase cases[] = {{1, "ENTRYED"},   {2, "SECONDOP"},  {3, "SELECT"},
                              {4, "LSTSCRN1"},  {5, "LSTSCRN1"},  {6, "LSTSCRN1"},
                              {7, "LSTSCRN1"},  {8, "LBLSCRN1"},  {9, "LBLSCRN1"},
                              {10, "KEYORDER"}, {13, "FLDNAMES"}, {14, "EXITSAVE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    // The display type is still unset in a new session, so the menu treats this as a start: the
    // first Enter accepts the data set named in MENU.SET, and the option number follows.
    TestSession t("<Enter>" + std::to_string(c.option) + "<Enter>");
    t.write_file("CLUB.1", entry("Smith", "John", "Dayton") + entry("Ames", "Ann", "Lima"));
    t.write_file("MENU.SET",
                 "PRINTER-TYPE=5\r\nDISPLAY-TYPE=13\r\nDISKETTE-TYPE=2\r\nCAPACITY=1200\r\n"
                 "DATA-SET=CLUB\r\n");
    // Hand-back markers an earlier chain may have left behind.
    t.state().acct_index_built = 1;
    // At a start these markers must be cleared, and index_reuse must fall from "S" to "N". The
    // next test shows the opposite for a return from an option, where index_reuse "Y" is kept.
    t.state().resume_entry = 1;
    t.state().index_reuse = "S";
    Next next = menu::run_menu(t.session());
    const core::ChainState& s = t.state();
    EXPECT_EQ(next, Next::to(c.program));
    EXPECT_EQ(s.option_number, c.option);
    EXPECT_EQ(s.display_type, 13);
    EXPECT_EQ(s.printer_type, 5);
    EXPECT_EQ(s.diskette_type, "2");
    EXPECT_EQ(s.capacity, 1200);
    EXPECT_EQ(s.rule_line, std::string(79, '-'));
    EXPECT_EQ(s.prompt_filler_1, "........");
    EXPECT_EQ(s.prompt_filler_2, "..............");
    EXPECT_EQ(s.data_set_name, "CLUB");
    // The letter in front is skipped, so the test holds for whatever drive letter the menu puts
    // there.
    EXPECT_EQ(s.home_directory.substr(1, 2), ":\\");
    EXPECT_EQ(s.master_file, "CLUB.1");
    EXPECT_EQ(s.field_names_file, "CLUB.2");
    EXPECT_EQ(s.index_info_file, "CLUB.3");
    EXPECT_EQ(s.name_index_file, "CLUB.4");
    EXPECT_EQ(s.name_additions_file, "CLUB.6");
    EXPECT_EQ(s.selection_index_file, "CLUB.7");
    EXPECT_EQ(s.account_index_file, "CLUB.8");
    EXPECT_EQ(s.run_parameters_file, "CLUB.0");
    EXPECT_EQ(s.field_from[23], 2);  // standard entry-field positions for the selection
    EXPECT_EQ(s.field_length[10], 9);
    EXPECT_EQ(s.acct_index_built, 0);
    EXPECT_EQ(s.resume_entry, 0);
    EXPECT_EQ(s.index_reuse, "N");
    // This flag is the one field in the list that depends on the option: 1 for Option 2 and 0 for
    // the others tried.
    EXPECT_EQ(s.index_path_flag, c.option == 2 ? 1 : 0);
  }
}

TEST(Menu, AcceptsTheChainStateAsAnOptionLeftIt) {
  TestSession t("4<Enter>");
  t.write_file("CLUB.1", entry("Smith", "John", "Dayton"));
  core::ChainState& s = t.state();
  // A display type and a data-set name already in the state mark a return from an option. The menu
  // then asks no opening question, so the keys begin directly with the option number. No MENU.SET
  // is written either: the printer, diskette and capacity values below have to survive from the
  // state itself.
  s.display_type = 7;
  s.data_set_name = "CLUB";
  s.printer_type = 9;
  s.diskette_type = "3";
  s.capacity = 800;
  s.index_reuse = "Y";
  s.entry_count = -42;
  s.copies = 3;
  s.user_titles[2] = "Hon.";
  EXPECT_EQ(menu::run_menu(t.session()), Next::to("LSTSCRN1"));
  EXPECT_EQ(s.printer_type, 9);
  EXPECT_EQ(s.diskette_type, "3");
  EXPECT_EQ(s.capacity, 800);
  EXPECT_EQ(s.index_reuse, "Y");
  EXPECT_EQ(s.entry_count, -42);
  EXPECT_EQ(s.copies, 3);
  EXPECT_EQ(s.user_titles[2], "Hon.");
  EXPECT_EQ(s.master_file, "CLUB.1");
  EXPECT_TRUE(t.dumps().empty());
  // No data-set question on the way back from an option.
  EXPECT_NE(t.row(1).find("MAIN-MENU"), std::string::npos);
}

// Run fields of one run do not leak into the next option: each is reset before every option
// that does not own it (a single entry's master order, a listing's mark code, a broken-off
// series of single entries, a ZIP-count filter).
TEST(Menu, RunFieldsOfTheLastRunAreResetUnlessTheOptionOwnsThem) {
  struct Case {
    const char* option;
    Next next;
    // The order fields belong to Option 10 alone among these cases, while the mark code is kept
    // for Options 4 and 10.
    bool keeps_order, keeps_mark;
  } cases[] = {{"8", Next::to("LBLSCRN1"), false, false},
               {"4", Next::to("LSTSCRN1"), false, true},
               {"10", Next::to("KEYORDER"), true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    TestSession t(std::string(c.option) + "<Enter>");
    t.write_file("CLUB.1", "");
    core::ChainState& s = t.state();
    s.display_type = 7;
    s.data_set_name = "CLUB";
    s.order_source = "M";
    s.order_product = "L";
    s.mark_code = "D";
    s.entry_found = 1;
    s.wp_names_listed = 1;
    s.wp_header_flag = 1;
    s.media_prompt_shown = 1;
    s.zipcount_filter = 2;
    s.copies = 3;  // a run parameter the programs keep from run to run
    EXPECT_EQ(menu::run_menu(t.session()), c.next);
    // Cleared does not mean the same for every field: the order fields become a blank, the mark
    // code becomes "N" and the flags below become 0.
    EXPECT_EQ(s.order_source, c.keeps_order ? "M" : " ");
    EXPECT_EQ(s.order_product, c.keeps_order ? "L" : " ");
    EXPECT_EQ(s.mark_code, c.keeps_mark ? "D" : "N");
    EXPECT_EQ(s.entry_found, 0);
    EXPECT_EQ(s.wp_names_listed, 0);
    EXPECT_EQ(s.wp_header_flag, 0);
    EXPECT_EQ(s.media_prompt_shown, 0);
    EXPECT_EQ(s.zipcount_filter, 0);
    EXPECT_EQ(s.copies, 3);
  }
}

TEST(Menu, AWrongOptionNumberGetsTheErrorLineAndIsAskedAgain) {
  // Three entries are refused: 0, 15 and an empty one. The letter x is turned away as it is typed
  // and never reaches the field, so the 9 after it is read as plain 9.
  TestSession t("0<Enter><dump>15<Enter><dump><Enter><dump>x9<Enter>");
  t.write_file("CLUB.1", "");
  t.state().display_type = 7;
  t.state().data_set_name = "CLUB";
  EXPECT_EQ(menu::run_menu(t.session()), Next::to("LBLSCRN1"));
  ASSERT_EQ(t.dumps().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(dump_has(t, i, "ERROR. Option-Number must be from 1 to 14. RE-ENTER.")) << i;
  EXPECT_EQ(t.state().option_number, 9);
  int beeps = 0;
  for (const auto& snd : t.sounds()) beeps += snd == "beep";
  // A lower bound, because the menu may sound further beeps that are not this test's concern.
  EXPECT_GE(beeps, 4);  // three wrong numbers and the refused letter
}

TEST(Menu, CapacityAbove65535IsRefusedAndSettingsSurviveARestart) {
  // On the settings screen, item 4 refuses 65536 and takes 65535, and item 1 refuses 19 and takes
  // 7. Item 2 takes the single key M without Enter, so the 3 after it already chooses item 3,
  // whose value becomes 1. Esc then leaves the screen and 8 goes on to the labels. The limit
  // matches the 16-bit record numbers kept in the index files.
  TestSession first(
      "<Enter>12<Enter>4<Enter>65536<Enter><dump>65535<Enter>"
      "1<Enter>19<Enter><dump>7<Enter>2<Enter>M3<Enter>1<Enter><Esc>8<Enter>");
  first.write_file("CLUB.1", entry("Smith", "John", "Dayton"));
  EXPECT_EQ(menu::run_menu(first.session()), Next::to("LBLSCRN1"));
  ASSERT_EQ(first.dumps().size(), 2u);
  EXPECT_TRUE(dump_has(first, 0, "ERROR. Capacity may NOT be more than 65,535 Entries. RE-ENTER."));
  EXPECT_TRUE(dump_has(first, 1, "ERROR. Printer-Type must be from 1 to 18. RE-ENTER."));
  EXPECT_EQ(first.state().capacity, 65535);
  EXPECT_EQ(first.state().printer_type, 7);
  EXPECT_EQ(first.state().display_type, 13);
  EXPECT_EQ(first.state().diskette_type, "1");

  // A new start of the system in the same data directory: the settings come back.
  TestSession second("<Enter>9<Enter>");
  second.write_file("CLUB.1", first.read_file("CLUB.1"));
  second.write_file("MENU.SET", first.read_file("MENU.SET"));
  EXPECT_EQ(menu::run_menu(second.session()), Next::to("LBLSCRN1"));
  EXPECT_EQ(second.state().capacity, 65535);
  EXPECT_EQ(second.state().printer_type, 7);
  EXPECT_EQ(second.state().display_type, 13);
  EXPECT_EQ(second.state().diskette_type, "1");
  EXPECT_EQ(second.state().data_set_name, "CLUB");
}

// The settings screen: a capacity below the data set's entries is refused with the count
// (data entry would only fail at its first store); an 8-letter data-set name keeps clear
// of its note; the printer types are listed one a row by what their codes do.
TEST(Menu, SettingsRefuseTooSmallACapacityAndDescribeThePrinterTypes) {
  // The data set holds 3 entries, so capacity 2 is refused and 3, exactly the count, is accepted.
  // The second 1 to 18 question is reached through item 1, where the third dump catches the list
  // of types before 4 is typed. The empty Enter then leaves the settings screen.
  TestSession t(
      "<Enter>12<Enter><dump>4<Enter>2<Enter><dump>3<Enter>1<Enter><dump>4<Enter>"
      "<Enter>8<Enter>");
  t.write_file("CLUB1990.1", entry("Smith", "John", "Dayton") + entry("Brown", "Ann", "Erie") +
                                 entry("Jones", "Mary", "Flint"));
  EXPECT_EQ(menu::run_menu(t.session()), Next::to("LBLSCRN1"));
  ASSERT_EQ(t.dumps().size(), 3u);
  EXPECT_TRUE(dump_has(t, 0, "CLUB1990  choose another or create one"));
  // The printer's note ends where a part of its description ends, not inside a word.
  EXPECT_TRUE(dump_has(t, 0, "NO control codes: plain text only"));
  // The note on the settings screen stops before the comma, while the list in the third dump has
  // room for the full description of type 18.
  EXPECT_FALSE(dump_has(t, 0, "plain text only, no"));
  EXPECT_TRUE(dump_has(
      t, 1, "ERROR. The Data-Set holds 3 Entries: the Capacity may NOT be less. RE-ENTER."));
  EXPECT_TRUE(dump_has(t, 2, " 4  6/8 LPI: ESC 2, ESC 0 | CONDENSED: SI | DOUBLE: SO"));
  EXPECT_TRUE(dump_has(t, 2, " 9  6/8 LPI: ESC L08, ESC L06 | CONDENSED: ESC E07 | DOUBLE: none"));
  EXPECT_TRUE(dump_has(t, 2, "18  NO control codes: plain text only, no special effects"));
  EXPECT_FALSE(dump_has(t, 2, "Printer type"));
  EXPECT_EQ(t.state().capacity, 3);
  EXPECT_EQ(t.state().printer_type, 4);
}

// Back from Option 3 the menu says what was done, once; a run that did not complete the
// indexes (its outcome marker still clear) reports nothing.
TEST(Menu, TellsWhatOption3DidOnlyWhenTheIndexesWereCompleted) {
  struct Case {
    const char* outcome;
    const char* expected;
  } cases[] = {{"2", "OPTION-3 DONE: 4 Entries indexed, 1 free records left out."}, {" ", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    // The first dump shows the menu as it comes back from Option 3. Going into the settings screen
    // and out again makes the menu draw itself anew for the second dump, where the message must be
    // gone.
    TestSession t("<dump>12<Enter><Enter><dump>8<Enter>");
    t.write_file("CLUB.1", "");
    // The numbers in the message come from here and from the state, not from the empty CLUB.1: 5
    // master entries less 4 indexed ones leave 1 free record.
    t.write_file("CLUB.3", core::index_info_line(4));
    core::ChainState& s = t.state();
    s.display_type = 7;
    s.option_number = 3;
    s.data_set_name = "CLUB";
    core::set_data_set_files(s, "CLUB");
    s.master_entries = 5;
    // After Option 3 this field carries the outcome: NAMEINDX leaves "2" when the indexes are
    // complete but the master file kept its order, which is why the second line of the message is
    // expected too. A blank means that the run did not get that far.
    s.date_stamp = c.outcome;
    EXPECT_EQ(menu::run_menu(t.session()), Next::to("LBLSCRN1"));
    ASSERT_EQ(t.dumps().size(), 2u);
    if (c.expected) {
      EXPECT_TRUE(dump_has(t, 0, c.expected));
      EXPECT_TRUE(dump_has(t, 0, "The MASTER-FILE keeps its order"));
    } else {
      EXPECT_FALSE(dump_has(t, 0, "OPTION-3 DONE"));
    }
    EXPECT_FALSE(dump_has(t, 1, "OPTION-3 DONE"));  // told once
  }
}

TEST(Menu, ChoosesOrCreatesADataSetAndRefusesNamesThatAreNotOne) {
  // The first dump lists the data sets found with their entry counts, 0 for both empty files.
  // After the refused path, new1 is taken in capitals, and Y agrees to create it without an Enter,
  // so 8 is already the option number.
  TestSession t("<dump>../ETC<Enter><dump>new1<Enter>Y8<Enter>");
  t.write_file("CLUB.1", "");
  t.write_file("OTHER.1", "");
  EXPECT_EQ(menu::run_menu(t.session()), Next::to("LBLSCRN1"));
  ASSERT_EQ(t.dumps().size(), 2u);
  EXPECT_TRUE(dump_has(t, 0, "CLUB (0)"));
  EXPECT_TRUE(dump_has(t, 0, "OTHER (0)"));
  EXPECT_TRUE(dump_has(t, 1, "ERROR. A Data-Set name is 1 to 8 letters or digits, Only."));
  EXPECT_EQ(t.state().data_set_name, "NEW1");
  // Creating a data set writes its master file and the default field names at once, and MENU.SET
  // remembers it for the next start.
  EXPECT_TRUE(std::filesystem::exists(t.path("NEW1.1")));
  EXPECT_EQ(core::parse_field_names(t.read_file("NEW1.2")), core::default_field_names());
  EXPECT_NE(t.read_file("MENU.SET").find("DATA-SET=NEW1"), std::string::npos);
}

TEST(Menu, TheDataSetGivenToTheLauncherIsOpenedWithoutAsking) {
  setenv("QUILLARY_DATA_SET", "fresh", 1);
  // The keys hold neither an Enter for the data-set question nor a Y to create it: a name from the
  // environment is put in capitals, opened and created unasked.
  TestSession t("13<Enter>");
  Next next = menu::run_menu(t.session());
  // The variable belongs to the whole test process, so it is removed before the checks; otherwise
  // the tests that follow would open FRESH as well.
  unsetenv("QUILLARY_DATA_SET");
  EXPECT_EQ(next, Next::to("FLDNAMES"));
  EXPECT_EQ(t.state().data_set_name, "FRESH");
  EXPECT_TRUE(std::filesystem::exists(t.path("FRESH.1")));
}

TEST(Menu, FindEntryShowsTheNumbersOfTheMatchingEntries) {
  // Each search is followed by a dump and an Enter that returns to the name question. The last
  // Enter, on an empty name, leaves the finder, and 3 is then an option number again.
  TestSession t("11<Enter>sm<Enter><dump><Enter>zz<Enter><dump><Enter><Enter>3<Enter>");
  // The third record is blank, 253 spaces and CR LF, and so free. It is not listed but still
  // counts as a position, which makes Smallwood entry 4 and not 3.
  std::string master = entry("Smith", "John", "Dayton") + entry("Ames", "Ann", "Lima") +
                       std::string(253, ' ') + "\r\n" + entry("Smallwood", "Eve", "Akron");
  t.write_file("CLUB.1", master);
  t.state().display_type = 7;
  t.state().data_set_name = "CLUB";
  t.state().master_file = "CLUB.1";
  EXPECT_EQ(menu::run_menu(t.session()), Next::to("SELECT"));
  ASSERT_EQ(t.dumps().size(), 2u);
  const std::string& d = t.dumps()[0];
  EXPECT_NE(d.find("        1  A  Smith, John"), std::string::npos);
  EXPECT_NE(d.find("        4  A  Smallwood, Eve"), std::string::npos);
  EXPECT_EQ(d.find("Ames"), std::string::npos);
  EXPECT_NE(d.find("Entries 1 to 2 of 2 found."), std::string::npos);
  EXPECT_TRUE(dump_has(t, 1, "NO Entry's name begins with `zz'."));
}

TEST(Menu, EntryMatchingByNameForm) {
  struct Case {
    const char* format;
    std::string name;
    bool block;
    const char* prefix;
    bool matches;
  };
  // Capitals and small letters are treated alike. With format "L" the prefix must begin the last
  // name, so "Ann" fails although it is the first name. With format "F" it may begin a later word:
  // "lane" finds Harbor Lane Bakery, while "Bread" fails against Bakery because more than the
  // first letter has to agree.
  const Case cases[] = {
      {"L", core::pack_name_key({"Kettering", "Ann", "Q"}), false, "KET", true},
      {"L", core::pack_name_key({"Kettering", "Ann", "Q"}), false, "Ann", false},
      {"F", "Harbor Lane Bakery", false, "lane", true},
      {"F", "Harbor Lane Bakery", false, "Bread", false},
      {"F", "The Yardley Family", true, "yard", true},
      {" ", "Kettering", false, "K", false},  // a free record is never found
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    core::MasterRecord r;
    r.set(core::master::kFormat, c.format);
    if (c.block) {
      // A block entry keeps its name in its first block line, and the title code marks it as one.
      // The matcher has to look there, as kName stays empty.
      r.set(core::master::block_line(1), c.name);
      r.set(core::master::kTitle, std::string(1, core::kBlockTitleCode));
    } else {
      r.set(core::master::kName, c.name);
    }
    EXPECT_EQ(menu::entry_matches(r, c.prefix), c.matches);
  }
}

// The menu checks the data set when it opens it and names, on row 25, what is damaged and
// what mends it; a sound data set gets no line.
TEST(Menu, ADamagedDataSetOrSettingsFileIsToldWhenTheSystemStarts) {
  const std::string two = entry("Smith", "John", "Dayton") + entry("Ames", "Ann", "Lima");
  const std::string key = std::string(25, 'K');
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    const char* line;  // "" for none
  };
  // Every case but the sound one breaks one thing against a master of two entries: 13 stray bytes
  // after the last record, three full-length records without a CR LF, an index naming record 9, a
  // count of 5 beside a single index record, or an account index of 7 bytes where one record takes
  // 12. The sound index lists one entry of the two, which is accepted.
  const Case cases[] = {
      {"sound",
       {{"CLUB.2", core::format_field_names(core::default_field_names())},
        {"CLUB.3", core::index_info_line(1)},
        {"CLUB.4", core::NameIndexRecord{key, 2}.format() + core::name_index_sentinel()},
        {"CLUB.8", core::AccountIndexRecord{"00000001", 1}.format()}},
       ""},
      {"cut master",
       {{"CLUB.1", two + "half an entry"}},
       "CLUB.1 ENDS IN A CUT-OFF ENTRY: OPTION 3 KEEPS THE WHOLE ENTRIES."},
      {"master of NULs",
       {{"CLUB.1", std::string(3 * 255, '\0')}},
       "CLUB.1: 3 RECORDS ARE DAMAGED (NO RECORD END)."},
      {"index beyond the master",
       {{"CLUB.4", core::NameIndexRecord{key, 9}.format()}},
       "THE INDEX FILES OF CLUB DO NOT FIT ITS MASTER FILE: RUN OPTION 3."},
      {"index shorter than its count",
       {{"CLUB.3", core::index_info_line(5)},
        {"CLUB.4", core::NameIndexRecord{key, 1}.format() + core::name_index_sentinel()}},
       "THE INDEX FILES OF CLUB DO NOT FIT"},
      {"cut account index", {{"CLUB.8", "0000001"}}, "THE INDEX FILES OF CLUB DO NOT FIT"},
      {"garbage field names",
       {{"CLUB.2", "\x01\x02 not field names"}},
       "CLUB.2 (FIELD NAMES) IS DAMAGED: CHECK AND SAVE THEM WITH OPTION 13."},
      {"garbage settings",
       {{"MENU.SET", "DATA-SET=CLUB\r\n\x7f\x01PRINTER=?\r\n"}},
       "MENU.SET IS DAMAGED: DEFAULT SETTINGS STAND IN."},
  };
  for (const Case& c : cases) {
    // The damage is told but does not block the way: Option 1 still leads to ENTRYED in each case.
    TestSession t("<Enter><dump>1<Enter>");
    t.write_file("CLUB.1", two);
    t.write_file("MENU.SET", "DATA-SET=CLUB\r\n");
    // Written after the sound files above, so a case that names CLUB.1 or MENU.SET replaces them.
    for (const auto& [name, bytes] : c.files) t.write_file(name, bytes);
    EXPECT_EQ(menu::run_menu(t.session()), Next::to("ENTRYED")) << c.name;
    ASSERT_EQ(t.dumps().size(), 1u) << c.name;
    const std::string& d = t.dumps()[0];
    if (*c.line == '\0')
      EXPECT_EQ(d.find("DAMAGED"), std::string::npos) << c.name << "\n" << d;
    else
      EXPECT_NE(d.find(c.line), std::string::npos) << c.name << "\n" << d;
  }
  // A master file that is a link: it is read, and the menu says it is never written.
  TestSession t("<Enter><dump>1<Enter>");
  t.write_file("elsewhere", entry("Smith", "John", "Dayton"));
  // The new session starts with an empty folder. That matters, because create_symlink throws when
  // CLUB.1 already exists.
  std::filesystem::create_symlink(t.path("elsewhere"), t.path("CLUB.1"));
  t.write_file("MENU.SET", "DATA-SET=CLUB\r\n");
  menu::run_menu(t.session());
  ASSERT_EQ(t.dumps().size(), 1u);
  EXPECT_NE(t.dumps()[0].find("CLUB.1 IS A SYMBOLIC LINK: IT IS NOT WRITTEN."), std::string::npos)
      << t.dumps()[0];
}

TEST(MenuSettings, DataSetNamesAndDamagedSettingsFiles) {
  // An empty result means refused. TOOLONG99 has nine characters, one too many, and dots, slashes,
  // colons and blanks are refused, so a typed name cannot lead out of the data folder.
  const std::pair<const char*, const char*> names[] = {{"demo", "DEMO"},  {"CLUB1990", "CLUB1990"},
                                                       {"TOOLONG99", ""}, {"", ""},
                                                       {"../X", ""},      {"A.B", ""},
                                                       {"A B", ""},       {"C:X", ""}};
  for (const auto& [typed, expected] : names)
    EXPECT_EQ(core::normalize_data_set_name(typed), expected) << typed;

  // A bad line never spoils the good ones. Printer type 19 and diskette type x fall back to their
  // defaults, 18 and "4", whereas the capacity of 70000 ends at the highest value allowed. The
  // line without an equals sign is passed over.
  core::Settings s = core::parse_settings(
      "PRINTER-TYPE=19\r\nDISPLAY-TYPE=13\r\nCAPACITY=70000\r\nDISKETTE-TYPE=x\r\nnoise\r\n");
  EXPECT_EQ(s.printer_type, 18);  // out of range: the default stays
  EXPECT_EQ(s.display_type, 13);
  EXPECT_EQ(s.capacity, 65535);
  EXPECT_EQ(s.diskette_type, "4");
  core::Settings round;
  round.printer_type = 3;
  round.capacity = 17;
  round.data_set = "CLUB";
  // The whole structure is compared, so the fields left at their defaults must survive the writing
  // and reading too.
  EXPECT_EQ(core::parse_settings(core::format_settings(round)), round);
}

// Option 12's type-17 codes: typed in the escaped form, kept in MENU.SET and set into
// `printer_codes`[1..8] before the option, the envelope indicia (element 0) untouched; a
// typed form that is no code is refused and Esc keeps the code as it was.
TEST(Menu, SettingsScreenSetsTheTypeSeventeenCodes) {
  // Item 6 opens the codes. Code 1 is typed as \e2 and code 8 as \x1b\\F, which means ESC, one
  // backslash and F. For code 3, \q is refused and Esc keeps the \x0F from MENU.SET. Number 9 is
  // refused, the next Esc returns to the settings screen, where the third dump counts 3 codes of
  // 8, and the empty Enter returns to the menu.
  TestSession t(
      "<Enter>12<Enter>6<Enter>1<Enter>\\e2<Enter>8<Enter>\\x1b\\\\F<Enter>"
      "3<Enter>\\q<Enter><dump><Esc>9<Enter><dump><Esc><dump><Enter>8<Enter>");
  t.write_file("CLUB.1", entry("Smith", "John", "Dayton"));
  t.write_file("MENU.SET", "PRINTER-TYPE=17\r\nDATA-SET=CLUB\r\nUSER-CODE-3=\\x0F\r\n");
  t.state().printer_codes[0] = "12345Millstone";
  EXPECT_EQ(menu::run_menu(t.session()), Next::to("LBLSCRN1"));
  ASSERT_EQ(t.dumps().size(), 3u);
  EXPECT_TRUE(
      dump_has(t, 0, "ERROR. A `\\' must be followed by `e', `\\' or `x' and 2 hex digits."));
  EXPECT_TRUE(dump_has(t, 1, "ERROR. Code-Number must be from 1 to 8. RE-ENTER."));
  EXPECT_TRUE(dump_has(t, 1, "  1. 6 LINES/INCH......... \\e2"));
  EXPECT_TRUE(dump_has(t, 1, "  3. CONDENSED ON......... \\x0F"));
  EXPECT_TRUE(dump_has(t, 1, "  4. CONDENSED OFF........ (none)"));
  EXPECT_TRUE(dump_has(t, 1, "  8. EMPHASIZED OFF....... \\e\\\\F"));
  EXPECT_TRUE(dump_has(t, 2, "6. TYPE-17 PRINTER-CODES...... 3 of 8"));
  // The literals are split after \x1b because a hex escape takes every hex digit that follows:
  // written in one piece, the 2 would become part of the escape. Element 8 needs no split, since a
  // backslash ends the escape.
  const std::string expected[9] = {"12345Millstone",
                                   "\x1b"
                                   "2",
                                   "",
                                   "\x0f",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "\x1b\\F"};
  for (int k = 0; k <= 8; ++k) EXPECT_EQ(t.state().printer_codes[k], expected[k]) << k;
  const std::string kept = t.read_file("MENU.SET");
  // The line ends on both sides make sure that a whole line is matched. The file holds one fixed
  // spelling whatever was typed: ESC is written as \e even where the user entered \x1b.
  EXPECT_NE(kept.find("\r\nUSER-CODE-1=\\e2\r\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("\r\nUSER-CODE-3=\\x0F\r\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("\r\nUSER-CODE-8=\\e\\\\F\r\n"), std::string::npos) << kept;
  // user_codes counts from 0 and printer_codes from 1, so code 8 is element 7 here and element 8
  // in the state.
  EXPECT_EQ(core::parse_settings(kept).user_codes[7], "\x1b\\F");
}

// A MENU.SET of before the codes were kept there reads as it did, with no codes; the codes
// that only the saved run parameters held then are taken into MENU.SET, once. A code line
// that is no code is said to be damaged and stays empty.
TEST(Menu, OldSettingsFilesReadAndKeepTheCodesOfTheSavedRunParameters) {
  const std::string old =
      "PRINTER-TYPE=17\r\nDISPLAY-TYPE=13\r\nDISKETTE-TYPE=2\r\n"
      "CAPACITY=1200\r\nDATA-SET=CLUB\r\n";
  const core::Settings s = core::parse_settings(old);
  EXPECT_EQ(s.printer_type, 17);
  EXPECT_EQ(s.capacity, 1200);
  EXPECT_EQ(s.user_codes, core::UserPrinterCodes{});
  EXPECT_TRUE(core::settings_text_whole(old));
  // Both added lines make the text count as damaged: \z is no known escape, and 9 is beyond the
  // eight codes.
  EXPECT_FALSE(core::settings_text_whole(old + "USER-CODE-2=\\z\r\n"));
  EXPECT_FALSE(core::settings_text_whole(old + "USER-CODE-9=x\r\n"));

  // One code line in MENU.SET, even an empty one, shows that the codes are already kept there. The
  // codes from CLUB.0 are then not taken over, so a code the user has cleared does not come back
  // from old run parameters.
  for (const bool codes_in_file : {false, true}) {
    SCOPED_TRACE(codes_in_file);
    TestSession t("<Enter>8<Enter>");
    t.write_file("CLUB.1", entry("Smith", "John", "Dayton"));
    t.write_file("MENU.SET", old + (codes_in_file ? "USER-CODE-1=\r\n" : ""));
    core::ChainState saved;
    saved.set_count = 1;
    saved.printer_codes[2] =
        "\x1b"
        "0";
    saved.printer_codes[7] =
        "\x1b"
        "E";
    t.write_file("CLUB.0", core::format_run_parameters(saved));
    EXPECT_EQ(menu::run_menu(t.session()), Next::to("LBLSCRN1"));
    EXPECT_EQ(t.state().printer_type, 17);
    EXPECT_EQ(t.state().capacity, 1200);
    EXPECT_EQ(t.state().printer_codes[2], codes_in_file ? ""
                                                        : "\x1b"
                                                          "0");
    EXPECT_EQ(t.state().printer_codes[7], codes_in_file ? ""
                                                        : "\x1b"
                                                          "E");
    // In the first case the menu has written the codes into MENU.SET, so the next start finds them
    // there and has no need of CLUB.0. In the second case nothing of code 7 may appear.
    EXPECT_EQ(t.read_file("MENU.SET").find("USER-CODE-7=\\eE\r\n") != std::string::npos,
              !codes_in_file);
  }
}

}  // namespace
}  // namespace quillary

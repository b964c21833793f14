// Listing runs beyond the plain layouts: page-control batches and totals, suppressed
// fields, the run-parameters log ahead of the listing, a stale index, the disk
// printer-file kept until the first byte, a full disk, screen and printer output.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/program.h"
#include "programs/lstprint/lstprint.h"
#include "programs/lstprint_fixture.h"
#include "support/small_disk.h"
#include "support/test_session.h"

namespace quillary::tests {
namespace {

// Drives whole listing runs through keys, data files and chain state, then checks the
// printer-file, the printer's bytes, the screens captured by <dump> and the state left behind.
// Each test writes the usual data set first and then replaces or removes single files or state
// fields, since the fixture functions would overwrite earlier changes. The expected files are put
// together from the heading, entry and batch builders below. These are tied to page 1, to SMITH's
// data and to a batch field in column 241, so a test with other values has to spell out its own
// text.
const std::string FF = "\f";
const std::string RULE = std::string(80, '-');
const std::string STARS = std::string(80, '*');

// The page number is fixed at 1. That suits the batch tests too, because each new batch starts
// numbering again and shows the time again.
std::string title_block(bool time) {
  return L(" ") + L("OPTION-4.ENTRIES BY NAME" + B(31) + "DATE/06-15-1990" + B(2) + "PAGE-  1") +
         L(RULE) + L(time ? "Data-Set = T" + B(55) + "TIME/10:30:00" : "Data-Set = T") + L(RULE);
}

// Without the account label its 11 characters become blanks, which keeps DATE in columns 77 to 80.
std::string headings(bool account_label = true) {
  return L(B(15) + "ENTRY-NAME" + B(25) + "Categor/Catego/Catego" + B(1) + "FRMT-CDE") +
         L(B(15) + "2nd-LINE" + B(27) + (account_label ? "Account-No." : B(11)) + B(15) + "DATE") +
         L(B(15) + "3rd-LINE" + B(27) + "Comments...") +
         L(B(15) + "STRT-ADRSS" + B(25) + "TITLE-CODE") +
         L(B(15) + "CITY / STATE / ZIP" + B(17) + "AREA-CODE/PHONE-NO." + B(6) + "ACREC") +
         L(B(15) + "Miscell.#-1" + B(24) + "Miscell.#-2") + L(RULE);
}

// SMITH in the standard format with category code 1 `cat` (and the account as shown).
std::string smith_block(char cat, const std::string& account = "ACC00001") {
  // The account text has to be 8 characters wide, or the date behind it shifts; a suppressed
  // account is therefore passed as B(8).
  return L(B(15) + "JOHN Q SMITH" + B(23) + std::string(1, cat) + B(4) + "B" + B(4) + "C" + B(15) +
           "L") +
         L(B(15) + "Acme Corp" + B(22) + B(4) + account + B(13) + "90/06/15") +
         L(B(50) + "Note one" + B(9)) + L(B(15) + "12 Oak St" + B(22) + B(4) + "A") +
         L(B(15) + "Millstone, CA 98765" + B(15) + B(1) + "(555)-123-4567" + B(13) + "A") +
         L(B(15) + "Misc a" + B(25) + B(4) + "Misc b" + B(24)) + L(STARS);
}

const std::string SMITH_F1 =
    L("SMITH JOHN Q" + B(20) + "ACC00001" + B(4) + "(555)-123-4567" + B(4) + "Note one" + B(9));

// Entries that differ in category code 1 alone, the byte in column 241 on which the batches are
// split.
ListingEntry smith_with(char cat) {
  ListingEntry e = smith_entry();
  e.cat1 = cat;
  return e;
}

// The columns in the text are those page_control_on sets. The count is followed by one blank
// before the line end.
std::string batch_line(char value, int count) {
  return L("No. Entries this Batch, BASED UPON Cols.( 241 - 241 ), `" + std::string(1, value) +
           "'   =   " + std::to_string(count) + " ");
}
const std::string TOTAL3 = L(B(31) + "TOTAL, Entries Selected, ALL Batches  =   3 ");

// Element 0 of the three arrays holds the page-control switch and the field's first and last
// column. Equal columns make a field of one character.
void page_control_on(core::ChainState& st) {
  st.line_effects[0] = "Y";
  st.sort_from[0] = 241;
  st.sort_to[0] = 241;
}

core::Next run(TestSession& t) { return core::run_entry(t.session(), &lstprint::run_lstprint); }

// The index order A, A, B gives two batches. The change to B writes a blank line, the count of 2
// and a form feed, then opens a fresh page 1. The end of the run closes the B batch the same way
// and adds the total over all batches before the last form feed.
TEST(ListingBatches, ANewValueClosesTheBatchAndStartsPageOneAgain) {
  TestSession t("F<Enter> ...x");
  write_listing_data(t, {smith_with('A'), smith_with('A'), smith_with('B')});
  listing_state(t.state(), 3);
  page_control_on(t.state());
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  EXPECT_EQ(t.read_file("PRFL4567"), title_block(true) + headings() + smith_block('A') +
                                         smith_block('A') + L(" ") + batch_line('A', 2) + FF +
                                         title_block(true) + headings() + smith_block('B') +
                                         L(" ") + batch_line('B', 1) + L(" ") + TOTAL3 + FF);
}

// Reaches the same listing as the test above, but page control comes from the keys instead of
// page_control_on, so the state is checked as well as the file.
TEST(ListingBatches, ThePageControlScreenDefinesTheFieldWithF6ForHelp) {
  // Row 21 Y: FROM 241; F6 while TO is asked shows where the fields lie (any key goes
  // back, FROM kept with Enter), TO 241; Enter accepts screen 2.
  TestSession t("F<Down><Down><Down>Y241<Enter><F6><Enter><dump>k<Enter>241<Enter><Enter> ...x");
  write_listing_data(t, {smith_with('A'), smith_with('A'), smith_with('B')});
  listing_state(t.state(), 3);
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  ASSERT_EQ(t.dumps().size(), 1u);
  // The length shown counts both ends: 146 - 138 + 1 = 9.
  EXPECT_NE(t.dumps()[0].find("\n  10    ZIP-CODE" + B(28) + "138 - 146" + B(11) + " 9\n"),
            std::string::npos)
      << t.dumps()[0];
  EXPECT_NE(t.dumps()[0].find(" PRESS ANY KEY TO RETURN TO CALLING-SCREEN"), std::string::npos);
  EXPECT_EQ(t.state().sort_from[0], 241);
  EXPECT_EQ(t.state().sort_to[0], 241);
  EXPECT_EQ(t.read_file("PRFL4567"), title_block(true) + headings() + smith_block('A') +
                                         smith_block('A') + L(" ") + batch_line('A', 2) + FF +
                                         title_block(true) + headings() + smith_block('B') +
                                         L(" ") + batch_line('B', 1) + L(" ") + TOTAL3 + FF);
}

// With all fields suppressed no entry is printed, so the keys hold no watch between the start key
// and the x. The batches share one page: their count lines follow each other without a form feed,
// and the total comes after a blank line.
TEST(ListingBatches, AllFieldsSuppressedCountsTheBatchesOnly) {
  // Down to row 14, Y: the suppressed-fields screen, A: all; Enter accepts screen 2.
  TestSession t("F<Down>YA<Enter><Enter> x");
  write_listing_data(t, {smith_with('A'), smith_with('A'), smith_with('B')});
  listing_state(t.state(), 3);
  page_control_on(t.state());
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  EXPECT_EQ(t.read_file("PRFL4567"), title_block(true) + headings() + batch_line('A', 2) +
                                         batch_line('B', 1) + L(" ") + TOTAL3 + FF);
}

// A field from 200 to 100 ends before it begins. The run goes on as a plain listing, with neither
// a batch count nor a total.
TEST(ListingBatches, ColumnsThatFormNoFieldSwitchPageControlOff) {
  TestSession t("F<Enter> .x");
  write_listing_data(t, {smith_entry()});
  listing_state(t.state(), 1);
  t.state().line_effects[0] = "y";
  t.state().sort_from[0] = 200;
  t.state().sort_to[0] = 100;
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  EXPECT_EQ(t.read_file("PRFL4567"),
            title_block(true) + headings() + smith_block('A') + L(" ") + FF);
}

// Field 22 is entered twice and E ends the list. The account becomes 8 blanks and its label 11, so
// the columns to the right stay put, and the line of one space before the last form feed is gone.
TEST(ListingSuppression, TheAccountNumberLeavesItsColumnLabelAndTheLastBlankLine) {
  TestSession t("F<Down>Y22<Enter>22<Enter>E<Enter><Enter> .x");
  write_listing_data(t, {smith_entry()});
  listing_state(t.state(), 1);
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  EXPECT_EQ(t.read_file("PRFL4567"),
            title_block(true) + headings(false) + smith_block('A', B(8)) + FF);
  // The same number twice is on the list once.
  EXPECT_EQ(t.state().work_count, 1);
  // The list of suppressed fields is filled from index 1, not 0.
  EXPECT_EQ(t.state().suppressed_fields[1], 22);
}

// E as the first answer leaves an empty list, so the switch goes back to N and the listing prints
// every field.
TEST(ListingSuppression, EndingBeforeAnyNumberTurnsSuppressionOff) {
  TestSession t("F<Down>YE<Enter><Enter> .x");
  write_listing_data(t, {smith_entry()});
  listing_state(t.state(), 1);
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  EXPECT_EQ(t.state().suppress_wanted, "N");
  EXPECT_EQ(t.read_file("PRFL4567"),
            title_block(true) + headings() + smith_block('A') + L(" ") + FF);
}

TEST(ListingLog, TheLogOpensThePrinterFileAndTheRunFollowsIt) {
  TestSession t("F<Down><Down>Y<Enter> .x");
  write_listing_data(t, {smith_entry()});
  listing_state(t.state(), 1);
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  // The log is a page of its own: it ends in a form feed, and the listing's title block comes
  // directly behind it in the same file.
  const std::string log =
      L("`Quillary' RUN-PARAMETERS LOG" + B(13) + "DATE/06-15-1990" + B(8) + "TIME/10:30:00") +
      L(RULE) + L("Data-Set = T") + L(RULE) + L("") + L("MENU-OPTION CHOSEN:   ") + L("") +
      L("OPTION-4.ENTRIES BY NAME") + L("SORT-ORDER: ASCENDING") + L("") + L("") +
      L("SPECIFIED-PRINTER'S LINE-WIDTH =  80 ") + L("") + L("") +
      L("CATEGORY-CODES USED FOR ENTRY-SELECTION? :NO") + L("") + L("") +
      L("ZIP-CODE-RANGE USED FOR SELECTION?   :NO") + L("") + L("") +
      L("Account-No......(8). USED FOR SELECTION?   :NO") + L("") + L("") +
      L("SELECTED-ENTRIES: ") +
      L("WERE NOT MARKED-FOR-DELETION(`D') NOR MARKED-ACTIVE(`A'); NEITHER.") + L("") + L("") +
      L("RESTART-RUN?   NO") + FF;
  EXPECT_EQ(t.read_file("PRFL4567"),
            log + title_block(true) + headings() + smith_block('A') + L(" ") + FF);
  // The request is used up by the run, so the state left behind no longer asks for a log.
  EXPECT_EQ(t.state().log_wanted, "N");
}

// The first five lines of the log, shared by the two tests below.
std::string log_head() {
  return L("`Quillary' RUN-PARAMETERS LOG" + B(13) + "DATE/06-15-1990" + B(8) + "TIME/10:30:00") +
         L(RULE) + L("Data-Set = T") + L(RULE) + L("");
}

// F1 leaves screen 2 once the log has been asked for. The file then holds the log alone, with no
// listing after it. With index_reuse set, the log names T.7 in place of the menu option, the sort
// order and the selection questions.
TEST(ListingLog, AReusedIndexNamesTheIndexAndNoSelection) {
  TestSession t("F<Down><Down>Y<F1>");
  write_listing_data(t, {smith_entry()});
  listing_state(t.state(), 1);
  t.state().index_reuse = "Y";
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  EXPECT_EQ(t.read_file("PRFL4567"),
            log_head() + L("") +
                L("THE SELECTED, SORTED AND SAVED INDEX-FILE `T.7' WAS USED TO SELECT") +
                L("ENTRIES FROM THE MASTER-FILE.") + L("") + L("") +
                L("PRINTING/DISPLAYING LIST BY:-") + L("") + L("") + L("") + L("") +
                L("SPECIFIED-PRINTER'S LINE-WIDTH =  80 ") + L("") + L("RESTART-RUN?   NO") + FF);
}

// Fills sets 1, 5 and 6 of 6; sets 2 to 4 stay as the state starts and get no lines in the log. As
// above, F1 ends the run after the log.
TEST(ListingLog, EverySetInUseIsLoggedAndAChangeSetHasNoRelationship) {
  TestSession t("F<Down><Down>Y<F1>");
  write_listing_data(t, {smith_entry()});
  listing_state(t.state(), 1);
  core::ChainState& st = t.state();
  st.user_sets_wanted = "Y";
  st.mark_code = "a";
  st.set_count = 6;
  // Fills one set. The arrays are used with the set's own number as index, so set 1 is element 1.
  auto set = [&st](int i, const char* link, int from, int to, const char* rel, const char* v) {
    st.set_link[i] = link, st.set_from[i] = static_cast<float>(from);
    st.set_to[i] = static_cast<float>(to), st.set_relation[i] = rel, st.set_value[i] = v;
  };
  set(1, "A", 241, 241, "A", "X");
  set(5, "O", 138, 142, "e", "10000");
  set(6, "C", 89, 98, " ", "NEW STREET");
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  // The length counts both ends: 241 to 241 is 1, 138 to 142 is 5, 89 to 98 is 10. Numbers are
  // left-aligned, so a shorter one is followed by more blanks: 5 + 8 and 4 + 9 both make 13. The
  // small e is shown as E with its sign >=, while the change set C has a blank code and no sign.
  const std::string sets =
      L("") + L("USER-DEFINED ENTRY-SELECTION-`FIELDS' AND VALUES.") + L("") +
      L("FLD#  AND/OR  `FROM'-POSTN  `TO'-POSTN  FLD-LNG  RLTNSHP-CDE  RLTNSHP") +
      L("----  ------  ------------  ----------  -------  -----------  -------") +
      L("FIELD-VALUE / (FOR COMPARISON PURPOSES)") + L(RULE) +
      L(B(1) + " 1 " + B(5) + "A" + B(8) + " 241 " + B(8) + " 241 " + B(6) + " 1 " + B(10) + "A" +
        B(9) + "=") +
      L("X") + L("") +
      L(B(1) + " 5 " + B(5) + "O" + B(8) + " 138 " + B(8) + " 142 " + B(6) + " 5 " + B(10) + "E" +
        B(9) + ">=") +
      L("10000") + L("") +
      L(B(1) + " 6 " + B(5) + "C" + B(8) + " 89 " + B(9) + " 98 " + B(7) + " 10 " + B(9) + " ") +
      L("NEW STREET") + L("");
  EXPECT_EQ(t.read_file("PRFL4567"),
            log_head() + L("MENU-OPTION CHOSEN:   ") + L("") + L("OPTION-4.ENTRIES BY NAME") +
                L("SORT-ORDER: ASCENDING") + L("") + L("") +
                L("SPECIFIED-PRINTER'S LINE-WIDTH =  80 ") + L("") + L("") +
                L("CATEGORY-CODES USED FOR ENTRY-SELECTION? :NO") + L("") + L("") +
                L("ZIP-CODE-RANGE USED FOR SELECTION?   :NO") + L("") + L("") +
                L("Account-No......(8). USED FOR SELECTION?   :NO") + sets + L("") + L("") +
                L("SELECTED-ENTRIES: WERE ALL MARKED-ACTIVE(`A').") + L("") + L("") +
                L("RESTART-RUN?   NO") + FF);
}

// The block's five lines take the places of name, second line, note line, street and city. F/B
// starts in column 77, where other entries show their format letter, and the note still starts in
// column 51.
TEST(ListingBlocks, ABlockEntryShowsItsFiveLinesAndNoLayoutByte) {
  TestSession t("F<Enter> .x");
  write_listing_data(t, {smith_entry()});
  core::MasterRecord r;
  r.set(core::master::kFormat, "F");
  const char* lines[] = {"The Smith Family", "c/o Acme", "12 Oak St", "Lakeside 123", "Box 9"};
  // Block lines are numbered from 1, the array from 0.
  for (int i = 1; i <= 5; ++i) r.set(core::master::block_line(i), lines[i - 1]);
  r.set(core::master::kUser1, "Note");
  // This title byte marks the block layout. The fourth line ends with a blank in column 51, where
  // an ordinary entry prints its title code.
  r.set(core::master::kTitle, std::string(1, core::kBlockTitleCode));
  r.set(core::master::kActive, "A");
  // Replaces the SMITH record that write_listing_data put into T.1; the index in T.7 still names
  // record 1.
  t.write_file("T.1", r.format());
  listing_state(t.state(), 1);
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  EXPECT_EQ(t.read_file("PRFL4567"),
            title_block(true) + headings() + L(B(15) + "The Smith Family" + B(45) + "F/B") +
                L(B(15) + "c/o Acme" + B(35)) + L(B(15) + "12 Oak St" + B(26) + "Note" + B(13)) +
                L(B(15) + "Lakeside 123" + B(24)) + L(B(15) + "Box 9" + B(57) + "A") + L(B(80)) +
                L(STARS) + L(" ") + FF);
}

// Six entries are announced, but the index names four records and two of those give no entry, so
// two lines are printed and two watches are needed.
TEST(ListingIndex, AStaleIndexStopsAtItsEndRecordAndPassesOverWhatNamesNoEntry) {
  TestSession t("F<Enter> ..x");
  write_listing_data(t, {smith_entry(), acme_entry()});
  // Record 3 is a free slot; record 99 is past the master file; after "**" comes garbage.
  core::MasterRecord free_slot;
  // The blank record is appended behind SMITH and ACME and so becomes record 3.
  t.write_file("T.1", t.read_file("T.1") + free_slot.format());
  std::string index;
  for (int n : {1, 99, 3, 2})
    index += core::record_number_bytes(static_cast<std::uint16_t>(n)) + "\r\n";
  // The record number after the end mark names SMITH, a valid entry, so reading past the mark
  // would show in the listing.
  index += "**\r\n" + core::record_number_bytes(1) + "\r\n";
  t.write_file("T.7", index);
  listing_state(t.state(), 6, "1");
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  const std::string file = t.read_file("PRFL4567");
  EXPECT_EQ(file, title_block(true) +
                      L("NAME/KEY(Opts.4-7/Format-1)" + B(5) + "Account-" + B(4) + "PHONE-NO." +
                        B(9) + "Comments...") +
                      L(RULE) + SMITH_F1 + L("ACME TOOLS" + B(69)) + L(" ") + FF);
  // A second SMITH below ACME TOOLS would mean the run went on behind the end mark.
  EXPECT_EQ(file.find("SMITH", file.find("ACME TOOLS")), std::string::npos);
}

// Both runs choose the disk file with F and leave before any output, so choosing the device must
// not empty the file already there.
TEST(ListingPrinterFile, AnEarlierFileStaysWholeUntilTheNewOutputBegins) {
  struct Case {
    const char* keys;
    core::Next next;
  };
  // Back to screen 1 from screen 2; R at the start confirmation.
  for (const Case& c :
       {Case{"F<Up>Y", core::Next::to("LSTSCRN1")}, Case{"F<Enter>R", core::Next::to("MENU")}}) {
    // Names the key string in a failure, since both cases share the checks below.
    SCOPED_TRACE(c.keys);
    TestSession t(c.keys);
    write_listing_data(t, {smith_entry()});
    t.write_file("PRFL4567", "EARLIER LISTING\r\n");
    listing_state(t.state(), 1);
    EXPECT_EQ(run(t), c.next);
    EXPECT_EQ(t.read_file("PRFL4567"), "EARLIER LISTING\r\n");
  }
}

// The headings alone pass the limit: the first two lines take 3 + 82 = 85 bytes, and the rule
// after them would bring the file to 167.
TEST(ListingPrinterFile, AFullDiskSaysTheFileIsIncompleteAndReturnsToTheMenu) {
  TestSession t("F<Enter> .x<dump>k");
  write_listing_data(t, {smith_entry()});
  listing_state(t.state(), 1);
  {
    // The printer-file may grow to 100 bytes: the listing does not fit.
    tests::FileSizeLimit full(100);
    // Without a working limit the run would finish normally and the test would show nothing about
    // a full disk.
    ASSERT_TRUE(full.active());
    EXPECT_EQ(run(t), core::Next::to("MENU"));
  }
  ASSERT_FALSE(t.dumps().empty());
  EXPECT_NE(t.dumps().back().find("IS INCOMPLETE"), std::string::npos) << t.dumps().back();
  // The message about the incomplete file takes the place of the normal end message.
  EXPECT_EQ(t.dumps().back().find("END OF MASTER-DATA-FILE."), std::string::npos);
}

TEST(ListingDevices, ThePrinterGetsTheSameBytesAndTheScreenShowsTheLines) {
  {
    TestSession t("I<Enter> .x");
    write_listing_data(t, {smith_entry()});
    listing_state(t.state(), 1, "1");
    EXPECT_EQ(run(t), core::Next::to("MENU"));
    const std::string tail = SMITH_F1 + L(" ") + FF;
    const std::string bytes = t.printer_bytes();
    // Keeps the subtraction below from wrapping round when the printer got less than the expected
    // tail.
    ASSERT_GT(bytes.size(), tail.size());
    // Only the end is compared, so bytes sent to the printer ahead of the entry line do not matter
    // here.
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    EXPECT_EQ(t.read_file("PRFL4567"), "");
  }
  {
    // No device letter is typed, and the printer width is set to 0 below: this run lists on the
    // screen. The dump is taken while the end message is showing.
    TestSession t("<Enter> .<dump>x");
    write_listing_data(t, {smith_entry()});
    listing_state(t.state(), 1, "1");
    t.state().printer_width = 0;
    EXPECT_EQ(run(t), core::Next::to("MENU"));
    ASSERT_EQ(t.dumps().size(), 1u);
    EXPECT_NE(t.dumps()[0].find("\nSMITH JOHN Q                    ACC00001    (555)-123-4567"),
              std::string::npos)
        << t.dumps()[0];
    EXPECT_NE(t.dumps()[0].find("END OF MASTER-DATA-FILE."), std::string::npos);
    EXPECT_EQ(t.printer_bytes(), "");
  }
}

TEST(ListingDevices, APrinterThatStaysOffEndsTheRunAtTheMainMenu) {
  // The first failure shows the 5-second message and tries again; the second gives up,
  // without the ZIP-count offer of Option 5.
  TestSession t("I<dump>", {.printer = "off"});
  write_listing_data(t, {smith_entry()});
  listing_state(t.state(), 1);
  // Option 5 would offer the ZIP-count report after a normal run; the keys hold no answer to it.
  t.state().option_number = 5;
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  // The message is centred with full stops over the whole row: 29 + 22 + 29 = 80.
  EXPECT_EQ(t.row(13), std::string(29, '.') + "RETURNING TO MAIN-MENU" + std::string(29, '.'));
  EXPECT_EQ(t.session().printer_retry, 1);
  EXPECT_EQ(t.read_file("PRFL4567"), "");
}

// Two entries allow a restart at 1 or 2. The 3 is refused, screen 2 stays open for another answer,
// and F1 then leaves for the menu.
TEST(ListingScreen2, ARestartEntryPastTheCountIsRefusedOnRow25) {
  TestSession t("F3<Enter><dump><F1>");
  write_listing_data(t, {smith_entry(), acme_entry()});
  listing_state(t.state(), 2);
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  ASSERT_EQ(t.dumps().size(), 1u);
  EXPECT_NE(t.dumps()[0].find("ENTRY-NO. FOR RESTART NOT BETWEEN `1' AND `2'. RE-ENTER."),
            std::string::npos);
}

// The keys begin with the dump, so the message has to be up before the question for the output
// device. One key then ends the run.
TEST(ListingStartup, AMissingRegionTableIsReportedBeforeAnything) {
  TestSession t("<dump>x");
  write_listing_data(t, {smith_entry()});
  // Has to follow write_listing_data, which puts the region table in place.
  std::filesystem::remove(t.path("RGNCODES.TXT"));
  listing_state(t.state(), 1);
  EXPECT_EQ(run(t), core::Next::to("MENU"));
  ASSERT_EQ(t.dumps().size(), 1u);
  EXPECT_NE(t.dumps()[0].find("RGNCODES.TXT"), std::string::npos);
}

}  // namespace
}  // namespace quillary::tests

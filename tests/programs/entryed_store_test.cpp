// Accepting an entry with F10: the checks, the duplicate search, storing in the master
// file and the name-additions file, reuse of free records, and the paths of the run.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "programs/entryed/duplicate_search.h"
#include "programs/entryed_fixture.h"
#include "programs/nameindx/nameindx.h"
#include "programs/numindex/numindex.h"
#include "programs/select/select.h"
#include "support/small_disk.h"

namespace quillary::tests {
namespace {

// Plays key scripts that accept entries and checks the bytes that reach the disk, the message in
// row 25 and the state handed to the next program. Helpers put a master file or a name index in
// place and set the matching chain state, which has to happen before run(), since the run reads
// both. Accepted entries add or overwrite 255-byte records in LIST.1 and append 29-byte name keys
// to LIST.6. The duplicate search is also tested alone on records in memory, with its reads
// counted. The last tests feed random keys and bytes and check that whole records alone are left.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(EntryedAccept, F10OnAnEmptyScreenGivesTheEntryUp) {
  EntryedRun e("<F10>");
  e.run();
  EXPECT_EQ(e.t.row(25), " This Entry NOT Added.");
  EXPECT_EQ(e.master(), "");
  EXPECT_EQ(e.field(), 1);
}

TEST(EntryedAccept, ALastNameAloneBecomesAFullNameAndIsStoredOnTheNextF10) {
  EntryedRun e("L<Enter>SMITH<Enter><Enter><Enter><F10>");
  // The first F10 only turns the last name into a full name and shows the notice, so nothing is on
  // the disk yet.
  e.run();
  EXPECT_EQ(e.t.row(25), " NOTICE THE CHANGE IN THE FORMAT-CODE AND THE LAST-NAME.");
  EXPECT_EQ(e.cols(3, 21, 1), "F");
  EXPECT_EQ(e.field(), 1);
  EXPECT_EQ(e.master(), "");

  // The first script is used up, so a new run repeats it with a second F10 to confirm the changed
  // entry.
  EntryedRun again("L<Enter>SMITH<Enter><Enter><Enter><F10><F10>");
  again.run();
  ASSERT_EQ(again.master().size(), 255u);
  EXPECT_EQ(again.record(1).substr(0, 26), "F" + core::fit("SMITH", 25));
}

// An entry that holds nothing the user typed is given up, not stored: the block-format
// marker in the title code and the automatic date stamp do not count as typed.
TEST(EntryedAccept, NothingTypedIsGivenUpInEveryFormat) {
  const struct {
    const char* name;
    std::string keys;
    bool date_stamped;
    bool stored;
  } cases[] = {
      {"EmptyScreenWithDateStamp", "<F10>", true, false},
      {"EmptyBlockFormat", "B<Enter><F10>", false, false},
      {"EmptyBlockFormatWithDateStamp", "B<Enter><F10>", true, false},
      {"BlockFormatWithALine", "B<Enter>LINE ONE<F10>", false, true},
      {"BlockFormatWithACommentOnly", "B<Enter><Enter><Enter><Enter><Enter><Enter>NOTE<F10>", false,
       true},
      {"BlockFormatWithTheDateChanged", "B<Enter><F8><F8>771231<F10>", true, true},
  };
  for (const auto& c : cases) {
    EntryedRun e(c.keys);
    // The stamp is the answer Y followed by the six date characters. In the last case 771231 is
    // typed over it, and a date that differs from the stamp counts as typed.
    if (c.date_stamped) e.t.state().date_stamp = "Y900615";
    e.run();
    EXPECT_EQ(e.master().size(), c.stored ? 255u : 0u) << c.name;
    EXPECT_EQ(e.t.row(25),
              c.stored ? " Previous Entry ADDED To Master-Data-File." : " This Entry NOT Added.")
        << c.name;
  }
}

struct RefusalCase {
  const char* name;
  std::string keys;
  std::string message;
  int field;
  friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class EntryedRefusals : public ::testing::TestWithParam<RefusalCase> {};

// The keys end right after the refused F10, so row 25 still holds the message and the cursor must
// stand in the field to correct.
TEST_P(EntryedRefusals, LeaveTheEntryOnScreenAndWriteNothing) {
  EntryedRun e(GetParam().keys);
  e.run();
  EXPECT_EQ(e.t.row(25), GetParam().message);
  EXPECT_EQ(e.field(), GetParam().field);
  EXPECT_EQ(e.master(), "");
}

// In BlankFullName the three Enters lead from field 2 to the street, and the X there keeps the
// entry from being given up as empty, so the name check is reached. In NoFormatCode, Up returns to
// field 1 and X replaces the accepted F.
INSTANTIATE_TEST_SUITE_P(
    Checks, EntryedRefusals,
    ::testing::Values(RefusalCase{"BlankFullName", "F<Enter><Enter><Enter><Enter>X<F10>",
                                  "LAST-NAME OR FULL-NAME ALL BLANKS. RE-ENTER.", 2},
                      RefusalCase{"NoFormatCode", "F<Enter>ACME<Up>X<F10>",
                                  "Format-code NOT an `L',`F' nor `B'. Re-enter.", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryedStore, ThreeEntriesInTheThreeFormatsByteForByte) {
  // Entries two and three begin with Up because a new entry starts in field 2 with the previous
  // format proposed; the format code can be changed only in field 1.
  const std::string keys =
      // Last-name format: name, 2nd line, street, city, state typed in lower case, ZIP,
      // phone, comments, date, categories, title, account number.
      "L<Enter>SMITH<Enter>JOHN<Enter>Q<Enter>ACME INC<Enter><Enter>12 OAK ST<Enter>"
      "SPRINGFIELD<Enter>il<Enter>627011234<Enter>217<Enter>5551234<Enter>NOTE<Enter>"
      "<Enter><Enter>900615<Enter>A<Enter><Enter>C<Enter>B<Enter>ACCT0001<F10>"
      // Full-name format (after the proposed last-name format, back to field 1).
      "<Up>F<Enter>THE ACME COMPANY<Enter><Enter><Enter>1 MAIN ST<F10>"
      // Block format with three lines and an account number.
      "<Up>B<Enter>FIRST LINE<Enter>SECOND<Enter>THIRD<Enter><Enter><Enter><F8>X<F10>";
  EntryedRun e(keys);
  e.run();
  ASSERT_EQ(e.master().size(), 3u * 255u);
  const std::string crlf = "\r\n";

  // The name takes 25 bytes without separators: the last letter of each name is replaced by
  // another byte, 9 where the H stood and 168 where the N stood. So 4 + 1 + 3 + 1 + 1 characters
  // and 15 blanks fill it.
  std::string smith = "L";
  smith += std::string("SMIT") + char(9) + "JOH" + char(static_cast<unsigned char>(168)) + "Q" +
           blanks(15);
  smith += core::fit("ACME INC", 31) + blanks(31) + core::fit("12 OAK ST", 31) +
           core::fit("SPRINGFIELD", 16);
  // The state was typed as il and must be stored in capitals.
  smith +=
      "IL"
      "627011234"
      "217"
      "5551234" +
      core::fit("NOTE", 17) + blanks(31) + blanks(30);
  // The date starts at offset 234. Three category bytes and the title byte follow, then the A at
  // offset 244 that marks the record as in use, 8 bytes of account number and the line end, 255 in
  // all.
  smith +=
      "900615"
      "A"
      " "
      "C"
      "B"
      "A"
      "ACCT0001" +
      crlf;
  EXPECT_EQ(e.record(1), smith);

  // The blanks cover city to categories, 124 bytes from offset 119, so the blank title falls on
  // offset 243 and the A on 244.
  std::string acme = "F" + core::fit("THE ACME COMPANY", 25) + blanks(31) + blanks(31) +
                     core::fit("1 MAIN ST", 31) +
                     blanks(16 + 2 + 9 + 3 + 7 + 17 + 31 + 30 + 6 + 3) +
                     " "
                     "A" +
                     blanks(8) + crlf;
  EXPECT_EQ(e.record(2), acme);

  // Five lines of 31 take the same 155 bytes as name to phone in the other formats (25 + 3 * 31 +
  // 16 + 2 + 9 + 3 + 7). The format byte is F here too, so byte 28 in the title position is what
  // marks a block entry.
  std::string block = "F" + core::fit("FIRST LINE", 31) + core::fit("SECOND", 31) +
                      core::fit("THIRD", 31) + blanks(31) + blanks(31) +
                      blanks(17 + 31 + 30 + 6 + 3) + char(28) + "A" + core::fit("X", 8) + crlf;
  EXPECT_EQ(e.record(3), block);

  // One name-additions record per entry, in the plain key form, with its record number.
  const std::string adds = e.t.read_file("LIST.6");
  ASSERT_EQ(adds.size(), 3u * 29u);
  // The key holds SMITHJOHNQ in plain letters, without the replaced bytes of the master record, so
  // it can be compared with a typed name.
  EXPECT_EQ(adds.substr(0, 29), index_record("SMITHJOHNQ", 1));
  EXPECT_EQ(adds.substr(29, 29), index_record("THE ACME COMPANY", 2));
  EXPECT_EQ(adds.substr(58, 29), index_record("FIRST LINE", 3));
  EXPECT_EQ(e.t.state().entry_count, 3);
}

// A master file of `count` full-name entries, every record in use but `free_record` (0: none),
// written as LIST.1 of a data set of that capacity; named "OLD n" when `named`.
std::string write_full_master(EntryedRun& e, int count, int free_record, bool named = false) {
  std::string master;
  // Record numbers count from 1, so free_record 7 is the seventh record, at offset 6 * 255.
  for (int i = 1; i <= count; ++i) {
    core::MasterRecord r;
    r.set(core::master::kFormat, "F");
    if (named) r.set(core::master::kName, "OLD " + std::to_string(i));
    // A blank in the active byte is what makes a record free for reuse.
    r.set(core::master::kActive, i == free_record ? " " : "A");
    master += r.format();
  }
  e.t.write_file("LIST.1", master);
  // Capacity equal to the number of records makes the file full; a test that wants the entry
  // appended must raise it afterwards.
  e.t.state().capacity = static_cast<float>(count);
  return master;
}

TEST(EntryedStore, AFullFileReusesTheFirstFreeRecord) {
  EntryedRun e("F<Enter>NEW ENTRY<F10>");
  write_full_master(e, 10, 7, /*named=*/true);
  e.run();
  const std::string after = e.master();
  // The size stays at ten records, so the entry was written over record 7 and not appended; its
  // neighbour, record 6, must keep its old name.
  ASSERT_EQ(after.size(), 10u * 255u);
  EXPECT_EQ(e.record(7).substr(0, 26), "F" + core::fit("NEW ENTRY", 25));
  EXPECT_EQ(e.record(7)[244], 'A');
  EXPECT_EQ(e.record(6).substr(1, 5), "OLD 6");
  EXPECT_EQ(e.t.state().entry_count, 10);
}

TEST(EntryedStore, AFullFileWithoutAFreeRecordRefusesTheEntry) {
  // The x is the key pressed after the refusal, before the run returns to the menu.
  EntryedRun e("F<Enter>NEW ENTRY<F10>x");
  const std::string master = write_full_master(e, 3, 0);
  EXPECT_EQ(e.run(), "MENU");
  EXPECT_EQ(e.master(), master);
}

// A disk that fills up while an entry is stored: the master record and its name key are
// stored together or not at all, the user is told and keeps the typed entry, and leaving
// with F1 afterwards is an ordinary return to the menu.
struct FullDiskCase {
  const char* name;
  int master_records;
  int free_record;  // a free record the entry goes into (a full file), or 0
  int additions;    // name keys already in LIST.6
  // The limit is the largest size in bytes that a file may reach during the run.
  std::size_t limit;
  const char* full_file;
};

class EntryedFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(EntryedFullDisk, StoresNothingAndSaysSo) {
  const FullDiskCase& c = GetParam();
  EntryedRun e("F<Enter>NEW ENTRY<F10><dump><F1>");
  // The old names let the comparison show a reused record that was not put back as it was.
  const std::string master = write_full_master(e, c.master_records, c.free_record, true);
  // write_full_master made the file full; without a free record the entry has to be appended, so
  // there must be capacity left or the run would refuse for a different reason.
  if (c.free_record == 0) e.t.state().capacity = 100;
  std::string adds;
  for (int i = 1; i <= c.additions; ++i) adds += index_record("OLD " + std::to_string(i), i);
  e.t.write_file("LIST.6", adds);
  // Declared outside the block so that the result outlives the limit, which holds for the run
  // alone and not for the checks that follow.
  std::string next;
  {
    FileSizeLimit limit(c.limit);
    // Without a working limit the entry would simply be stored and the test would say nothing
    // about a full disk.
    ASSERT_TRUE(limit.active());
    next = e.run();
  }
  EXPECT_EQ(next, "MENU");
  // Compared inside EXPECT_TRUE so that a failure prints the size and not whole files of records.
  EXPECT_TRUE(e.master() == master) << e.master().size();
  EXPECT_TRUE(e.t.read_file("LIST.6") == adds) << e.t.read_file("LIST.6").size();
  // The dump is taken between F10 and F1, while the error and the typed name are still on the
  // screen; after F1 they could no longer be checked.
  ASSERT_EQ(e.t.dumps().size(), 1u);
  const std::string& d = e.t.dumps()[0];
  EXPECT_NE(d.find(std::string("Error. Entry NOT Added: Disk full (") + c.full_file + ")"),
            std::string::npos)
      << d;
  EXPECT_EQ(d.find("Previous Entry ADDED"), std::string::npos);
  EXPECT_NE(d.find("NEW ENTRY"), std::string::npos) << d;
}

// With 40 keys LIST.6 has 1160 bytes, and the limit of 1170 leaves room for 10 of the next 29,
// while a second master record ends at 510 and fits. With the limit of 300 it is the master record
// that does not fit. In the third case record 2 is rewritten within its 765 bytes, so its old
// content has to come back.
INSTANTIATE_TEST_SUITE_P(Cases, EntryedFullDisk,
                         ::testing::Values(FullDiskCase{"AdditionsFileFull", 1, 0, 40, 40 * 29 + 10,
                                                        "LIST.6"},
                                           FullDiskCase{"MasterFileFull", 1, 0, 0, 300, "LIST.1"},
                                           FullDiskCase{"AdditionsFullOnAReusedRecord", 3, 2, 40,
                                                        40 * 29 + 10, "LIST.6"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EntryedStore, APlantedLinkAtTheAdditionsFileIsRefusedAndTold) {
  EntryedRun e("<dump>x");
  e.t.write_file("precious", "keep me");
  // A write through the link would end up in the other file, which is why that file's content is
  // checked after the run.
  std::filesystem::create_symlink(e.t.path("precious"), e.t.path("LIST.6"));
  EXPECT_EQ(e.run(), "MENU");
  EXPECT_EQ(e.t.read_file("precious"), "keep me");
  EXPECT_EQ(e.master(), "");
  ASSERT_EQ(e.t.dumps().size(), 1u);
  EXPECT_NE(e.t.dumps()[0].find("Error. LIST.6 is a symbolic link"), std::string::npos)
      << e.t.dumps()[0];
}

// A sorted index of five names with their record numbers, and its index-info line.
void write_index(EntryedRun& e, const std::vector<std::pair<std::string, int>>& keys) {
  std::string index;
  // The records are written in the order given, so callers must pass the keys sorted, as the
  // search relies on that order.
  for (const auto& [k, n] : keys) index += index_record(k, n);
  // The closing record of asterisks is not a name and is left out of both counts below.
  index += std::string(29, '*');
  e.t.write_file("LIST.4", index);
  e.t.write_file("LIST.3", core::index_info_line(static_cast<long>(keys.size())));
  e.t.state().index_count = static_cast<float>(keys.size());
  e.t.state().dup_check_wanted = "Y";
}

// The record numbers differ from the positions on purpose: JONES CO is third in the index but is
// record 5, so a report of the position would be noticed.
const std::vector<std::pair<std::string, int>> kFive = {
    {"ADAMS CO", 4}, {"BAKER INC", 2}, {"JONES CO", 5}, {"SMITHJOHNQ", 1}, {"YOUNG LTD", 3}};

TEST(EntryedDuplicates, ANameInTheSortedIndexIsReported) {
  EntryedRun e("F<Enter>JONES CO<F10>");
  write_index(e, kFive);
  e.run();
  EXPECT_EQ(e.t.row(25),
            "Entry# 5 Exists w/ SAME `Name/Key'.`F10'=Accept Duplicate.`F4' to Correct.");
  EXPECT_EQ(e.master(), "");
  EXPECT_EQ(e.t.state().opt2_access, "S");
}

TEST(EntryedDuplicates, ALastNameEntryIsComparedInItsPlainForm) {
  // The entry's packed name would not match the index; it is found because SMITHJOHNQ is the form
  // both sides use.
  EntryedRun e("L<Enter>SMITH<Enter>JOHN<Enter>Q<F10>");
  write_index(e, kFive);
  e.run();
  EXPECT_EQ(e.t.row(25).substr(0, 8), "Entry# 1");
}

TEST(EntryedDuplicates, F10AfterTheReportStoresWithoutASecondReport) {
  // The a and b pressed at the report must neither answer it nor cause a new search: the F10 after
  // them still stores the entry.
  EntryedRun e("F<Enter>JONES CO<F10>ab<F10>");
  write_index(e, kFive);
  e.run();
  EXPECT_EQ(e.master().size(), 255u);
  EXPECT_EQ(e.t.row(25), " Previous Entry ADDED To Master-Data-File.");
}

TEST(EntryedDuplicates, F4AfterTheReportGoesBackToField1) {
  EntryedRun e("F<Enter>JONES CO<F10><F4>");
  write_index(e, kFive);
  e.run();
  EXPECT_EQ(e.field(), 1);
  EXPECT_EQ(e.master(), "");
}

TEST(EntryedDuplicates, F2AfterTheReportHandsTheFoundEntryToOption2) {
  EntryedRun e("F<Enter>JONES CO<Enter>2ND LINE<F10><F2>");
  write_index(e, kFive);
  EXPECT_EQ(e.run(), "SECONDOP");
  const core::ChainState& st = e.t.state();
  // Option 2 gets the record number of the entry found, 5, while the entry being typed waits in
  // label_layout: the format in [1][1], the name in [1][2] and the 2nd line in [2][2].
  EXPECT_EQ(st.opt2_entry_number, 5);
  EXPECT_EQ(st.from_option_1, 1);
  EXPECT_EQ(st.label_layout[1][1], "F");
  EXPECT_EQ(core::rtrim(st.label_layout[1][2]), "JONES CO");
  EXPECT_EQ(core::rtrim(st.label_layout[2][2]), "2ND LINE");
}

TEST(EntryedDuplicates, AnEntryAddedEarlierInTheRunIsFound) {
  // The second NEW NAME goes straight into field 2, as the format is proposed. The index still
  // holds its five names, so the match can come only from the key the first entry left in LIST.6.
  EntryedRun e("F<Enter>NEW NAME<F10>NEW NAME<F10>");
  write_index(e, kFive);
  e.run();
  EXPECT_EQ(e.master().size(), 255u);
  EXPECT_EQ(e.t.row(25).substr(0, 8), "Entry# 1");
}

TEST(EntryedDuplicates, AReusedRecordIsFoundAmongTheAdditions) {
  EntryedRun e("F<Enter>NEW NAME<F10>NEW NAME<F10>");
  // Record 2 is the free one. The reused entry is the first key among the additions, yet the
  // report must name record 2, taken from the key itself.
  write_full_master(e, 5, 2);
  write_index(e, kFive);
  e.run();
  EXPECT_EQ(e.t.row(25).substr(0, 8), "Entry# 2");
}

TEST(EntryedDuplicates, ARestartedRunSearchesTheAdditionsOfTheLastRun) {
  EntryedRun e("F<Enter>ZEBRA<F10>");
  write_index(e, kFive);
  // ZEBRA is in neither the index nor the master file, so the report shows that additions already
  // on the disk before the run are searched too.
  e.t.write_file("LIST.6", index_record("ZEBRA", 6));
  e.run();
  EXPECT_EQ(e.t.row(25).substr(0, 8), "Entry# 6");
}

// ---- The search itself ----------------------------------------------------------------

struct Files {
  std::vector<std::string> index, adds;
  // One counter serves both readers, so a test sees the index and additions reads added together.
  long reads = 0;
  entryed::RecordReader reader(const std::vector<std::string>& v) {
    // The reader keeps references to this object and to the vector, so it must not outlive them.
    // Record numbers start at 1, and a number outside the vector gives a blank record.
    return [this, &v](long n) {
      ++reads;
      return n >= 1 && n <= static_cast<long>(v.size()) ? v[static_cast<std::size_t>(n - 1)]
                                                        : std::string(29, ' ');
    };
  }
  entryed::DuplicateHit find(const std::string& key) {
    return entryed::find_duplicate(key, static_cast<long>(index.size()),
                                   static_cast<long>(adds.size()), reader(index), reader(adds));
  }
};

TEST(DuplicateSearch, WithOneIndexedEntryTheHitIsAtPosition1) {
  Files f;
  f.index = {index_record("MILLER", 9)};
  const entryed::DuplicateHit hit = f.find("MILLER");
  EXPECT_TRUE(hit.found);
  EXPECT_TRUE(hit.in_index);
  EXPECT_EQ(hit.position, 1);
  EXPECT_EQ(hit.record, 9);
}

TEST(DuplicateSearch, AKeyAboveTheLastRecordGoesStraightToTheAdditions) {
  Files f;
  for (int i = 0; i < 100; ++i)
    f.index.push_back(index_record("K" + std::to_string(1000 + i), i + 1));
  // The additions stand in order of arrival, with ZZ TOP before ZULU, so they have to be read one
  // after the other and cannot be halved like the index.
  f.adds = {index_record("ZZ TOP", 101), index_record("ZULU", 102)};
  const entryed::DuplicateHit hit = f.find("ZULU");
  EXPECT_TRUE(hit.found);
  EXPECT_FALSE(hit.in_index);
  EXPECT_EQ(hit.record, 102);
  EXPECT_EQ(f.reads, 2 + 2);  // the first and last index records, then two additions
}

TEST(DuplicateSearch, FindsEveryIndexedKeyAndNoOther) {
  std::mt19937 rng(7);
  // Sizes 1 to 90 take in powers of two and their neighbours, where a halving search most easily
  // misses an end.
  for (int n = 1; n <= 90; ++n) {
    Files f;
    std::vector<std::string> keys;
    // Steps of 3 leave gaps, so the key one above an indexed one is never indexed itself; for the
    // last i it lies above the whole index.
    for (int i = 0; i < n; ++i) keys.push_back("N" + std::to_string(10000 + 3 * i));
    for (int i = 0; i < n; ++i)
      f.index.push_back(index_record(keys[static_cast<std::size_t>(i)], i + 1));
    for (int i = 0; i < n; ++i) {
      const entryed::DuplicateHit hit = f.find(keys[static_cast<std::size_t>(i)]);
      ASSERT_TRUE(hit.found) << "n=" << n << " i=" << i;
      EXPECT_EQ(hit.position, i + 1) << "n=" << n;
      // Keys between two indexed ones are not found.
      EXPECT_FALSE(f.find("N" + std::to_string(10000 + 3 * i + 1)).found)
          << "n=" << n << " i=" << i;
    }
    // A sorts before the N keys and Z after them, so both ends of the index are tried.
    EXPECT_FALSE(f.find("A").found);
    EXPECT_FALSE(f.find("Z").found);
    (void)rng;
  }
}

TEST(DuplicateSearch, AnEmptyIndexMatchesNoBlankKey) {
  Files f;
  // An empty key equals the blank record that the reader returns outside its range, so a search
  // that read position 1 of an empty index would report a false hit.
  EXPECT_FALSE(f.find("").found);
}

TEST(DuplicateSearch, ReadsLogarithmicallyManyIndexRecords) {
  Files f;
  for (int i = 0; i < 32000; ++i)
    f.index.push_back(index_record("N" + std::to_string(100000 + i), i + 1));
  f.reads = 0;
  EXPECT_TRUE(f.find("N" + std::to_string(100000 + 12345)).found);
  // 32000 records need about 15 halvings, as 2 to the 15th is 32768; the bound of 40 leaves room
  // for extra reads but not for a scan, which would take 12346 to reach this key.
  EXPECT_LT(f.reads, 40);
}

// ---- The paths of the run ------------------------------------------------------------

TEST(EntryedRunPaths, ANewDataSetWithDuplicateCheckingStartsWithEmptyIndexFiles) {
  // The answers come in the order of the questions: listing, date stamp, duplicate checking.
  EntryedRun e("NNY");
  // With resume_entry at 0 the run starts with its questions, unless index_reuse holds S.
  e.t.state().resume_entry = 0;
  e.run();
  EXPECT_EQ(e.t.read_file("LIST.3"), " 25***     0\r\n");
  EXPECT_FALSE(std::filesystem::exists(e.t.path("LIST.4")));
  EXPECT_EQ(e.t.state().dup_check_wanted, "Y");
  EXPECT_EQ(e.t.row(1).substr(0, 21), "Option-1 (DATA-ENTRY)");
}

TEST(EntryedRunPaths, EntriesWithoutANameIndexRunTheSelectionFirst) {
  EntryedRun e("NNYx");
  e.t.state().resume_entry = 0;
  core::MasterRecord r;
  e.t.write_file("LIST.1", r.format() + r.format());
  e.t.write_file("LIST.3", core::index_info_line(2));
  // LIST.3 and LIST.6 exist but the sorted index LIST.4 does not. Both leftovers must be gone when
  // SELECT takes over, and the entry count comes from the two master records.
  e.t.write_file("LIST.6", index_record("X", 1));
  EXPECT_EQ(e.run(), "SELECT");
  EXPECT_FALSE(std::filesystem::exists(e.t.path("LIST.3")));
  EXPECT_FALSE(std::filesystem::exists(e.t.path("LIST.6")));
  EXPECT_EQ(e.t.state().entry_count, 2);
}

TEST(EntryedRunPaths, WithoutDuplicateCheckingAMissingIndexInfoLineIsStartedAfresh) {
  EntryedRun e("NNN");
  e.t.state().resume_entry = 0;
  core::MasterRecord r;
  e.t.write_file("LIST.1", r.format());
  e.run();
  EXPECT_EQ(e.t.read_file("LIST.3"), " 25***     0\r\n");
  EXPECT_EQ(e.t.row(1).substr(0, 21), "Option-1 (DATA-ENTRY)");
}

TEST(EntryedRunPaths, ArrivingFromTheIndexBuilderSkipsTheQuestions) {
  EntryedRun e("");
  e.t.state().resume_entry = 0;
  e.t.state().index_reuse = "S";
  e.run();
  // The mark S is changed to N on arrival, so it lets the run pass the questions once.
  EXPECT_EQ(e.t.state().index_reuse, "N");
  EXPECT_EQ(e.t.row(1).substr(0, 21), "Option-1 (DATA-ENTRY)");
}

// The index builder keeps its index status ("1" or "2") in date_stamp: data entry that
// comes back from it asks the date-stamp question again when its own answer is gone, and
// keeps an answer that is still there.
TEST(EntryedRunPaths, ArrivingFromTheIndexBuilderKeepsOrAsksAgainForTheDateStamp) {
  // The answers column holds just the keys for the date question, so it is empty where the stamp
  // is kept. The same day appears as 900615 for answer 1 and as 150690 for answer 3.
  const struct {
    const char* name;
    std::string date_stamp;
    std::string answers;
    std::string stored_date;
    std::string date_stamp_after;
  } cases[] = {
      {"IndexStatus2", "2", "Y1", "900615", "Y900615"},
      {"IndexStatus1", "1", "N", "      ", "N"},
      {"Empty", "", "Y3", "150690", "Y150690"},
      {"AnswerStillThere", "Y061590", "", "061590", "Y061590"},
      {"NoStampStillThere", "N", "", "      ", "N"},
  };
  for (const auto& c : cases) {
    EntryedRun e(c.answers + "F<Enter>ACME<F10>");
    core::ChainState& st = e.t.state();
    st.resume_entry = 0;
    st.index_reuse = "S";
    st.date_stamp = c.date_stamp;
    e.run();
    ASSERT_EQ(e.master().size(), 255u) << c.name;
    // Offset 234 is where the six date bytes start, after the 234 bytes from format code to
    // comments.
    EXPECT_EQ(e.record(1).substr(234, 6), c.stored_date) << c.name;
    EXPECT_EQ(st.date_stamp, c.date_stamp_after) << c.name;
    EXPECT_EQ(st.index_reuse, "N") << c.name;
  }
}

// Data entry with duplicate checking, a listing and a date stamp on a data set without a
// name index: through the selection and both index builders back to the entry screen,
// where the first entry gets the run's heading (not the counters of an earlier hand-over
// to Option 2) and the date stamp.
TEST(EntryedRunPaths, BuildingTheMissingIndexKeepsTheListingAndTheDateStamp) {
  // Y and 80 ask for the listing, Y1 for the date stamp and Y for duplicate checking; the blank is
  // one more key before the entry itself, F, ACME and F10.
  EntryedRun e("Y80<Enter>Y1Y F<Enter>ACME<F10>");
  core::ChainState& st = e.t.state();
  core::standard_field_positions(st);
  st.rule_line = std::string(79, '-');
  st.resume_entry = 0;
  st.sort_field[0] = 13;  // page 1 with 3 entries, left by an earlier hand-over
  core::MasterRecord a, b;
  a.set(core::master::kFormat, "F");
  a.set(core::master::kName, "ZEBRA LTD");
  a.set(core::master::kActive, "A");
  b.set(core::master::kFormat, "F");
  b.set(core::master::kName, "ALPHA INC");
  b.set(core::master::kActive, "A");
  e.t.write_file("LIST.1", a.format() + b.format());
  // Each program returns the name of the next one, so the ones on the way through the index build
  // must be registered under exactly these names.
  const core::ProgramRegistry chain = {{"ENTRYED", &entryed::run_entryed},
                                       {"SELECT", &select::run_select},
                                       {"NAMEINDX", &nameindx::run_nameindx},
                                       {"NUMINDEX", &numindex::run_numindex}};
  // run_chain lets the end of the script out as an exception, where e.run() reports it as
  // "<exhausted>"; it shows that the chain was back waiting for keys.
  EXPECT_THROW(core::run_chain(e.t.session(), chain, "ENTRYED"), platform::ScriptExhausted);
  // The index was built from the two earlier records, before ACME became the third.
  EXPECT_EQ(st.index_count, 2);
  ASSERT_EQ(e.master().size(), 3u * 255);
  EXPECT_EQ(e.record(3).substr(0, 26), "F" + core::fit("ACME", 25));
  EXPECT_EQ(e.record(3).substr(234, 6), "900615");
  const std::string out = e.t.printer_bytes();
  // The heading must be the very first thing printed. If the 13 left in sort_field were taken
  // over, the listing would go on in the middle of a page without one.
  EXPECT_EQ(out.substr(0, 35), "Listing of NEW-Entries Added(Opt.1)");
  EXPECT_NE(out.find("PAGE- 1 "), std::string::npos);
  EXPECT_NE(out.find("ACME"), std::string::npos);
}

TEST(EntryedRunPaths, APrinterWidthOtherThan80Or132IsAskedAgain) {
  // 100 is refused and the width asked again, so 132 answers the same question and the two N still
  // meet the date stamp and duplicate questions.
  EntryedRun e("Y100<Enter>132<Enter>NN");
  e.t.state().resume_entry = 0;
  e.run();
  EXPECT_EQ(e.t.state().printer_width, 132);
  EXPECT_EQ(e.t.state().print_additions, "Y");
}

TEST(EntryedRunPaths, AWrongAnswerShowsTheErrorAndAsksAgain) {
  EntryedRun e("<Enter>");
  e.t.state().resume_entry = 0;
  e.run();
  bool shown = false;
  // The error may stand in any of rows 2 to 6, so the test looks for it there, while row 1 must
  // still show the question.
  for (int row = 2; row <= 6; ++row)
    shown |= e.t.row(row) ==
             "Error. Answer must be either a `Y'(Yes) or an `N'(No), Only. Please try again.";
  EXPECT_TRUE(shown);
  EXPECT_EQ(e.t.row(1), "Are these Entry-`ADDITIONS' to be printed?  (`Y'/`N')");
}

TEST(EntryedRunPaths, F1LeavesForTheMainMenu) {
  EntryedRun e("F<Enter>ACME<F1>");
  EXPECT_EQ(e.run(), "MENU");
  // The 22 characters of text between two runs of 29 dots fill the 80 columns.
  EXPECT_EQ(e.t.row(13), std::string(29, '.') + "RETURNING TO MAIN-MENU" + std::string(29, '.'));
}

TEST(EntryedRunPaths, TheSavedEntryIsPutBackAfterOption2) {
  EntryedRun e("<Enter><F10>");
  core::ChainState& st = e.t.state();
  st.label_layout[1][1] = "F";
  st.label_layout[1][2] = "SAVED NAME";
  st.label_layout[3][1] = "7 ELM ST";  // field 7
  e.run();
  // The save area is emptied once it is back on the screen, so a later start does not bring the
  // same entry up again.
  EXPECT_TRUE(st.label_layout[1][1].empty());
  ASSERT_EQ(e.master().size(), 255u);
  EXPECT_EQ(e.record(1).substr(0, 26), "F" + core::fit("SAVED NAME", 25));
  // Offset 88 is the street: 1 byte of format, 25 of name and two lines of 31 come before it.
  EXPECT_EQ(e.record(1).substr(88, 8), "7 ELM ST");
}

}  // namespace
}  // namespace quillary::tests

namespace quillary::tests {
namespace {

// Runs ENTRYED: it ends where a run may end and leaves only whole records behind.
void run_leaving_whole_records(EntryedRun& e, int run) {
  const std::string next = e.run();
  // Random input may use up the script, return to the menu or pass on to Option 2; another program
  // name would be a failure.
  EXPECT_TRUE(next == "<exhausted>" || next == "MENU" || next == "SECONDOP") << next;
  EXPECT_EQ(e.master().size() % 255, 0u) << "run " << run;
  EXPECT_EQ(e.t.read_file("LIST.6").size() % 29, 0u) << "run " << run;
}

// Any key in any field: the run never fails and the master file holds whole records.
TEST(EntryedRobustness, RandomKeysLeaveOnlyWholeRecords) {
  // Enter and F10 are listed twice so that they come up more often and more entries reach the
  // store. F1 is left out, as it would end a run early.
  const std::vector<std::string> tokens = {
      "A",          "b",         "L",        "F",      "B",      "1",      " ",
      ".",          "<Enter>",   "<Enter>",  "<Up>",   "<Down>", "<Left>", "<Right>",
      "<Tab>",      "<S-Tab>",   "<BS>",     "<Del>",  "<Ins>",  "<End>",  "<Home>",
      "<C-End>",    "<C-Left>",  "<PgUp>",   "<PgDn>", "<F2>",   "<F3>",   "<F4>",
      "<F5>",       "<F6>",      "<F7>",     "<F8>",   "<F9>",   "<F10>",  "<F10>",
      "<byte:200>", "<byte:28>", "<byte:7>", "<Esc>",  "1",      "2",      "3"};
  // The seed is fixed and the values are taken with a remainder, so a failing run can be repeated
  // with the same keys.
  std::mt19937 rng(20240611);
  for (int run = 0; run < 60; ++run) {
    std::string keys;
    for (int i = 0; i < 400; ++i) keys += tokens[rng() % tokens.size()];
    EntryedRun e(keys);
    e.t.state().dup_check_wanted = run % 2 ? "Y" : "N";
    // Every third run has room for two records, which brings in the full file; together with the
    // switch of duplicate checking in alternate runs, all four combinations occur.
    e.t.state().capacity = static_cast<float>(run % 3 == 0 ? 2 : 100);
    run_leaving_whole_records(e, run);
  }
}

}  // namespace
}  // namespace quillary::tests

namespace quillary::tests {
namespace {

// Whatever bytes Option 2 leaves in the entry to duplicate or in the save area, the entry
// screen shows them and only whole records reach the master file.
TEST(EntryedRobustness, EntriesArrivingWithAnyBytesLeaveOnlyWholeRecords) {
  std::mt19937 rng(7);
  auto bytes = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(rng() % 256));
    return s;
  };
  const std::vector<std::string> tails = {"<F10>", "<Enter><F10>", "<F5><F10><F10>", "<F10><F10>",
                                          "<F2>"};
  for (int run = 0; run < 40; ++run) {
    EntryedRun e(tails[static_cast<std::size_t>(run) % tails.size()]);
    core::ChainState& st = e.t.state();
    // Even runs arrive with an entry to duplicate, odd runs with a saved entry. The five tails
    // rotate independently of that, so each tail meets both ways.
    if (run % 2 == 0) {
      st.duplicating_mode = 1;
      // The length runs from 0 to 299, so the entry may be empty, cut short or longer than a
      // 255-byte record.
      std::string entry = bytes(rng() % 300);
      // In half of these runs the first byte becomes a valid format code, which takes the random
      // rest further than an unknown code would.
      if (run % 4 == 0 && !entry.empty()) entry[0] = "LF"[rng() % 2];
      st.sort_direction = entry;
      // The length is either 0 to 3 random bytes or a number from -5 to 34, so negative values and
      // values above the 25 positions of a name occur.
      st.first_name_length =
          run % 3 ? bytes(rng() % 4) : std::to_string(static_cast<int>(rng() % 40) - 5);
      st.opt2_entry_number = static_cast<float>(rng() % 100000);
      st.opt2_order = bytes(rng() % 3);
    } else {
      for (auto& line : st.label_layout)
        for (auto& slot : line) slot = bytes(rng() % 60);
      // Set after the loop that fills the slots, which would overwrite it; it gives the saved
      // entry a valid format code.
      st.label_layout[1][1] = "LF"[rng() % 2];
      // In two runs of three this slot holds 28, the block-format marker, and otherwise a random
      // byte.
      st.label_layout[3][4] = std::string(1, static_cast<char>(run % 3 ? 28 : rng() % 256));
    }
    // Values from -50 to 149 include negative ones, as the listing takes its page and entry
    // counters from this number.
    st.sort_field[0] = static_cast<float>(static_cast<int>(rng() % 200) - 50);
    st.print_additions = run % 3 ? "Y" : "N";
    st.printer_width = 80;
    run_leaving_whole_records(e, run);
  }
}

}  // namespace
}  // namespace quillary::tests

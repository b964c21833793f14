// NUMINDEX: the account-number key file sorted in place by the chunk sort, its heading and
// progress, and the hand-back to NAMEINDX.
#include "programs/numindex/numindex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "core/records.h"
#include "platform/console.h"
#include "platform/files.h"
#include "programs/index_test_data.h"
#include "programs/numindex/account_sort.h"
#include "support/test_session.h"

namespace quillary {
namespace {

using core::Next;
using tests::TestSession;

// Cuts a file image into its 12-byte records so that two files can be compared record by record. A
// tail shorter than 12 bytes is dropped, so a caller that cares about stray bytes must check the
// file size as well.
std::vector<std::string> records_of(const std::string& bytes) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i + 12 <= bytes.size(); i += 12) out.push_back(bytes.substr(i, 12));
  return out;
}

// Joins the formatted records with no separator, header or end mark, so the file length is 12
// times the number of keys.
std::string key_file(const std::vector<core::AccountIndexRecord>& keys) {
  std::string out;
  for (const auto& k : keys) out += k.format();
  return out;
}

TEST(AccountIndexChunks, ThreeThousandKeysToAChunk) {
  struct Case {
    std::uint64_t n, size, count;
  };
  // The chunk size is the smaller of N and 3000, and the count is rounded up: 65535 keys fill 21
  // chunks (63000) and leave 2535 for a 22nd. Zero keys must give zero chunks, not one empty one.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{3000, 3000, 1}, Case{3001, 3000, 2},
                        Case{6000, 3000, 2}, Case{65535, 3000, 22}}) {
    run::ChunkPlan p = numindex::account_chunk_plan(c.n);
    EXPECT_EQ(p.chunk_size, c.size) << "N = " << c.n;
    EXPECT_EQ(p.chunk_count, c.count) << "N = " << c.n;
  }
}

// The parameter is the number of records in the key file. The plain TEST cases below share the
// suite name but do not use this fixture.
class AccountIndexSort : public ::testing::TestWithParam<std::size_t> {};

TEST_P(AccountIndexSort, SortsTheKeyFileInPlaceAndHandsBackToNameindx) {
  const std::size_t n = GetParam();
  TestSession t;
  tests::prepare_state(t.state(), 3);
  // Seeding with n makes the keys the same on each run, so a failure can be repeated.
  std::mt19937 rng(static_cast<unsigned>(n));
  std::vector<core::AccountIndexRecord> keys;
  for (std::size_t i = 1; i <= n; ++i) {
    char acct[16];
    // Only 700 account values are possible, so even 3000 keys must contain many duplicates, which
    // exercises the tie-break. The value is padded to eight digits, as 42 becomes 00000042.
    std::snprintf(acct, sizeof acct, "%08u", static_cast<unsigned>(rng() % 700));
    // About one key in nine gets a blank account. Record numbers run from 1 to n without repeats,
    // so keys with equal accounts still differ.
    keys.push_back(
        {rng() % 9 == 0 ? std::string(8, ' ') : std::string(acct), static_cast<std::uint16_t>(i)});
  }
  t.write_file("LIST.8", key_file(keys));
  // The entry count may disagree with the file: the file's records are what is sorted.
  t.state().entry_count = static_cast<float>(n + 5);

  EXPECT_EQ(numindex::run_numindex(t.session()), Next::to("NAMEINDX"));

  std::vector<std::string> want = records_of(key_file(keys));
  // Plain byte order over the whole record is the expected order: account first, then record
  // number. As the record numbers differ, there is just one right answer and the instability of
  // std::sort does not matter.
  std::sort(want.begin(), want.end());
  EXPECT_EQ(records_of(t.read_file("LIST.8")), want);
  // Catches a partial record at the end, which records_of would hide.
  EXPECT_EQ(t.read_file("LIST.8").size(), n * 12);
  EXPECT_EQ(t.state().acct_index_built, 1);
  EXPECT_FALSE(std::filesystem::exists(t.path("TINDX")));
  EXPECT_FALSE(std::filesystem::exists(t.path("MERGA")));
  EXPECT_EQ(t.row(1), "       CREATING NEW Account-No......(8). INDEX-FILE, `LIST.8'.");
  EXPECT_EQ(t.screen().attr_at(1, 8), platform::make_attr(2, 0));
  // Both figures are n although entry_count was set to n + 5, so the total shown also comes from
  // the file.
  EXPECT_EQ(t.row(6), "ENTRIES PROCESSED:  " + std::to_string(n) + " OF " + std::to_string(n));
}

// One chunk, one chunk of 3000 and one of 1, and several merges.
INSTANTIATE_TEST_SUITE_P(Chunks, AccountIndexSort, ::testing::Values(3000u, 3001u, 7777u));

// The order follows character codes: space, then !, then digits, then letters. The three 00001234
// keys are written as 300, 1, 2 and must come out as 1, 2, 300.
TEST(AccountIndexSort, EqualAccountsByRecordNumberAndBlankAccountsFirst) {
  TestSession t;
  tests::prepare_state(t.state(), 3);
  t.write_file("LIST.8", key_file({{"00001234", 300},
                                   {"A1234567", 4},
                                   {"00001234", 1},
                                   {"        ", 7},
                                   {"00001234", 2},
                                   {"!       ", 9},
                                   {"        ", 5}}));
  numindex::run_numindex(t.session());
  std::vector<std::pair<std::string, int>> got;
  for (const auto& r : records_of(t.read_file("LIST.8"))) {
    core::AccountIndexRecord rec = core::AccountIndexRecord::parse(r);
    got.emplace_back(rec.account, rec.record);
  }
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"        ", 5},
                                                           {"        ", 7},
                                                           {"!       ", 9},
                                                           {"00001234", 1},
                                                           {"00001234", 2},
                                                           {"00001234", 300},
                                                           {"A1234567", 4}}));
}

TEST(AccountIndexSort, UsesTheFieldNamesFilesAccountLabel) {
  TestSession t;
  tests::prepare_state(t.state(), 3);
  core::FieldNames names = core::default_field_names();
  names[7] = core::fit("Member-Number...(8).", 20);
  // LIST.2 must be on disk before the run, since the heading takes its label from there. The
  // replacement label fills all 20 characters, like the default one.
  t.write_file("LIST.2", core::format_field_names(names));
  t.write_file("LIST.8", key_file({{"00000002", 1}, {"00000001", 2}}));
  numindex::run_numindex(t.session());
  EXPECT_EQ(t.row(1), "       CREATING NEW Member-Number...(8). INDEX-FILE, `LIST.8'.");
  EXPECT_EQ(t.read_file("LIST.8"), key_file({{"00000001", 2}, {"00000002", 1}}));
}

// A work file that cannot be written: no unsorted key file is left where a sorted one is
// expected, the user is told, and NAMEINDX still finishes the option.
TEST(AccountIndexSort, AKeyFileThatCannotBeSortedIsRemovedAndTheUserIsTold) {
  for (bool key_given : {false, true}) {
    // With an empty script the wait for a key throws, which stops the program while its message is
    // still on the screen to be checked. With one key it runs on to its return value.
    TestSession t(key_given ? "x" : "");
    tests::prepare_state(t.state(), 3);
    t.write_file("LIST.8", key_file({{"00000002", 1}, {"00000001", 2}}));
    // A folder where TINDX would be written.
    std::filesystem::create_directory(t.path("TINDX"));
    // The file inside keeps the folder from being deleted by a plain remove, which takes only
    // empty folders.
    t.write_file("TINDX/in-the-way", "x");
    if (!key_given) {
      EXPECT_THROW(numindex::run_numindex(t.session()), platform::ScriptExhausted);
      EXPECT_EQ(t.row(7),
                "CANNOT COMPLETE CREATION OF THE Account-No......(8). INDEX-FILE, `LIST.8'.");
      EXPECT_EQ(t.row(9), "ITS WORK-FILES `TINDX' AND `MERGA' COULD NOT BE WRITTEN. PLEASE TRY");
      EXPECT_EQ(t.row(11), "THIS OPTION-#3, AGAIN.");
      EXPECT_EQ(t.row(16), "                     PRESS ANY KEY WHEN READY TO CONTINUE.");
      EXPECT_EQ(t.sounds(), std::vector<std::string>{"beep"});
      continue;
    }
    EXPECT_EQ(numindex::run_numindex(t.session()), Next::to("NAMEINDX"));
    // The flag is set on this path too, so it does not by itself mean that LIST.8 exists.
    EXPECT_EQ(t.state().acct_index_built, 1);
    EXPECT_FALSE(std::filesystem::exists(t.path("LIST.8")));
    EXPECT_FALSE(std::filesystem::exists(t.path("MERGA")));
  }
}

}  // namespace
}  // namespace quillary

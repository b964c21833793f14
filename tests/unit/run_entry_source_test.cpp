// The entry source of the print runs: which entries a run takes, in which order, and what it
// leaves in the chain state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records.h"
#include "run/entry_source.h"
#include "support/test_session.h"

namespace quillary::run {
namespace {

// A master record: `code` the format code, `active` the active/delete code, ZIP `zip`.
std::string record(char code, char active, const std::string& zip = "02134") {
  core::MasterRecord r;
  r.set(core::master::kFormat, std::string(1, code));
  r.set(core::master::kName, "NAME");
  r.set(core::master::kZip, zip);
  r.set(core::master::kActive, std::string(1, active));
  return r.format();
}

std::string selection(const std::vector<std::uint16_t>& records, bool end_record = true) {
  std::string out;
  for (std::uint16_t n : records) out += core::SelectionRecord{n}.format();
  if (end_record) out += core::SelectionRecord::end_record();
  return out;
}

// The record numbers a run takes, from the start position.
std::vector<long> taken(core::Session& s, const EntrySourceSettings& settings, long start = 0) {
  EntrySource source(s, settings);
  source.open(start);
  std::vector<long> out;
  core::MasterRecord rec;
  long number = 0;
  while (source.next(rec, number) && out.size() < 20) out.push_back(number);
  return out;
}

struct Fixture {
  tests::TestSession t;
  Fixture() {
    core::set_data_set_files(t.state(), "T");
    // 1 active, 2 free, 3 marked deleted, 4 active F, 5 an empty slot of another format.
    t.write_file("T.1", record('L', 'A') + record('L', ' ') + record('F', 'D') +
                            record('F', 'A', "99999") + record(' ', ' '));
  }
};

TEST(EntrySource, WhichEntriesARunTakes) {
  struct Case {
    const char* name;
    std::string index;  // "" when there is none
    EntrySourceSettings settings;
    long start;
    std::vector<long> expected;
  } cases[] = {
      // Master order: free records and empty slots are passed over, deleted-marked kept.
      {"master order", "", {.master_order = true, .entry_count = 5}, 0, {1, 3, 4}},
      {"master order, whole file", "", {.master_order = true, .entry_count = 0}, 0, {1, 3, 4}},
      {"master order from a restart point", "", {.master_order = true, .entry_count = 5}, 3, {4}},
      // A single entry is taken whatever it holds.
      {"single free entry", "", {.master_order = true, .single = true}, 1, {2}},
      // Index order: the selection's order, up to the end record or the entry count; a
      // record number past the master file names nothing.
      {"index order", selection({4, 1, 3}), {.entry_count = 3}, 0, {4, 1, 3}},
      {"index stops at its end record",
       selection({4}) + selection({1}),
       {.entry_count = 9},
       0,
       {4}},
      {"index stops at the entry count", selection({4, 1, 3}), {.entry_count = 2}, 0, {4, 1}},
      {"index past the master file", selection({9, 1}), {.entry_count = 2}, 0, {1}},
      {"no index", "", {.entry_count = 3}, 0, {}},
      // ZIP groups of 10 or more (mode 1) or fewer (mode 2), by the ZIP-count file.
      {"zip groups of 10 or more", selection({1, 4}), {.entry_count = 2, .zip_filter = 1}, 0, {1}},
      {"zip groups under 10", selection({1, 4}), {.entry_count = 2, .zip_filter = 2}, 0, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    if (!c.index.empty()) f.t.write_file("T.7", c.index);
    f.t.write_file("T.9", core::ZipCountRecord{"02134", 12}.format() +
                              core::ZipCountRecord{"99999", 3}.format());
    EXPECT_EQ(taken(f.t.session(), c.settings, c.start), c.expected);
  }
}

// Master order reads the master file a window of records at a time: at every size around
// a window's edge, and from a restart point inside the second window, each record taken
// holds its own bytes, and the free records are still passed over.
TEST(EntrySource, MasterOrderTakesEveryRecordWholeAcrossItsReadWindows) {
  for (long count : {1L, 1023L, 1024L, 1025L, 2049L}) {
    for (long start : {0L, 1030L}) {
      SCOPED_TRACE("count " + std::to_string(count) + ", start " + std::to_string(start));
      tests::TestSession t;
      core::set_data_set_files(t.state(), "T");
      std::string master;
      for (long n = 1; n <= count; ++n) {
        core::MasterRecord r;
        r.set(core::master::kFormat, "L");
        r.set(core::master::kName, "NAME " + std::to_string(n));
        r.set(core::master::kActive, n % 7 == 0 ? " " : "A");
        master += r.format();
      }
      t.write_file("T.1", master);
      EntrySource source(t.session(), {.master_order = true, .entry_count = count});
      source.open(start);
      std::vector<long> numbers, expected;
      for (long n = start + 1; n <= count; ++n)
        if (n % 7 != 0) expected.push_back(n);
      core::MasterRecord rec;
      long number = 0;
      while (source.next(rec, number)) {
        numbers.push_back(number);
        ASSERT_EQ(rec.bytes, master.substr(static_cast<std::size_t>(number - 1) * 255, 255));
      }
      EXPECT_EQ(numbers, expected);
    }
  }
}

TEST(EntrySource, KeepsTheRestartPointAndCountsWhatItPassedOver) {
  Fixture f;
  f.t.write_file("T.7", selection({9, 4, 8}));
  EntrySource source(f.t.session(), {.entry_count = 3});
  source.open(0);
  core::MasterRecord rec;
  long number = 0;
  ASSERT_TRUE(source.next(rec, number));
  EXPECT_EQ(number, 4);
  EXPECT_EQ(rec.format_code(), 'F');
  EXPECT_EQ(f.t.state().entry_position, 2);  // the index position, not the record number
  EXPECT_FALSE(source.next(rec, number));
  EXPECT_EQ(source.skipped_records(), 2);
}

TEST(EntrySource, AMissingZipCountFileTurnsTheFilterOff) {
  Fixture f;
  f.t.write_file("T.7", selection({1, 4}));
  f.t.state().zipcount_filter = 1;
  EXPECT_EQ(taken(f.t.session(), {.entry_count = 2, .zip_filter = 1}), (std::vector<long>{1, 4}));
  EXPECT_EQ(f.t.state().zipcount_filter, 0);
}

TEST(EntrySource, OnlyASingleEntryOrAnAsIsRunReadsTheMasterFile) {
  core::ChainState st;
  st.order_source = "M";  // an option-10 master-order choice with selections
  EXPECT_FALSE(reads_master_file(st));
  st.as_is_run = 17;
  EXPECT_TRUE(reads_master_file(st));
  st.as_is_run = 0;
  st.single_entry = "y";
  EXPECT_TRUE(reads_master_file(st));
}

}  // namespace
}  // namespace quillary::run

// NAMEINDX: the chunk arithmetic, the Shell sort and merges, the three paths, the master
// reorder of Option 3 and what a full disk or a kill during the reorder leaves behind.
#include "programs/nameindx/nameindx.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "core/program.h"
#include "platform/console.h"
#include "programs/entryed/entryed.h"
#include "programs/index_test_data.h"
#include "programs/nameindx/steps.h"
#include "programs/numindex/numindex.h"
#include "programs/select/select.h"
#include "run/chunk_sort.h"
#include "support/test_session.h"

namespace quillary {
namespace {

using core::Next;
using tests::TestSession;

const core::ProgramRegistry kIndexChain = {{"SELECT", &select::run_select},
                                           {"NAMEINDX", &nameindx::run_nameindx},
                                           {"NUMINDEX", &numindex::run_numindex}};

std::vector<std::string> records_of(const std::string& bytes, std::size_t length) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i + length <= bytes.size(); i += length)
    out.push_back(bytes.substr(i, length));
  return out;
}

TEST(NameIndexChunks, ChunkSizeAndCountFollowTheMemoryBudget) {
  struct Case {
    std::uint64_t n, size, count;
  };
  // C = 2000 is cut to 35000 / 28 = 1250 as soon as a chunk would hold more than 1250 keys.
  for (const Case& c :
       {Case{0, 0, 0}, Case{1, 1, 1}, Case{1250, 1250, 1}, Case{1251, 1250, 2}, Case{2000, 1250, 2},
        Case{2500, 1250, 2}, Case{2501, 1250, 3}, Case{65535, 1250, 53}}) {
    run::ChunkPlan p = run::plan_chunks(c.n, 28, 35000, 2000);
    EXPECT_EQ(p.chunk_size, c.size) << "N = " << c.n;
    EXPECT_EQ(p.chunk_count, c.count) << "N = " << c.n;
  }
}

TEST(NameIndexChunks, AChunkIsOrderedByteWiseOnEveryKey) {
  std::mt19937 rng(7);
  for (std::size_t n : {0u, 1u, 2u, 3u, 17u, 1250u}) {
    run::KeyArray keys;
    keys.key_length = 3;
    keys.size = n;
    for (std::size_t i = 0; i < n; ++i)
      for (int b = 0; b < 3; ++b) keys.bytes.push_back(static_cast<char>(rng() % 4 * 70));
    std::vector<std::string> got;
    for (std::uint32_t i : run::sorted_order(keys)) got.emplace_back(keys.key(i), 3);
    std::vector<std::string> want = got;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << "n = " << n;
    EXPECT_EQ(got.size(), n);
  }
}

// PRSRTF of n random keys (repeated names among them) sorted through NAMEINDX's Option 1
// path: the name index is the keys in byte order, then the sentinel.
class NameIndexSort : public ::testing::TestWithParam<std::size_t> {};

TEST_P(NameIndexSort, SortsEveryKeyAcrossChunksAndMerges) {
  const std::size_t n = GetParam();
  TestSession t;
  tests::prepare_state(t.state(), 1);
  auto master = tests::random_entries(n, static_cast<unsigned>(n));
  t.write_file("LIST.1", tests::master_bytes(master));
  std::string prsrtf;
  for (std::size_t i = 0; i < n; ++i)
    prsrtf +=
        core::NameIndexRecord{core::plain_name_key(master[i]), static_cast<std::uint16_t>(i + 1)}
            .format();
  t.write_file("PRSRTF", prsrtf);
  t.state().entry_count = static_cast<float>(n);

  EXPECT_EQ(nameindx::run_nameindx(t.session()), Next::to("NUMINDEX"));

  const std::string index = t.read_file("LIST.4");
  ASSERT_EQ(index.size(), (n + 1) * 29);
  auto got = records_of(index.substr(0, n * 29), 29);
  std::vector<std::string> want = records_of(prsrtf, 29);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  EXPECT_EQ(index.substr(n * 29), std::string(29, '*'));
  EXPECT_FALSE(std::filesystem::exists(t.path("MERGA")));
  EXPECT_FALSE(std::filesystem::exists(t.path("TINDX")));
  EXPECT_FALSE(std::filesystem::exists(t.path("PRSRTF")));
  EXPECT_EQ(t.state().index_count, static_cast<float>(n));
  // The index-info line stands only once the account-number index is sorted too.
  EXPECT_FALSE(std::filesystem::exists(t.path("LIST.3")));
  core::run_chain(t.session(), kIndexChain, "NUMINDEX");
  EXPECT_EQ(t.read_file("LIST.3"), core::index_info_line(static_cast<long>(n)));
}

// One chunk, two chunks with one merge, two chunks of 1250, and many merges.
INSTANTIATE_TEST_SUITE_P(Chunks, NameIndexSort, ::testing::Values(1250u, 1251u, 2500u, 6001u));

TEST(NameIndexSort, IdenticalNamesKeepTheOrderOfTheirRecordNumberBytes) {
  TestSession t;
  tests::prepare_state(t.state(), 1);
  const std::string key = core::fit("SMITHJOHNQ", 25);
  std::string prsrtf;
  for (std::uint16_t r : {1, 256, 2, 513}) prsrtf += core::NameIndexRecord{key, r}.format();
  t.write_file("PRSRTF", prsrtf);
  t.write_file("LIST.1", std::string(255 * 513, ' '));
  t.state().entry_count = 4;
  nameindx::run_nameindx(t.session());
  std::vector<std::uint16_t> order;
  for (const auto& rec : records_of(t.read_file("LIST.4").substr(0, 4 * 29), 29))
    order.push_back(core::NameIndexRecord::parse(rec).record);
  // 256 is bytes 0 1, 1 is 1 0, 513 is 1 2, 2 is 2 0.
  EXPECT_EQ(order, (std::vector<std::uint16_t>{256, 1, 513, 2}));
}

// What every complete Option 3 run must leave: the master file holds exactly the entries in
// use in name order, every index record names its own position, the sentinel ends the index,
// and the account-number index is sorted and points at the new positions.
void expect_reordered(TestSession& t, const std::vector<core::MasterRecord>& before) {
  const auto order = tests::expected_name_order(before, /*skip_free=*/true);
  const std::size_t k = order.size();
  const std::string master = t.read_file("LIST.1");
  ASSERT_EQ(master.size(), k * 255);
  for (std::size_t i = 0; i < k; ++i)
    ASSERT_EQ(master.substr(i * 255, 255), before[order[i] - 1].format()) << "entry " << i + 1;
  const std::string index = t.read_file("LIST.4");
  ASSERT_EQ(index.size(), (k + 1) * 29);
  for (std::size_t i = 0; i < k; ++i) {
    core::NameIndexRecord rec = core::NameIndexRecord::parse(index.substr(i * 29, 29));
    ASSERT_EQ(rec.record, i + 1);
    ASSERT_EQ(rec.key,
              core::plain_name_key(core::MasterRecord::parse(master.substr(i * 255, 255))));
  }
  EXPECT_EQ(index.substr(k * 29), std::string(29, '*'));
  EXPECT_EQ(t.read_file("LIST.3"), core::index_info_line(static_cast<long>(k)));
  auto accounts = records_of(t.read_file("LIST.8"), 12);
  ASSERT_EQ(accounts.size(), k);
  EXPECT_TRUE(std::is_sorted(accounts.begin(), accounts.end()));
  for (const auto& a : accounts) {
    core::AccountIndexRecord rec = core::AccountIndexRecord::parse(a);
    ASSERT_EQ(rec.account, master.substr((rec.record - 1) * 255 + 245, 8));
  }
  EXPECT_EQ(t.state().date_stamp, "1");
  EXPECT_EQ(t.state().entry_count, static_cast<float>(k));
  EXPECT_EQ(t.state().index_count, static_cast<float>(k));
  EXPECT_EQ(t.state().acct_index_built, 0);
  for (const char* work : {"PRSRTF", "TINDX", "MERGA", "ORGLISTT", "SRTDNMT"})
    EXPECT_FALSE(std::filesystem::exists(t.path(work))) << work;
}

TEST(NameIndexOption3, RewritesTheMasterFileInNameOrderAndDropsFreeRecords) {
  TestSession t;
  tests::prepare_state(t.state(), 3);
  auto before = tests::random_entries(3000, 11, /*free_every=*/9);
  t.write_file("LIST.1", tests::master_bytes(before));
  EXPECT_EQ(core::run_chain(t.session(), kIndexChain, "SELECT"), Next::to("MENU"));
  expect_reordered(t, before);
}

// The selection index and ZIP counts of an earlier run name master records by position:
// once the master file is reordered they would print the wrong entries, so they go.
TEST(NameIndexOption3, ReorderingRemovesTheOldSelectionAndZipCounts) {
  TestSession t;
  tests::prepare_state(t.state(), 3);
  auto before = tests::random_entries(300, 5, /*free_every=*/7);
  t.write_file("LIST.1", tests::master_bytes(before));
  t.write_file("LIST.7", core::SelectionRecord{3}.format() + core::SelectionRecord::end_record());
  t.write_file("LIST.9", core::ZipCountRecord{"02134", 12}.format());
  EXPECT_EQ(core::run_chain(t.session(), kIndexChain, "SELECT"), Next::to("MENU"));
  expect_reordered(t, before);
  EXPECT_FALSE(std::filesystem::exists(t.path("LIST.7")));
  EXPECT_FALSE(std::filesystem::exists(t.path("LIST.9")));
  EXPECT_EQ(t.state().master_entries, 300);
}

TEST(NameIndexOption3, ShowsWhatItCreatesAndHowFarItHasGot) {
  TestSession t;
  tests::prepare_state(t.state(), 3);
  auto before = tests::random_entries(45, 3);
  t.write_file("LIST.1", tests::master_bytes(before));
  t.write_file("PRSRTF", [&] {
    std::string s;
    for (std::size_t i = 0; i < before.size(); ++i)
      s += core::NameIndexRecord{core::plain_name_key(before[i]), static_cast<std::uint16_t>(i + 1)}
               .format();
    return s;
  }());
  EXPECT_EQ(nameindx::run_nameindx(t.session()), Next::to("NUMINDEX"));
  EXPECT_EQ(t.row(22), "            CREATING NEW SORTED-NAME INDEX-FILE, `LIST.4'.");
  EXPECT_EQ(t.screen().attr_at(22, 13), platform::make_attr(14, 0));  // yellow on black
  EXPECT_EQ(t.row(24), "ENTRIES PROCESSED:  45 OF 45");
}

TEST(NameIndexFailures, InsufficientMemoryScreen) {
  TestSession t("x");
  tests::prepare_state(t.state(), 3);
  t.screen().cls();
  nameindx::show_insufficient_memory(t.session(), 1250);
  EXPECT_EQ(t.sounds(), (std::vector<std::string>{"beep", "beep", "beep"}));
  EXPECT_EQ(t.row(3),
            " INSUFFICIENT INTERNAL-MEMORY AVAILABLE TO STORE THE PRE-SORT FILE OF SELECTED-");
  EXPECT_EQ(t.row(4), std::string(27, ' ') + "ENTRIES PRIOR TO SORTING.");
  EXPECT_EQ(t.row(5), std::string(79, '-'));
  EXPECT_EQ(t.row(6), "");
  EXPECT_EQ(t.row(7),
            "ABLE TO PRE-PROCESS ONLY 1250 SELECTED-ENTRIES, EACH WITH A KEY-LENGTH OF 25");
  EXPECT_EQ(t.row(8), "");
  EXPECT_EQ(t.row(9), "PRESSING  ANY  KEY WILL RETURN YOU TO THE MAIN-`Quillary'-MENU.");
  EXPECT_EQ(t.screen().attr_at(9, 10), platform::make_attr(0, 7));  // " ANY " black on white
  EXPECT_EQ(t.screen().attr_at(9, 15), platform::make_attr(7, 0));
}

TEST(NameIndexPaths, HandBackAndUnknownCallers) {
  struct Case {
    int option;
    float index_path_flag;
    float acct_index_built;
    std::string next;
  };
  for (const Case& c : {Case{3, 0, 1, "MENU"}, Case{2, 1, 1, "MENU"}, Case{1, 0, 1, "ENTRYED"},
                        Case{1, 1, 0, "MENU"}, Case{2, 0, 0, "MENU"}, Case{5, 0, 0, "MENU"}}) {
    TestSession t;
    tests::prepare_state(t.state(), c.option);
    t.state().index_path_flag = c.index_path_flag;
    t.state().acct_index_built = c.acct_index_built;
    t.session().program_name = "NAMEINDX";
    EXPECT_EQ(nameindx::run_nameindx(t.session()), Next::to(c.next)) << "option " << c.option;
    EXPECT_EQ(t.state().acct_index_built, 0);
    if (c.acct_index_built == 0) {
      EXPECT_EQ(t.row(14), core::returning_line()) << c.option;
    }
  }
}

TEST(NameIndexPaths, DataEntryPathKeepsTheMasterOrderAndReturnsToDataEntry) {
  TestSession t;
  tests::prepare_state(t.state(), 1);
  t.state().index_path_flag = 0;
  t.state().resume_entry = 1;
  t.state().date_stamp = "Y900615";
  auto before = tests::random_entries(1300, 5, /*free_every=*/10);
  const std::string master = tests::master_bytes(before);
  t.write_file("LIST.1", master);
  t.write_file("LIST.6", "old additions");
  EXPECT_EQ(core::run_chain(t.session(), kIndexChain, "SELECT"), Next::to("ENTRYED"));
  EXPECT_EQ(t.read_file("LIST.1"), master);
  EXPECT_EQ(t.state().index_reuse, "S");
  EXPECT_EQ(t.state().resume_entry, 0);
  EXPECT_EQ(t.state().date_stamp, "Y900615");  // data entry's own answer stays
  // The 130 free records are in neither index; the entry count stays the master file's
  // record count, so new entries are still appended after the last record.
  EXPECT_EQ(t.state().entry_count, 1300);
  EXPECT_EQ(t.state().index_count, 1170);
  EXPECT_EQ(t.read_file("LIST.3"), core::index_info_line(1170));
  EXPECT_FALSE(std::filesystem::exists(t.path("LIST.6")));
  const std::string index = t.read_file("LIST.4");
  ASSERT_EQ(index.size(), 1171u * 29);
  EXPECT_EQ(index.substr(1170 * 29), core::name_index_sentinel());
  std::vector<std::uint16_t> named;
  for (std::size_t i = 0; i < 1170; ++i) {
    core::NameIndexRecord rec = core::NameIndexRecord::parse(index.substr(i * 29, 29));
    const core::MasterRecord& m = before[rec.record - 1];
    EXPECT_FALSE(m.is_free()) << rec.record;
    EXPECT_EQ(rec.key, core::plain_name_key(m));
    named.push_back(rec.record);
  }
  EXPECT_EQ(named, tests::expected_name_order(before, /*skip_free=*/true));
  const std::string accounts = t.read_file("LIST.8");
  ASSERT_EQ(accounts.size(), 1170u * 12);
  for (std::size_t i = 0; i < 1170; ++i) {
    const std::uint16_t r = core::read_record_number(accounts.substr(i * 12 + 8, 2));
    EXPECT_FALSE(before[r - 1].is_free()) << r;
    EXPECT_EQ(accounts.substr(i * 12, 8), before[r - 1].get(core::master::kAccount));
  }
}

// Data entry with duplicate checking on a data set whose name index is missing: ENTRYED,
// SELECT, NAMEINDX, NUMINDEX, NAMEINDX and back in ENTRYED's entry screen, which finds the
// name index complete and the opening questions answered.
TEST(NameIndexPaths, DataEntryBuildsTheMissingIndexAndComesBack) {
  TestSession t("NNYx");  // additions not printed, no date stamp, duplicate checking, a key
  tests::prepare_state(t.state(), 1);
  auto before = tests::random_entries(2600, 8, /*free_every=*/25);
  t.write_file("LIST.1", tests::master_bytes(before));
  core::ProgramRegistry chain = kIndexChain;
  chain["ENTRYED"] = &entryed::run_entryed;
  EXPECT_THROW(core::run_chain(t.session(), chain, "ENTRYED"), platform::ScriptExhausted);
  EXPECT_EQ(t.row(1).substr(0, 21), "Option-1 (DATA-ENTRY)");
  EXPECT_EQ(t.state().index_reuse, "N");  // "S" taken by data entry, which skipped its questions
  EXPECT_EQ(t.state().dup_check_wanted, "Y");
  EXPECT_EQ(t.read_file("LIST.1"), tests::master_bytes(before));
  // 104 of the 2600 records are free and in no index.
  EXPECT_EQ(t.state().index_count, 2496);
  EXPECT_EQ(t.read_file("LIST.3"), core::index_info_line(2496));
  const std::string index = t.read_file("LIST.4");
  ASSERT_EQ(index.size(), 2497u * 29);
  auto records = records_of(index.substr(0, 2496 * 29), 29);
  EXPECT_TRUE(std::is_sorted(records.begin(), records.end()));
  EXPECT_EQ(records_of(t.read_file("LIST.8"), 12).size(), 2496u);
}

// A child process runs the index chain on the test's folder; the parent looks at what it left.
template <typename Setup>
int run_in_child(TestSession& t, Setup setup) {
  pid_t pid = fork();
  if (pid == 0) {
    setup();
    int code = 2;
    try {
      Next next = core::run_chain(t.session(), kIndexChain, "NAMEINDX");
      t.write_file("state.out", core::serialize(t.state()));
      code = next == Next::to("MENU") ? 0 : 1;
    } catch (...) {
      code = 4;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void prepare_option3(TestSession& t, const std::vector<core::MasterRecord>& entries) {
  tests::prepare_state(t.state(), 3);
  t.write_file("LIST.1", tests::master_bytes(entries));
  ASSERT_EQ(select::run_select(t.session()), Next::to("NAMEINDX"));
}

// Both ways of gathering ORGLISTT: one pass per window, and beyond two windows the regions
// of ORGLISTT filled in one pass over the master file.
TEST(NameIndexOption3, FullDiskWhileRewritingKeepsTheMasterFileAsItWas) {
  for (const std::size_t n : {4000u, 30000u}) {
    TestSession t;
    auto before = tests::random_entries(n, 21, /*free_every=*/13);
    prepare_option3(t, before);
    const std::string master = t.read_file("LIST.1");
    // Files may grow to half the master's size: the indexes fit, ORGLISTT does not.
    const rlim_t limit = master.size() / 2;
    int code = run_in_child(t, [&] {
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit rl {
        limit, limit
      };
      setrlimit(RLIMIT_FSIZE, &rl);
    });
    ASSERT_EQ(code, 0) << n;
    EXPECT_EQ(t.read_file("LIST.1"), master) << n;
    auto state = core::parse_chain_state(t.read_file("state.out"));
    ASSERT_TRUE(state.has_value()) << n;
    EXPECT_EQ(state->date_stamp, "2") << n;
    EXPECT_FALSE(std::filesystem::exists(t.path("ORGLISTT"))) << n;
    EXPECT_FALSE(std::filesystem::exists(t.path("SRTDNMT"))) << n;
    // The indexes describe the master file in its old order.
    const auto order = tests::expected_name_order(before, true);
    const std::string index = t.read_file("LIST.4");
    ASSERT_EQ(index.size(), (order.size() + 1) * 29) << n;
    for (std::size_t i = 0; i < order.size(); ++i)
      ASSERT_EQ(core::NameIndexRecord::parse(index.substr(i * 29, 29)).record, order[i]) << n;
    EXPECT_EQ(t.read_file("LIST.3"), core::index_info_line(static_cast<long>(order.size()))) << n;
    auto accounts = records_of(t.read_file("LIST.8"), 12);
    EXPECT_EQ(accounts.size(), order.size()) << n;
    EXPECT_TRUE(std::is_sorted(accounts.begin(), accounts.end())) << n;
    for (const auto& a : accounts) {
      core::AccountIndexRecord rec = core::AccountIndexRecord::parse(a);
      ASSERT_EQ(rec.account, before[rec.record - 1].get(core::master::kAccount)) << n;
    }
  }
}

// What a reorder leaves: its outcome and the three files written in name order.
struct Reordered {
  nameindx::ReorderResult result;
  std::string master, name_index, accounts;
};

// The pre-sort file SELECT writes (every entry in use, in master order), optionally damaged,
// sorted into the name index; then the master reorder alone, by the given method.
Reordered reorder_by(const std::vector<core::MasterRecord>& entries,
                     const nameindx::ReorderMethod& method,
                     const std::function<std::string(const std::string&)>& damage) {
  TestSession t;
  tests::prepare_state(t.state(), 3);
  t.write_file("LIST.1", tests::master_bytes(entries));
  std::string prsrtf;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].is_free())
      prsrtf +=
          core::NameIndexRecord{core::plain_name_key(entries[i]), static_cast<std::uint16_t>(i + 1)}
              .format();
  t.write_file("PRSRTF", damage(prsrtf));
  const nameindx::Paths paths = nameindx::resolve_paths(t.session());
  const std::uint64_t n = nameindx::build_name_index(t.session(), paths);
  Reordered r;
  r.result = nameindx::reorder_master(t.session(), paths, n, method);
  r.master = t.read_file("LIST.1");
  r.name_index = t.read_file("LIST.4");
  r.accounts = t.read_file("LIST.8");
  return r;
}

// Gathering the entries through the regions of ORGLISTT gives the bytes of one pass per
// window: around the window boundaries (more windows than a window holds entries among
// them), with free records, repeated names, and with pre-sort files that do not fit.
TEST(NameIndexOption3, GatheringByRegionsWritesWhatThePassesWrite) {
  const auto keep = [](const std::string& p) { return p; };
  const auto short_by_one = [](const std::string& p) { return p.substr(0, p.size() - 29); };
  const auto one_twice = [](const std::string& p) {
    return p.size() < 58 ? p : p.substr(0, p.size() - 29) + p.substr(29, 29);
  };
  struct Case {
    std::size_t n, free_every;
    std::uint64_t window;
    std::function<std::string(const std::string&)> damage;
    nameindx::ReorderResult want;
  };
  using R = nameindx::ReorderResult;
  const std::vector<Case> cases = {
      {0, 0, 4, keep, R::kDone},
      {1, 0, 4, keep, R::kDone},
      {4, 0, 4, keep, R::kDone},
      {5, 0, 4, keep, R::kDone},
      {8, 0, 4, keep, R::kDone},
      {9, 0, 4, keep, R::kDone},
      {13, 5, 4, keep, R::kDone},
      {16, 0, 4, keep, R::kDone},
      {29, 3, 4, keep, R::kDone},
      {300, 7, 4, keep, R::kDone},
      {300, 7, 4, short_by_one, R::kIndexUnfit},
      {300, 7, 4, one_twice, R::kIndexUnfit},
      {16384, 0, 8192, keep, R::kDone},
      {16386, 17, 8192, keep, R::kDone},
      {24577, 0, 8192, keep, R::kDone},
      {65535, 11, 8192, keep, R::kDone},
  };
  for (const Case& c : cases) {
    const auto entries = tests::random_entries(c.n, static_cast<unsigned>(c.n), c.free_every);
    const Reordered want = reorder_by(entries, {c.window, /*by_regions=*/false}, c.damage);
    const Reordered got = reorder_by(entries, {c.window, /*by_regions=*/true}, c.damage);
    const std::string what = "N = " + std::to_string(c.n) + ", window " + std::to_string(c.window);
    ASSERT_EQ(want.result, c.want) << what;
    EXPECT_EQ(got.result, want.result) << what;
    EXPECT_TRUE(got.master == want.master) << what;
    EXPECT_TRUE(got.name_index == want.name_index) << what;
    EXPECT_TRUE(got.accounts == want.accounts) << what;
    if (c.want != R::kDone) continue;
    const auto order = tests::expected_name_order(entries, /*skip_free=*/true);
    ASSERT_EQ(got.master.size(), order.size() * 255) << what;
    for (std::size_t i = 0; i < order.size(); ++i)
      ASSERT_EQ(got.master.substr(i * 255, 255), entries[order[i] - 1].format()) << what;
  }
}

// A pre-sort file that leaves entries out (shorter than the entry count says) or names one
// twice: the master file keeps its order, the user is told, and the indexes describe the
// master file as it stands.
TEST(NameIndexOption3, APresortFileThatDoesNotNameEveryEntryKeepsTheOrderAndSaysSo) {
  auto before = tests::random_entries(300, 41, /*free_every=*/9);
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> damage;
    std::size_t keys;
  };
  const std::vector<Case> cases = {
      {"short", [](const std::string& p) { return p.substr(0, 50 * 29); }, 50},
      {"a record twice",
       [](const std::string& p) { return p.substr(0, p.size() - 29) + p.substr(0, 29); }, 267},
  };
  for (const Case& c : cases) {
    for (bool answer_key : {false, true}) {
      TestSession t(answer_key ? "x" : "");
      prepare_option3(t, before);
      const std::string master = t.read_file("LIST.1");
      t.write_file("PRSRTF", c.damage(t.read_file("PRSRTF")));
      if (!answer_key) {
        // The notice waits for a key.
        EXPECT_THROW(core::run_chain(t.session(), kIndexChain, "NAMEINDX"),
                     platform::ScriptExhausted)
            << c.name;
        EXPECT_EQ(t.row(7),
                  "THE PRE-SORT FILE, `PRSRTF', DOES NOT NAME EVERY ENTRY OF THE MASTER-FILE ONCE.")
            << c.name;
        EXPECT_EQ(t.row(9),
                  "THE MASTER-FILE STAYS IN ITS PRESENT ORDER AND THE NAME-INDEX IS INCOMPLETE.")
            << c.name;
        EXPECT_EQ(t.row(11), "TRY THIS OPTION-#3, AGAIN.") << c.name;
        EXPECT_EQ(t.read_file("LIST.1"), master) << c.name;
        continue;
      }
      EXPECT_EQ(core::run_chain(t.session(), kIndexChain, "NAMEINDX"), Next::to("MENU")) << c.name;
      EXPECT_EQ(t.read_file("LIST.1"), master) << c.name;
      EXPECT_EQ(t.state().date_stamp, "2") << c.name;
      EXPECT_EQ(t.state().entry_count, 300) << c.name;
      EXPECT_EQ(t.read_file("LIST.4").size(), (c.keys + 1) * 29) << c.name;
      EXPECT_EQ(records_of(t.read_file("LIST.8"), 12).size(), 267u)
          << c.name;  // every entry in use
    }
  }
}

TEST(NameIndexOption3, AMasterFileThatIsALinkKeepsItsOrderAndStaysALink) {
  TestSession t;
  auto before = tests::random_entries(300, 41, /*free_every=*/9);
  tests::prepare_state(t.state(), 3);
  const std::string master = tests::master_bytes(before);
  t.write_file("elsewhere.1", master);
  std::filesystem::create_symlink(t.path("elsewhere.1"), t.path("LIST.1"));
  ASSERT_EQ(select::run_select(t.session()), Next::to("NAMEINDX"));
  core::run_chain(t.session(), kIndexChain, "NAMEINDX");
  EXPECT_TRUE(std::filesystem::is_symlink(t.path("LIST.1")));
  EXPECT_EQ(t.read_file("elsewhere.1"), master);
  EXPECT_EQ(t.state().date_stamp, "2");  // the order kept
  const auto order = tests::expected_name_order(before, true);
  EXPECT_EQ(t.read_file("LIST.3"), core::index_info_line(static_cast<long>(order.size())));
}

// Kills NAMEINDX at several moments of the reorder; the master file is always either the old
// one or the complete new one, and an index-info line only stands beside an index that
// describes the master file.
TEST(NameIndexOption3, KillDuringTheReorderLeavesTheOldOrTheNewMasterFile) {
  auto before = tests::random_entries(30000, 31, /*free_every=*/17);
  std::string old_master, new_master;
  {
    TestSession done;
    prepare_option3(done, before);
    old_master = done.read_file("LIST.1");
    core::run_chain(done.session(), kIndexChain, "NAMEINDX");
    new_master = done.read_file("LIST.1");
  }
  ASSERT_NE(old_master, new_master);
  // Moments: ORGLISTT started, a quarter, three quarters, complete (before the rename),
  // the master file just replaced, and the index-info line just written.
  const std::uint64_t full = new_master.size();
  struct Moment {
    const char* file;
    std::uint64_t size;
    bool replaced = false;  // wait until the file is another one (renamed over)
  };
  int seen_old = 0, seen_new = 0;
  for (const Moment& m :
       {Moment{"ORGLISTT", 0}, Moment{"ORGLISTT", full / 4}, Moment{"ORGLISTT", full * 3 / 4},
        Moment{"ORGLISTT", full}, Moment{"LIST.1", 0, true}, Moment{"LIST.3", 0}}) {
    TestSession t;
    prepare_option3(t, before);
    std::filesystem::remove(t.path("LIST.3"));
    struct stat original {};
    ::stat(t.path("LIST.1").c_str(), &original);
    pid_t pid = fork();
    if (pid == 0) {
      core::run_chain(t.session(), kIndexChain, "NAMEINDX");
      _exit(0);
    }
    const auto target = t.path(m.file);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      struct stat st {};
      if (::stat(target.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) >= m.size &&
          (!m.replaced || st.st_ino != original.st_ino))
        break;
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
        break;
      }
      if (std::chrono::steady_clock::now() > give_up) break;
    }
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    const std::string master = t.read_file("LIST.1");
    const bool is_old = master == old_master, is_new = master == new_master;
    EXPECT_TRUE(is_old || is_new) << m.file << " " << m.size;
    seen_old += is_old;
    seen_new += is_new;
    if (std::filesystem::exists(t.path("LIST.3"))) {
      const std::string index = t.read_file("LIST.4");
      const std::size_t n = index.size() / 29;
      ASSERT_GE(n, 1u);
      for (std::size_t i = 0; i + 1 < n; ++i) {
        core::NameIndexRecord rec = core::NameIndexRecord::parse(index.substr(i * 29, 29));
        ASSERT_EQ(rec.key, core::plain_name_key(core::MasterRecord::parse(
                               master.substr((rec.record - 1) * 255, 255))))
            << m.file << " " << m.size << " record " << i + 1;
      }
      // The account-number index beside it is sorted and names the entries of this master.
      const auto accounts = records_of(t.read_file("LIST.8"), 12);
      EXPECT_TRUE(std::is_sorted(accounts.begin(), accounts.end())) << m.file << " " << m.size;
      for (const auto& a : accounts) {
        core::AccountIndexRecord rec = core::AccountIndexRecord::parse(a);
        ASSERT_GE(rec.record, 1u);
        ASSERT_LE(rec.record * 255u, master.size());
        ASSERT_EQ(rec.account, master.substr((rec.record - 1) * 255 + 245, 8)) << m.file;
      }
    }
  }
  EXPECT_GT(seen_old, 0);
  EXPECT_GT(seen_new, 0);
  EXPECT_GT(seen_old + seen_new, 4);
}

}  // namespace
}  // namespace quillary

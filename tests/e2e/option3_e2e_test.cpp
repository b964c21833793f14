// Option 3 through the real executables: MENU, SELECT, NAMEINDX, NUMINDEX, NAMEINDX, MENU on
// a data set of 3000 entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/records.h"
#include "programs/index_test_data.h"
#include "support/files.h"
#include "support/launcher_run.h"

namespace quillary {
namespace {

namespace fs = std::filesystem;

using tests::read_bytes;
using tests::write_bytes;

// The generated entries are kept in memory as the reference: the run rewrites LIST.1 in place, so
// every later check is worked out from `before` and not from the file.
TEST(Option3EndToEnd, FromTheMainMenuThroughEveryIndexProgramAndBack) {
  tests::LauncherRun launch;
  const fs::path& data = launch.data;
  fs::create_directories(data);
  auto before = tests::random_entries(3000, 99, /*free_every=*/11);
  write_bytes(data / "LIST.1", tests::master_bytes(before));
  // The script has no keys for the programs between the two menus, so the dump also shows that the
  // chain got back without asking for one.
  const tests::LaunchOutcome r =
      launch.headless(launch.bin, "3<Enter><dump>", {"--data-set", "LIST"});
  // Only -1 is refused, since a script that runs out at the menu does not end with status 0.
  ASSERT_NE(r.status, -1) << r.out << r.err;

  // Back at the main menu with the key script used up there.
  const std::string dumps = launch.screens();
  const auto last = dumps.rfind("--- screen");
  ASSERT_NE(last, std::string::npos) << r.out << r.err;
  EXPECT_NE(dumps.find("MENU", last), std::string::npos) << dumps.substr(last, 200);

  const auto order = tests::expected_name_order(before, /*skip_free=*/true);
  const std::string master = read_bytes(data / "LIST.1");
  // Free records are dropped from the master itself, not just from the index. Stopping here on a
  // wrong size also keeps the substr calls below in range.
  ASSERT_EQ(master.size(), order.size() * 255);
  // `order` holds record numbers counted from 1: if order[0] is 5, bytes 0-254 must equal
  // before[4].
  for (std::size_t i = 0; i < order.size(); ++i)
    ASSERT_EQ(master.substr(i * 255, 255), before[order[i] - 1].format()) << "entry " << i + 1;
  const std::string index = read_bytes(data / "LIST.4");
  ASSERT_EQ(index.size(), (order.size() + 1) * 29);
  // Master and index share one order, so the third index record must point to record 3.
  for (std::size_t i = 0; i < order.size(); ++i)
    ASSERT_EQ(core::NameIndexRecord::parse(index.substr(i * 29, 29)).record, i + 1);
  EXPECT_EQ(index.substr(order.size() * 29), std::string(29, '*'));
  EXPECT_EQ(read_bytes(data / "LIST.3"), core::index_info_line(static_cast<long>(order.size())));
  const std::string accounts = read_bytes(data / "LIST.8");
  EXPECT_EQ(accounts.size(), order.size() * 12);
  // Neighbours are compared on their first 10 bytes, starting with bytes 0-9 against 12-21; equal
  // keys are allowed.
  for (std::size_t i = 12; i < accounts.size(); i += 12)
    ASSERT_LE(accounts.compare(i - 12, 10, accounts, i, 10), 0) << "account record " << i / 12;
  for (const char* work : {"PRSRTF", "TINDX", "MERGA", "ORGLISTT", "SRTDNMT"})
    EXPECT_FALSE(fs::exists(data / work)) << work;

  // The main menu tells what the run did.
  const std::string menu = dumps.substr(last);
  EXPECT_NE(menu.find("OPTION-3 DONE: " + std::to_string(order.size()) + " Entries indexed, " +
                      std::to_string(3000 - order.size()) + " free records left out."),
            std::string::npos)
      << menu;
  EXPECT_NE(menu.find("The MASTER-FILE is now in NAME-order"), std::string::npos) << menu;
}

}  // namespace
}  // namespace quillary

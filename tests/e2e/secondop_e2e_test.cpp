// Option 2 through the real executables: a change from the main menu, data entry's F2 path
// (with the name index built first) and back, and a save killed at any moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/records.h"
#include "programs/secondop_data.h"
#include "support/files.h"
#include "support/launcher_run.h"

namespace quillary {
namespace {

namespace fs = std::filesystem;
namespace m = core::master;

using tests::read_bytes;
using tests::write_bytes;

std::string record_of(const std::string& master, int n) {
  return master.size() >= static_cast<std::size_t>(255 * n)
             ? master.substr(static_cast<std::size_t>(255 * (n - 1)), 255)
             : std::string();
}

TEST(SecondopEndToEnd, AChangeFromTheMainMenu) {
  tests::LauncherRun launch;
  fs::create_directories(launch.data);
  const std::string before = tests::master_bytes(tests::six_entries());
  write_bytes(launch.data / "LIST.1", before);
  const std::string keys =
      "2<Enter>"
      "PE4<Enter>C<Enter><Enter><Enter><Enter><Enter><C-End>9 ELM ST<F10>"
      "<F1><dump>";
  const tests::LaunchOutcome r = launch.headless(launch.bin, keys, {"--data-set", "LIST"});
  ASSERT_NE(r.status, -1) << r.out << r.err;
  const auto dumps = launch.dumps();
  ASSERT_FALSE(dumps.empty()) << r.err;
  EXPECT_NE(dumps.back().find("--- screen 1 MENU"), std::string::npos) << dumps.back();

  std::string expected = before;
  expected.replace(3 * 255 + 88, 31, core::fit("9 ELM ST", 31));
  EXPECT_EQ(read_bytes(launch.data / "LIST.1"), expected);
}

TEST(SecondopEndToEnd, DataEntrysF2PathKeepsTheTypedEntry) {
  tests::LauncherRun launch;
  fs::create_directories(launch.data);
  write_bytes(launch.data / "LIST.1", tests::master_bytes(tests::six_entries()));
  const std::string keys =
      "1<Enter>"
      // No listing, no date stamp, duplicate checking: the name index is built first.
      "NNY<Enter>"
      "L<Enter>SMITH<Enter>JOHN<Enter>Q<Enter><Enter><Enter>7 NEW ROAD<F10>"
      // The report, F2 to Option 2, its street changed there, F10 back to data entry.
      "<F2>C<Enter><Enter><Enter><Enter><Enter><C-End>2 OLD LANE<F10><F10>"
      "<dump><F10><F10><F1>";
  const tests::LaunchOutcome r = launch.headless(launch.bin, keys, {"--data-set", "LIST"});
  ASSERT_NE(r.status, -1) << r.out << r.err;
  const auto dumps = launch.dumps();
  ASSERT_FALSE(dumps.empty()) << r.err;
  EXPECT_NE(dumps.front().find("ENTRYED"), std::string::npos) << dumps.front();
  EXPECT_NE(dumps.front().find("7 NEW ROAD"), std::string::npos) << dumps.front();

  const std::string master = read_bytes(launch.data / "LIST.1");
  ASSERT_EQ(master.size(), 7u * 255u) << dumps.front();
  EXPECT_EQ(core::MasterRecord::parse(record_of(master, 4)).get(m::kStreet),
            core::fit("2 OLD LANE", 31));
  const core::MasterRecord added = core::MasterRecord::parse(record_of(master, 7));
  EXPECT_EQ(core::plain_name_key(added), core::fit("SMITHJOHNQ", 25));
  EXPECT_EQ(added.get(m::kStreet), core::fit("7 NEW ROAD", 31));
}

// Runs `quillary` in a process group of its own and kills the whole group after `delay_us`.
void run_and_kill(const tests::LauncherRun& launch, const std::vector<std::string>& args,
                  int delay_us) {
  std::vector<std::string> all = {(launch.bin / "quillary").string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    unsetenv("QUILLARY_PRINTER");
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  setpgid(pid, pid);
  usleep(static_cast<useconds_t>(delay_us));
  kill(-pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

TEST(SecondopEndToEnd, ASaveKilledAtAnyMomentLeavesTheRecordOldOrNew) {
  tests::LauncherRun launch;
  fs::create_directories(launch.data);
  const std::vector<core::MasterRecord> entries = tests::six_entries();
  const std::string before = tests::master_bytes(entries);
  const tests::NameFiles names = tests::name_files(entries);
  std::string after = before;
  after.replace(1, 25, core::pack_name_key({"JONAS", "MARY", "A"}));
  write_bytes(launch.dir / "keys", "PE1<Enter>C<C-End>JONAS<F10>");
  const std::vector<std::string> args = {
      "--data",  launch.data.string(), "--headless", "--keys", (launch.dir / "keys").string(),
      "--start", "SECONDOP",           "--data-set", "LIST"};
  std::mt19937 rng(18);
  int old_seen = 0, new_seen = 0;
  for (int i = 0; i < 40; ++i) {
    write_bytes(launch.data / "LIST.1", before);
    write_bytes(launch.data / "LIST.4", names.index);
    write_bytes(launch.data / "LIST.3", names.info);
    write_bytes(launch.data / "LIST.6", "");
    run_and_kill(launch, args, static_cast<int>(rng() % 15000));
    const std::string master = read_bytes(launch.data / "LIST.1");
    ASSERT_TRUE(master == before || master == after) << "run " << i;
    (master == before ? old_seen : new_seen)++;
    // The name files are each whole: the old or the new form, never a part of one.
    const std::string index = read_bytes(launch.data / "LIST.4");
    EXPECT_EQ(index.size() % 29, 0u) << "run " << i;
    EXPECT_TRUE(core::is_name_index_sentinel(index.substr(index.size() - 29))) << "run " << i;
    EXPECT_EQ(read_bytes(launch.data / "LIST.6").size() % 29, 0u) << "run " << i;
  }
  // The runs were killed before the save and after it alike (reported, not required).
  std::printf("killed before the save: %d, after: %d\n", old_seen, new_seen);
}

}  // namespace
}  // namespace quillary

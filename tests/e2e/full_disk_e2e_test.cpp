// The whole system on a full disk, as real processes: the data directory or the hand-over
// folder on a small tmpfs (in a private mount namespace, as root; skipped elsewhere).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/files.h"
#include "support/launcher_run.h"
#include "support/small_disk.h"

namespace fs = std::filesystem;

namespace quillary {
namespace {

// Fills the file system of `dir` until a write fails.
void fill(const fs::path& dir) {
  std::ofstream out(dir / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (out.write(block.data(), block.size()) && out.flush()) {
  }
  out.close();
  std::ofstream small(dir / "filler2", std::ios::binary);
  for (int i = 0; i < 4096 && small.put('x') && small.flush(); ++i) {
  }
}

TEST(FullDisk, TheSystemStartsOnAFullDataDisk) {
  tests::LauncherRun l;
  tests::TmpfsDisk disk(l.data, 2 * 1024 * 1024);
  if (!disk.active()) GTEST_SKIP() << "needs root for a tmpfs in a private mount namespace";
  auto first = l.headless(l.bin, "", {"--data-set", "DEMO"});
  ASSERT_EQ(first.status, 3) << first.err;
  fill(l.data);
  auto r = l.headless(l.bin, "<dump>", {"--data-set", "DEMO"});
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find("free some space"), std::string::npos) << r.err;
  const auto dumps = l.dumps();
  ASSERT_EQ(dumps.size(), 1u) << r.err;
  EXPECT_NE(dumps[0].find("MAIN-MENU"), std::string::npos) << dumps[0];
}

TEST(FullDisk, AFullHandOverFolderEndsTheSystemSayingWhatToDo) {
  tests::LauncherRun l;
  const fs::path runtime = l.dir / "runtime";
  tests::TmpfsDisk disk(runtime, 64 * 1024);
  if (!disk.active()) GTEST_SKIP() << "needs root for a tmpfs in a private mount namespace";
  auto first = l.headless(l.bin, "", {"--data-set", "DEMO"});
  ASSERT_EQ(first.status, 3) << first.err;
  ::chmod(runtime.c_str(), 0700);
  fill(runtime);
  auto r = l.headless(l.bin, "1<Enter>", {"--data-set", "DEMO"}, {{"XDG_RUNTIME_DIR", runtime}});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("Free some space in " + runtime.string()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("start quillary again"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace quillary

// `quillary import` and `quillary export` as processes: the command line, and an import
// killed or stopped by a full disk while it writes, which leaves the data set as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/files.h"
#include "support/launcher_run.h"

namespace quillary::tests {
namespace {

namespace fs = std::filesystem;

// A CSV of n distinct people.
std::string people(int n) {
  std::string csv = "Last Name,First Name,Street,City,State,ZIP\r\n";
  for (int i = 0; i < n; ++i)
    csv += "Person" + std::to_string(i) + ",Pat,1 Elm St,Boston,MA,02134\r\n";
  return csv;
}

// The temporary files beside the data set's files (the writes not yet in place).
int temporary_files(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(".DEMO.", 0) == 0) ++n;
  return n;
}

class ExchangeCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first command makes the data folder, with the demo data set in it.
    const auto r = l.run(l.bin, {"export", "--data", l.data.string(), "--data-set", "DEMO"});
    ASSERT_EQ(r.status, 0) << r.err;
    demo = read_bytes(l.data / "DEMO.1");
    ASSERT_EQ(demo.size(), 241u * 255u);
  }
  LauncherRun l;
  std::string demo;
};

TEST_F(ExchangeCommand, ImportAndExportThroughTheCommandLine) {
  write_bytes(l.dir / "new.csv",
              "Last Name,First Name,City,ZIP\r\nM\xC3\xBCller,J\xC3\xB6rg,Albany,02134\r\n");
  auto r = l.run(l.bin, {"import", (l.dir / "new.csv").string(), "--data", l.data.string(),
                         "--data-set", "fresh"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("1 stored (entries 1 to 1)"), std::string::npos) << r.out;
  r = l.run(l.bin, {"export", "--data", l.data.string(), "--data-set", "FRESH"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("L,M\xC3\xBCller,J\xC3\xB6rg,,,,,,Albany,,02134,,,,,,900615,"),
            std::string::npos)
      << r.out;

  EXPECT_EQ(l.run(l.bin, {"import", "--help"}).status, 0);
  EXPECT_EQ(l.run(l.bin, {"import"}).status, 2);
  EXPECT_EQ(l.run(l.bin, {"export", "--format", "xml"}).status, 2);
  r = l.run(l.bin, {"import", "x.csv", "--data", l.data.string(), "--data-set", "../etc"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("1 to 8 letters or digits"), std::string::npos) << r.err;
}

TEST_F(ExchangeCommand, AKilledImportLeavesTheMasterFileAsItWas) {
  write_bytes(l.dir / "big.csv", people(2000));
  // The rejects report is a pipe nobody reads: the import stops there, its new files
  // written but not yet in place, until it is killed.
  const fs::path fifo = l.dir / "rejects.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string bin = (l.bin / "quillary").string();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(bin.c_str(), bin.c_str(), "import", (l.dir / "big.csv").c_str(), "--data", l.data.c_str(),
          "--data-set", "DEMO", "--rejects", fifo.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  for (int i = 0; i < 1000 && temporary_files(l.data) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(temporary_files(l.data), 0);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(read_bytes(l.data / "DEMO.1"), demo);
  EXPECT_FALSE(fs::exists(l.data / "DEMO.6"));
}

TEST_F(ExchangeCommand, AFullDiskStoresNothingAndSaysSo) {
  write_bytes(l.dir / "big.csv", people(2000));
  // Files may not grow past 40 KiB: the new master file (61 KB and more) cannot be written.
  const std::string cmd = "trap '' XFSZ; ulimit -f 40; exec '" + (l.bin / "quillary").string() +
                          "' import '" + (l.dir / "big.csv").string() + "' --data '" +
                          l.data.string() + "' --data-set DEMO";
  const int status = std::system(("bash -c \"" + cmd + "\" >'" + (l.dir / "out").string() +
                                  "' 2>'" + (l.dir / "err").string() + "'")
                                     .c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = read_bytes(l.dir / "err");
  EXPECT_NE(err.find("nothing was stored, data set DEMO is as it was"), std::string::npos) << err;
  EXPECT_EQ(read_bytes(l.data / "DEMO.1"), demo);
  EXPECT_EQ(temporary_files(l.data), 0);
}

}  // namespace
}  // namespace quillary::tests

// `quillary duplicates` as a real process on the demo data set (which holds one entry typed
// twice): the report, the CSV file, the not-duplicates file, and the command lines it
// refuses; it never writes into the data set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/near_duplicates.h"
#include "core/records.h"
#include "support/launcher_run.h"

namespace quillary::tests {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps each CR LF as it stands, which the CSV checks below rely on. A file that can't
// be opened comes back as an empty string, not as an error.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test builds its own data directory from three demo files. No DEMO.N is among them, so a
// test begins with no pair remembered as not duplicates.
struct DemoData {
  DemoData() {
    fs::create_directories(l.data);
    for (const char* f : {"DEMO.1", "DEMO.2", "NICKNAME.TXT"})
      fs::copy_file(fs::path(QUILLARY_SOURCE_DIR) / "data" / f, l.data / f);
  }
  // The subcommand and the data directory go in front of the test's own arguments. The vector is
  // taken by value, so the insertion leaves a caller's list, such as the const cases table,
  // unchanged.
  LaunchOutcome run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"duplicates", "--data", l.data.string()});
    return l.run(l.bin, args);
  }
  // Names only, in a set, so two listings compare equal whatever order the directory is read in. A
  // changed content does not show here; the tests compare the bytes of DEMO.1 for that.
  std::set<std::string> files() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(l.data)) out.insert(e.path().filename().string());
    return out;
  }
  LauncherRun l;
};

TEST(LauncherDuplicates, ReportsTheEntryTypedTwice) {
  DemoData d;
  const std::string master = read(d.l.data / "DEMO.1");
  const auto before = d.files();
  // The name is typed in small letters, while the report is expected to say DEMO.
  const LaunchOutcome r = d.run({"--data-set", "demo"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Near-duplicates in data set DEMO: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Group 1  score 100  same person\n"
                       "  Entry #    1  Thistlewood, Ida G"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  Entry #  241  Thistlewood, Ida G"), std::string::npos);
  EXPECT_NE(r.out.find("    1/241 (100): same last name, same first name, same street and ZIP, "
                       "same phone"),
            std::string::npos);
  EXPECT_EQ(d.files(), before);
  EXPECT_EQ(read(d.l.data / "DEMO.1"), master);

  // A pair remembered as not duplicates is left out.
  const std::string key1 = core::plain_name_key(core::MasterRecord::parse(master.substr(0, 255)));
  // Entry numbers start at 1 and a record takes 255 bytes, so entry 241 begins at byte 240 * 255 =
  // 61200.
  const std::string key241 =
      core::plain_name_key(core::MasterRecord::parse(master.substr(240 * 255, 255)));
  // The stream is a temporary, closed at the end of this statement, so the line is on disk before
  // the next run starts.
  std::ofstream(d.l.data / "DEMO.N", std::ios::binary)
      << core::format_not_duplicate({1, 241, key1, key241});
  const LaunchOutcome after = d.run({"--data-set", "DEMO"});
  ASSERT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(after.out.find("Entry #  241"), std::string::npos) << after.out;
}

TEST(LauncherDuplicates, WritesCsvAndRefusesADataSetFile) {
  DemoData d;
  const fs::path csv = d.l.dir / "dups.csv";
  LaunchOutcome r = d.run({"--data-set", "DEMO", "--csv", csv.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = read(csv);
  // The + 1 takes the line feed into the comparison, so the header's CR LF is checked too. Without
  // any line feed, npos + 1 wraps to 0 and the empty text fails the test.
  EXPECT_EQ(text.substr(0, text.find('\n') + 1),
            "group,score,kind,entry,name,address,phone,pair_score,reasons\r\n");
  EXPECT_NE(text.find("\r\n1,100,same person,1,\"Thistlewood, Ida G\",\"6032 "), std::string::npos)
      << text;
  EXPECT_NE(r.out.find("written to " + csv.string()), std::string::npos);

  const std::string master = read(d.l.data / "DEMO.1");
  // The small letters matter: the refusal has to hold even where demo.1 and DEMO.1 would be two
  // different files.
  r = d.run({"--data-set", "DEMO", "--csv", (d.l.data / "demo.1").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("is a file of the data set DEMO"), std::string::npos) << r.err;
  EXPECT_EQ(read(d.l.data / "DEMO.1"), master);

  // A CSV file in a folder that does not exist is named whole, so the folder can be seen.
  const fs::path lost = d.l.dir / "nofolder" / "dups.csv";
  r = d.run({"--data-set", "DEMO", "--csv", lost.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write " + lost.string()), std::string::npos) << r.err;
}

TEST(LauncherDuplicates, RefusesBadCommandLines) {
  DemoData d;
  // Status 2 stands for a command line that is wrong in itself, 1 for a sound one that can't be
  // carried out: ../ETC is refused as a name, NOSUCH only because no such data set exists.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"--min-score", "0"}, 2, "--min-score takes a whole number from 1 to 100"},
      {{"--min-score", "x"}, 2, "--min-score takes a whole number"},
      {{"--data-set", "../ETC"}, 2, "is no data-set name"},
      {{"--data-set", "NOSUCH"}, 1, "there is no data set NOSUCH"},
      {{"--csv"}, 2, "--csv needs a value"},
      {{"--frobnicate"}, 2, "unknown option --frobnicate"},
  };
  for (const auto& c : cases) {
    const LaunchOutcome r = d.run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.front();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  const LaunchOutcome help = d.run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: quillary duplicates"), std::string::npos);
}

}  // namespace
}  // namespace quillary::tests

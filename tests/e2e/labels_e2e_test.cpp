// Options 8 and 9 through the real executables on the demo data set: MENU, LBLSCRN1,
// LBLSCRN2, SELECT, LBLSCRN3 with its alignment menu, then LBLPRINT into the disk
// printer-file, compared with the stream `--start LBLPRINT` prints for the same answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/printer_codes.h"
#include "support/files.h"
#include "support/launcher_run.h"

namespace quillary {
namespace {

namespace fs = std::filesystem;
using tests::read_bytes;

// Screen 1: printer 80, no interface file, 3 labels across, one copy, no envelopes, margin
// 1; screen 2 as it stands; screen 3 accepted; labels in the printer; the alignment menu:
// width 24 (too long with the standard gap 5: the variables, a key), gap 3 with the
// vertical spacing kept (a test print), go.
const std::string kScreens =
    "N80<Down><Down>3<Down><Down><Down>1<Enter><Enter><Enter>G"
    "W24<Enter>xSY3<Enter>NG";
// LBLPRINT: into PRFL89, one set, the key wait.
const std::string kPrint = "F1<Enter>x";

// The fields the screens leave for LBLPRINT, for a run started straight at LBLPRINT.
std::vector<std::string> answers(int option, long entries) {
  std::vector<std::string> a = {"--start", "LBLPRINT"};
  const std::vector<std::string> fields = {"option_number=" + std::to_string(option),
                                           "printer_width=80",
                                           "printer_type=18",
                                           "labels_wanted=Y",
                                           "envelopes_wanted=N",
                                           "labels_across=3",
                                           "copies=1",
                                           "left_margin=1",
                                           "half_margin=1",
                                           "label_width=24",
                                           "label_gap=3",
                                           "vertical_spacing=0",
                                           "effects_wanted=N",
                                           "titles_wanted=N",
                                           "wildcard_wanted=N",
                                           "skip_line_wanted=N",
                                           "extra1_spec=N",
                                           "extra2_spec=N",
                                           "rearrange_wanted=N",
                                           "wp_file_wanted=N",
                                           "single_entry=N",
                                           "sort_direction=A",
                                           "entry_count=" + std::to_string(entries)};
  for (const std::string& f : fields) {
    a.push_back("--set");
    a.push_back(f);
  }
  for (int i = 1; i <= 6; ++i) {
    a.push_back("--set");
    a.push_back("line_effects[" + std::to_string(i) + "]=N");
  }
  return a;
}

long selected(const fs::path& data) {
  return static_cast<long>(read_bytes(data / "DEMO.7").size() / 4) - 1;
}

TEST(LabelsEndToEnd, Option8FromTheMainMenuPrintsWhatLblprintPrintsForTheSameAnswers) {
  tests::LauncherRun menu;
  const tests::LaunchOutcome r =
      menu.headless(menu.bin, "8<Enter>" + kScreens + kPrint, {"--data-set", "DEMO"});
  // The keys end at the run's last key wait (the key polls of a run take any typed ahead).
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const std::vector<std::string> dumps = menu.dumps();
  ASSERT_FALSE(dumps.empty());
  EXPECT_NE(dumps.back().find("END OF MASTER DATA-FILE. RETURNING TO THE MAIN-MENU."),
            std::string::npos)
      << dumps.back();
  const std::string labels = read_bytes(menu.data / "PRFL89");
  // Three across at margin 1, gap 3, 24 wide: a row of names from the demo data set.
  ASSERT_GT(labels.size(), 1000u);
  EXPECT_EQ(labels.find("\r\n"), 1u + 24 + 3 + 24 + 3 + 24);
  // The test print went to the printer, the run to the disk printer-file.
  EXPECT_NE(read_bytes(menu.data / "LPT1.PRN").find("ALIGNMENT PICTURE"), std::string::npos);

  tests::LauncherRun job;
  fs::create_directories(job.data);
  fs::copy(menu.data, job.data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove(job.data / "PRFL89");
  std::vector<std::string> args = answers(8, selected(menu.data));
  args.insert(args.begin(), {"--data-set", "DEMO"});
  const tests::LaunchOutcome j = job.headless(job.bin, kPrint + "x", args);
  ASSERT_EQ(j.status, 3) << j.out << j.err;
  EXPECT_TRUE(read_bytes(job.data / "PRFL89") == labels);
}

TEST(LabelsEndToEnd, Option9ReusesTheIndexWithTheZipCountQuestion) {
  tests::LauncherRun menu;
  // A first run selects by ZIP code and writes the ZIP-count file.
  const tests::LaunchOutcome first =
      menu.headless(menu.bin, "9<Enter>" + kScreens + kPrint, {"--data-set", "DEMO"});
  ASSERT_EQ(first.status, 3) << first.out << first.err;
  ASSERT_GT(read_bytes(menu.data / "DEMO.9").size(), 0u);
  // The next one reuses its index ("U") for the entries of ZIP-code groups under 10 ("N",
  // then "L"), and ends at the main menu.
  const tests::LaunchOutcome r = menu.headless(
      menu.bin, "9<Enter>U<dump>NL" + kScreens.substr(1) + kPrint, {"--data-set", "DEMO"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const std::vector<std::string> dumps = menu.dumps();
  ASSERT_GE(dumps.size(), 2u);
  EXPECT_NE(dumps[0].find("Do you wish to process ALL entries from INDX-file"), std::string::npos)
      << dumps[0];
  EXPECT_NE(dumps.back().find("MENU ---"), std::string::npos) << dumps.back();
  const std::string labels = read_bytes(menu.data / "PRFL89");
  ASSERT_GT(labels.size(), 1000u);

  tests::LauncherRun job;
  fs::create_directories(job.data);
  fs::copy(menu.data, job.data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove(job.data / "PRFL89");
  std::vector<std::string> args = answers(9, selected(menu.data));
  args.insert(args.begin(), {"--data-set", "DEMO"});
  for (const char* f : {"index_reuse=Y", "zipcount_filter=2"}) {
    args.push_back("--set");
    args.push_back(f);
  }
  const tests::LaunchOutcome j = job.headless(job.bin, kPrint, args);
  ASSERT_EQ(j.status, 3) << j.out << j.err;
  EXPECT_TRUE(read_bytes(job.data / "PRFL89") == labels);
}

// Printer type 17 with codes typed on the settings screen: the label run sends them, and
// they are what `quillary render` reads the stream with, from MENU.SET.
TEST(LabelsEndToEnd, TheSettingsScreensTypeSeventeenCodesReachTheLabelRunsBytes) {
  tests::LauncherRun menu;
  const std::string settings =
      "12<Enter>1<Enter>17<Enter>6<Enter>1<Enter>\\e#6<Enter>2<Enter>\\e#8\\x0D<Enter>"
      "<Esc><Enter>";
  const tests::LaunchOutcome r =
      menu.headless(menu.bin, settings + "8<Enter>" + kScreens + kPrint, {"--data-set", "DEMO"});
  ASSERT_EQ(r.status, 3) << r.out << r.err;
  const std::string labels = read_bytes(menu.data / "PRFL89");
  ASSERT_GT(labels.size(), 1000u);
  // The run and every row begin with the row's line-spacing code (6 per inch: no label of
  // the first row uses line 6); the row's text follows it as on type 18.
  const std::string six = "\x1b#6";
  ASSERT_EQ(labels.rfind(six + six, 0), 0u) << core::escape_printer_code(labels.substr(0, 80));
  EXPECT_EQ(labels.find("\r\n"), 2 * six.size() + 1 + 24 + 3 + 24 + 3 + 24);
  std::size_t rows = 0;
  for (std::size_t at = labels.find(six); at != std::string::npos; at = labels.find(six, at + 1))
    ++rows;
  EXPECT_GT(rows, 20u);
  EXPECT_NE(read_bytes(menu.data / "MENU.SET").find("USER-CODE-2=\\e#8\\x0D\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace quillary

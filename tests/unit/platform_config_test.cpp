// Settings from the environment and quillary.conf, and the clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "platform/config.h"

namespace quillary::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a new, empty data folder and removes it with its contents afterwards, so no
// settings carry over from one test to the next.
class PlatformConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be a writable array, because mkdtemp puts the real name over the X's in place.
    char tmpl[] = "/tmp/quillary-config-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(PlatformConfig, EnvironmentWinsOverTheConfFile) {
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the settings are loaded.
  std::ofstream(dir_ / "quillary.conf") << "# settings\n"
                                           "\n"
                                           "QUILLARY_PRINTER = command:lp -o raw\n"
                                           "QUILLARY_TODAY=1999-12-31 23:59:58\r\n"
                                           "QUILLARY_DRIVE_A=floppy\n"
                                           "QUILLARY_DRIVE_B=/mnt/b\n"
                                           "QUILLARY_HEADLESS=1\n"
                                           "PDF_PAPER=letter\n"
                                           "QUILLARY_PDF_FONT=mono\n"
                                           "not a setting\n";
  // QUILLARY_DATA comes from the environment list because it names the folder in which
  // quillary.conf is looked up.
  const Config c = Config::load_from({{"QUILLARY_DATA", dir_.string()},
                                      {"QUILLARY_TODAY", "2024-02-29 08:00:00"},
                                      {"QUILLARY_DRIVE_B", "/media/b"},
                                      {"QUILLARY_RUNTIME", "/run/q"},
                                      {"QUILLARY_PROGRAM_DIR", "/opt/q/bin"},
                                      {"QUILLARY_KEYS", "/k/keys.txt"},
                                      {"QUILLARY_SCREENS", "/k/screens.txt"},
                                      {"QUILLARY_PDF_FONT", "serif"}});
  EXPECT_EQ(c.data_dir, dir_);
  EXPECT_EQ(c.printer, "command:lp -o raw");
  EXPECT_EQ(c.today, "2024-02-29 08:00:00");
  EXPECT_EQ(c.drives.at('A'), dir_ / "floppy");  // relative to the data folder
  EXPECT_EQ(c.drives.at('B'), "/media/b");
  // A drive nobody set has no entry at all, so at() would throw for it.
  EXPECT_EQ(c.drives.count('C'), 0u);
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.runtime_dir, "/run/q");
  EXPECT_EQ(c.program_dir, "/opt/q/bin");
  EXPECT_EQ(c.keys_file, "/k/keys.txt");
  EXPECT_EQ(c.screens_file, "/k/screens.txt");
  EXPECT_EQ(c.extra.at("PDF_PAPER"), "letter");
  EXPECT_EQ(c.extra.at("QUILLARY_PDF_FONT"), "serif");
  // A setting that has its own member is not repeated in extra.
  EXPECT_EQ(c.extra.count("QUILLARY_PRINTER"), 0u);
}

TEST_F(PlatformConfig, DefaultsOnAFreshDataFolder) {
  // The slash at the end must be dropped on loading, since a path with it does not compare equal
  // to the same path without it.
  const Config c = Config::load_from({{"QUILLARY_DATA", dir_.string() + "/"}});
  EXPECT_EQ(c.data_dir, dir_);
  EXPECT_EQ(c.printer, "file:" + (dir_ / "LPT1.PRN").string());
  EXPECT_FALSE(c.today.has_value());
  EXPECT_TRUE(c.drives.empty());
  EXPECT_FALSE(c.headless);
  EXPECT_TRUE(c.runtime_dir.empty());
  // The programs sit beside the running executable.
  EXPECT_EQ(c.program_dir, fs::read_symlink("/proc/self/exe").parent_path());
}

TEST(PlatformClock, ParseAcceptsOnlyRealDatesInTheFixedForm) {
  const auto d = Clock::parse("2024-02-29 08:05:09");
  ASSERT_TRUE(d.has_value());
  const Clock fixed(d);
  EXPECT_EQ(fixed.date_text(), "02-29-2024");
  EXPECT_EQ(fixed.time_text(), "08:05:09");
  // Each text breaks one rule: 2023 has no 29 February, month 13, hour 24 and second 60 are out of
  // range, and the rest lack the time, use slashes, start with a blank or hold letters.
  for (const char* bad : {"2023-02-29 08:00:00", "2024-13-01 00:00:00", "2024-01-01 24:00:00",
                          "2024-01-01", "2024/01/01 00:00:00", "2024-01-01 00:00:60",
                          " 2024-01-01 00:00:00", "abcd-ef-gh ij:kl:mn"})
    EXPECT_FALSE(Clock::parse(bad).has_value()) << bad;
  // Without a fixed time the values change from run to run, so just their form can be checked.
  const Clock live;
  EXPECT_EQ(live.date_text().size(), 10u);
  EXPECT_EQ(live.time_text()[2], ':');
}

}  // namespace
}  // namespace quillary::platform

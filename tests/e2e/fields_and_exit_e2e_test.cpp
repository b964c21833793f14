// Options 13 and 14 through the real executables: a renamed field on the entry screen, the
// end of the system with the backup the launcher makes, and the saved run parameters and
// titles coming back when the system is started again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/records.h"
#include "support/files.h"
#include "support/launcher_run.h"

namespace quillary {
namespace {

namespace fs = std::filesystem;

using tests::read_bytes;
using tests::write_bytes;

TEST(FieldsAndExitEndToEnd, ARenamedFieldIsOnTheEntryScreenAfterwards) {
  tests::LauncherRun l;
  const auto r = l.headless(l.bin, "13<Enter>NPhone<Enter>1<Enter>NNN<dump><F1>14<Enter>ENN",
                            {"--data-set", "DEMO"});
  EXPECT_EQ(r.status, 0) << r.err;
  core::FieldNames want = core::default_field_names();
  want[1] = "Phonents.......(17).";
  EXPECT_EQ(read_bytes(l.data / "DEMO.2"), core::format_field_names(want));
  const auto d = l.dumps();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].rfind("--- screen 1 ENTRYED ---", 0), 0u);
  EXPECT_NE(d[0].find("\nPhonents.......(17)."), std::string::npos) << d[0];
}

TEST(FieldsAndExitEndToEnd, OptionFourteenBacksTheDataSetUpOnDriveA) {
  tests::LauncherRun l;
  const fs::path floppy = l.dir / "floppy";
  const auto r = l.headless(l.bin, "14<Enter>EYYa", {"--data-set", "DEMO"},
                            {{"QUILLARY_DRIVE_A", floppy.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("backup of data set DEMO: 3 files copied"), std::string::npos) << r.out;
  for (const char* f : {"DEMO.0", "DEMO.1", "DEMO.2"})
    EXPECT_EQ(read_bytes(floppy / f), read_bytes(l.data / f)) << f;
  EXPECT_FALSE(read_bytes(floppy / "DEMO.0").empty());
  EXPECT_FALSE(fs::exists(l.data / "ZOKZOK.BAT"));
  EXPECT_FALSE(fs::exists(l.data / "ZOKZOK.ZOK"));

  // Without a folder for the drive the backup is not made, and the exit status says so.
  const auto unset = l.headless(l.bin, "14<Enter>ENYa", {"--data-set", "DEMO"});
  EXPECT_EQ(unset.status, 4);
  EXPECT_NE(unset.err.find("drive A: has no folder"), std::string::npos) << unset.err;
}

TEST(FieldsAndExitEndToEnd, SavedRunParametersAndTitlesComeBackAtTheNextStart) {
  tests::LauncherRun l;
  // A first run leaves with these parameters saved.
  auto first = l.headless(l.bin, "EYN",
                          {"--data-set", "DEMO", "--start", "EXITSAVE", "--set", "copies=7",
                           "--set", "wildcard_text=Members, renew!", "--set", "set_count=3",
                           "--set", "set_from[3]=120", "--set", "set_value[3]=Dayton"});
  ASSERT_EQ(first.status, 0) << first.err;
  auto second =
      l.headless(l.bin, "13<Enter>Am,Capt.<Enter>E<Enter>14<Enter>EYN", {"--data-set", "DEMO"});
  ASSERT_EQ(second.status, 0) << second.err;
  const std::string saved = read_bytes(l.data / "DEMO.0");
  EXPECT_NE(saved.find("\"Members, renew!\""), std::string::npos);
  EXPECT_NE(saved.find("\r\n120,0\r\n\"\",\"\",\"Dayton\"\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\n\"Capt.\"\r\n"), std::string::npos);

  // The next start shows the title, and saving again writes the same file.
  auto third = l.headless(l.bin, "13<Enter>A<dump><F1>14<Enter>EYN", {"--data-set", "DEMO"});
  ASSERT_EQ(third.status, 0) << third.err;
  const auto d = l.dumps();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NE(d[0].find("\n     M       `Capt.'"), std::string::npos) << d[0];
  EXPECT_EQ(read_bytes(l.data / "DEMO.0"), saved);
}

TEST(FieldsAndExitEndToEnd, ADamagedRunParametersFileIsToldOnTheMenuAndNotUsed) {
  tests::LauncherRun l;
  ASSERT_EQ(
      l.headless(l.bin, "13<Enter>Am,Capt.<Enter>E<Enter>14<Enter>EYN", {"--data-set", "DEMO"})
          .status,
      0);
  const std::string saved = read_bytes(l.data / "DEMO.0");
  write_bytes(l.data / "DEMO.0", saved.substr(0, saved.size() / 2));
  const auto r =
      l.headless(l.bin, "<dump>13<Enter>A<dump><F1>14<Enter>ENN", {"--data-set", "DEMO"});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto d = l.dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NE(d[0].find("\nSaved Run-Parameters `DEMO.0' NOT used: "), std::string::npos) << d[0];
  EXPECT_NE(d[1].find("\n     M       `'"), std::string::npos) << d[1];
}

}  // namespace
}  // namespace quillary

// EXITSAVE run headless in one process: return or exit, the save of the run parameters,
// the clean-up of empty files, the backup offer and the batch file the launcher reads.
#include "programs/exitsave/exitsave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/program.h"
#include "core/records.h"
#include "core/run_parameters.h"
#include "launcher/backup.h"
#include "programs/exitsave/backup_batch.h"
#include "support/test_session.h"

namespace quillary {
namespace {

using core::Next;
using tests::TestSession;

// Has the form of a DOS directory listing; the folder for the backup pattern comes from its
// "Directory of" line.
constexpr const char* kMarker =
    "\r\n Volume in drive C is QUILLARY\r\n\r\n Directory of  C:\\LISTS\r\n\r\n";

// A session with a key script and the state and files of data set CLUB. The constructor writes its
// files before run() is called, so a test can replace files or change the state in between.
struct Exit {
  explicit Exit(const std::string& keys, long entries = 3) : t(keys) {
    core::ChainState& s = t.state();
    core::set_data_set_files(s, "CLUB");
    s.display_type = 7;
    s.option_number = 14;
    s.diskette_type = "1";
    s.rule_line = std::string(79, '-');
    s.home_directory = "C:\\QUILLARY";
    // Only the length matters for the number of entries: 255 bytes each, so the default 3 give 765
    // bytes and 0 gives an empty file.
    t.write_file("CLUB.1", std::string(static_cast<std::size_t>(255 * entries), 'x'));
    t.write_file("CLUB.2", core::format_field_names(core::default_field_names()));
  }
  // Gives the next program's name, "<end>" if the system ends, or "<exhausted>" if a key was
  // awaited after the script had run out. A test that expects "<end>" thus also checks that no
  // further key was asked for.
  std::string run() {
    try {
      Next n = core::run_chain(t.session(), {{"EXITSAVE", &exitsave::run_exitsave}}, "EXITSAVE");
      return n.ends_system() ? "<end>" : n.program;
    } catch (const platform::ScriptExhausted&) {
      return "<exhausted>";
    }
  }
  bool exists(const char* name) const { return std::filesystem::exists(t.path(name)); }
  TestSession t;
};

// Counts line feeds, so a CR LF pair counts once and a last line without one is not counted.
int lines_of(const std::string& file) {
  int n = 0;
  for (char c : file) n += c == '\n';
  return n;
}

TEST(ExitsaveCounts, DiskettesNeededByEntriesAndType) {
  struct Case {
    long entries;
    const char* type;
    long diskettes;
  };
  // 1421 and 1422 entries lie on either side of a step for type "1": one more entry raises the
  // need from 3 to 4. No entries at all still give 2.
  for (const Case& c : {Case{1421, "1", 3}, Case{1422, "1", 4}, Case{0, "1", 2}, Case{4760, "2", 3},
                        Case{2843, "3", 4}, Case{100, "4", 3}}) {
    SCOPED_TRACE(c.entries);
    EXPECT_EQ(exitsave::diskettes_needed(c.entries, c.type), c.diskettes);
  }
}

TEST(ExitsaveBatch, PatternAndBatchFileAsTheLauncherReadsThem) {
  // A file name that brings its own folder keeps it; the listing's C:\LISTS is not used.
  EXPECT_EQ(exitsave::data_set_pattern("C:\\DATA\\CLUB.1", std::string(kMarker)),
            "C:\\DATA\\CLUB.*");
  EXPECT_EQ(exitsave::data_set_pattern("CLUB.1", std::string(kMarker)), "C:\\LISTS\\CLUB.*");
  // In both listings the folder is on the fourth line. The root already ends in a backslash, which
  // must not be doubled.
  EXPECT_EQ(
      exitsave::data_set_pattern("CLUB.1", std::string(" x\r\n\r\n\r\n Directory of  C:\\\r\n")),
      "C:\\CLUB.*");
  // Without a listing the pattern gets only a leading backslash.
  EXPECT_EQ(exitsave::data_set_pattern("CLUB.1", std::nullopt), "\\CLUB.*");

  // The home directory is split into a drive line, "C:", and a "CD" line with the rest, as DOS
  // changes drive and folder separately.
  const std::string batch = exitsave::backup_batch("C:\\DATA\\CLUB.*", 'A', "C:\\QUILLARY");
  EXPECT_EQ(
      batch,
      "echo on\r\nBACKUP   C:\\DATA\\CLUB.*   A:\r\necho off\r\nC:\r\nCD\\QUILLARY\r\nRUN\r\n");
  // The launcher's own parser reads the text back, so a change to the batch file's form has to
  // suit both sides.
  launcher::ParsedBatch parsed = launcher::parse_backup_batch(batch);
  ASSERT_TRUE(parsed.request.has_value()) << parsed.error;
  EXPECT_EQ(parsed.request->data_set, "CLUB");
  EXPECT_EQ(parsed.request->drive, 'A');
  // The home directory's path is cut at 50 characters.
  const std::string home = "D:" + std::string(60, 'p');
  // The drive is taken off first, then 60 letters are cut to 50; the CR LF right after them proves
  // that no more follow.
  EXPECT_NE(
      exitsave::backup_batch("\\CLUB.*", 'B', home).find("\r\nCD" + std::string(50, 'p') + "\r\n"),
      std::string::npos);
}

TEST(Exitsave, RReturnsToTheMainMenuAndTouchesNothing) {
  // The wrong key x brings up the error line, the dump keeps that screen, and a small r is taken
  // like R.
  Exit e("x<dump>r");
  EXPECT_EQ(e.run(), "MENU");
  EXPECT_NE(e.t.dumps()[0].find(
                "ERROR. Answer must be either an `R'(Return) OR an `E'(Exit). Please try again."),
            std::string::npos);
  EXPECT_EQ(e.t.row(1),
            "End of `Quillary' System.                                            Option-# 14");
  EXPECT_EQ(e.t.row(12), "                 `CLUB.0' .");
  EXPECT_FALSE(e.exists("CLUB.0"));
  EXPECT_FALSE(e.exists("ZOKZOK.BAT"));
}

TEST(Exitsave, TheSaveWithNoSetsAndWithSetsTwoAndFiveOfSeven) {
  {
    // The keys are E for exit, Y to save the run parameters and N for no backup.
    Exit e("EYN");
    e.t.state().user_titles[2] = "Capt.";
    EXPECT_EQ(e.run(), "<end>");
    const std::string file = e.t.read_file("CLUB.0");
    EXPECT_EQ(lines_of(file), 55);
    EXPECT_NE(file.find("\r\n\"Capt.\"\r\n"), std::string::npos);
  }
  {
    Exit e("Ex<dump>yN");
    core::ChainState& s = e.t.state();
    // Of the seven sets only 2 and 5 get a range, which leaves gaps before, between and after
    // them.
    s.set_count = 7;
    s.set_from[2] = 10;
    s.set_to[2] = 12;
    s.set_from[5] = 241;
    s.set_to[5] = 241;
    EXPECT_EQ(e.run(), "<end>");
    EXPECT_NE(e.t.dumps()[0].find("ERROR. Answer must be either a `Y'(Yes) OR an `N'(No), Only."),
              std::string::npos);
    // The save lowers the count to the last set in use: 6 and 7 are empty and drop off, while the
    // gaps below 5 stay, so set 5 keeps its number when read back.
    EXPECT_EQ(s.set_count, 5);
    const std::string file = e.t.read_file("CLUB.0");
    EXPECT_EQ(lines_of(file), 55 + 8);
    core::ChainState back;
    // An empty result means that the file was read without an error.
    EXPECT_EQ(core::apply_run_parameters(file, back), "");
    EXPECT_EQ(back.set_from[5], 241);
  }
}

TEST(Exitsave, NLeavesAnOldRunParametersFileUntouched) {
  Exit e("ENN");
  e.t.write_file("CLUB.0", "old parameters\r\n");
  EXPECT_EQ(e.run(), "<end>");
  EXPECT_EQ(e.t.read_file("CLUB.0"), "old parameters\r\n");
  EXPECT_FALSE(e.exists("ZOKZOK.BAT"));
}

TEST(Exitsave, AnEmptyDataSetIsToldAndItsEmptyFilesAreRemoved) {
  // The first x answers the "Press Any Key" message, which comes before the exit question; E and N
  // follow as usual.
  Exit e("<dump>xEN<dump>N", 0);
  // The constructor has put field names into this file, so it must be emptied here to count as an
  // empty file.
  e.t.write_file("CLUB.2", "");
  EXPECT_EQ(e.run(), "<end>");
  ASSERT_EQ(e.t.dumps().size(), 2u);
  EXPECT_NE(e.t.dumps()[0].find("\n                  Data-Set = `CLUB' Does NOT Contain Any Data.\n"
                                "\n\n\n\n                            Press Any Key to Continue."),
            std::string::npos)
      << e.t.dumps()[0];
  // The screen shows 0 for an empty data set, although diskettes_needed gives 2 for no entries of
  // type "1".
  EXPECT_NE(e.t.dumps()[1].find("YOU MAY NEED AS MANY AS  0  DISKETTES!"), std::string::npos);
  EXPECT_FALSE(e.exists("CLUB.1"));
  EXPECT_FALSE(e.exists("CLUB.2"));
}

TEST(Exitsave, TheBackupBatchFileForDriveA) {
  struct Case {
    const char* name;
    bool marker;
    const char* backup_line;
  };
  for (const Case& c : {Case{"with a marker file", true, "BACKUP   C:\\LISTS\\CLUB.*   A:"},
                        Case{"without one", false, "BACKUP   \\CLUB.*   A:"}}) {
    SCOPED_TRACE(c.name);
    // Both questions first get a wrong key: x where Y or N is asked, 1 where a drive letter is
    // asked. Each dump shows the screen at that point, and the small a must become "A:" in the
    // batch file.
    Exit e("EN<dump>x<dump>Y1<dump>a", 1422);
    if (c.marker) e.t.write_file("ZOKZOK.ZOK", kMarker);
    EXPECT_EQ(e.run(), "<end>");
    ASSERT_EQ(e.t.dumps().size(), 3u);
    EXPECT_NE(
        e.t.dumps()[0].find("           (IF DISKETTES, YOU MAY NEED AS MANY AS  4  DISKETTES!)"),
        std::string::npos)
        << e.t.dumps()[0];
    // Another key than Y or N asks again.
    EXPECT_NE(e.t.dumps()[1].find("Do you wish to save/BACKUP the Data-SET"), std::string::npos);
    EXPECT_EQ(e.t.dumps()[1].find("onto Drive"), std::string::npos);
    // The 1 was not accepted as a drive, so the question still stands.
    EXPECT_NE(e.t.dumps()[2].find("`BACKUP' onto Drive: ( A, B, C, D, E, F, . . . , Z ) ?"),
              std::string::npos);
    EXPECT_EQ(e.t.read_file("ZOKZOK.BAT"), std::string("echo on\r\n") + c.backup_line +
                                               "\r\necho off\r\nC:\r\nCD\\QUILLARY\r\nRUN\r\n");
    // The listing is removed once it has been used, while the data set's own files stay.
    EXPECT_FALSE(e.exists("ZOKZOK.ZOK"));
    EXPECT_TRUE(e.exists("CLUB.1"));
    EXPECT_EQ(e.t.row(1), "");  // the screen is cleared at the end
  }
}

TEST(Exitsave, AFailedWriteIsToldBeforeTheSystemEnds) {
  // The x after each dump answers an error message; between them, Y and a ask for the backup on
  // drive A.
  Exit e("EY<dump>xYa<dump>x");
  e.t.state().run_parameters_file = "Q:\\CLUB.0";  // a drive without a folder
  // A folder that is not empty stands under the batch file's name, so no file can be written
  // there.
  std::filesystem::create_directories(e.t.path("ZOKZOK.BAT") / "busy");
  // Neither failure stops the exit: the backup is still offered after the failed save, and the
  // system still ends.
  EXPECT_EQ(e.run(), "<end>");
  ASSERT_EQ(e.t.dumps().size(), 2u);
  EXPECT_NE(e.t.dumps()[0].find("ERROR. Run-Parameters NOT saved in `Q:\\CLUB.0'"),
            std::string::npos)
      << e.t.dumps()[0];
  EXPECT_NE(e.t.dumps()[1].find("ERROR. The BACKUP was NOT prepared (ZOKZOK.BAT)"),
            std::string::npos)
      << e.t.dumps()[1];
}

}  // namespace
}  // namespace quillary

// The `quillary` command end to end: real processes, a key script, the screens file and the
// exit status. Tests that need to see what a transfer hands over run the launcher from a
// program folder of their own, with the real MENU and small stand-in option programs that
// keep a copy of the hand-over and go back to the menu.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/chain_state.h"
#include "platform/runner.h"
#include "support/files.h"
#include "support/launcher_run.h"

namespace fs = std::filesystem;

namespace quillary {
namespace {

using Outcome = tests::LaunchOutcome;
using tests::read_bytes;
using tests::write_bytes;

class Launcher : public ::testing::Test, protected tests::LauncherRun {
 protected:
  Launcher() : LauncherRun("userdata") {}

  // A program folder with the launcher, the real MENU and stand-ins by name, and the
  // installation files where an installed launcher finds them (bin/../share/quillary).
  fs::path own_program_dir(const std::vector<std::pair<std::string, std::string>>& standins) {
    fs::path bin = dir / "bin";
    fs::create_directories(bin);
    for (const char* name : {"quillary", "MENU"})
      fs::copy_file(fs::path(QUILLARY_BIN_DIR) / name, bin / name);
    fs::create_directories(dir / "share" / "quillary");
    fs::copy(fs::path(QUILLARY_SOURCE_DIR) / "data", dir / "share" / "quillary",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    for (const auto& [name, script] : standins)
      write_bytes(bin / name, "#!/bin/sh\n" + script, true);
    return bin;
  }

  // Keeps the hand-over the stand-in was started with, then goes back to the menu.
  static std::string copy_handover_then_menu(const std::string& extra = "") {
    return "cp \"$QUILLARY_RUNTIME/handover\" \"$QUILLARY_DATA/got.handover\"\n"
           "echo \"$QUILLARY_RUNTIME\" > \"$QUILLARY_DATA/got.runtime\"\n"
           "stat -c %a \"$QUILLARY_RUNTIME\" > \"$QUILLARY_DATA/got.mode\"\n" +
           extra + "exec \"$QUILLARY_PROGRAM_DIR/MENU\"\n";
  }

  std::optional<core::ChainState> handed_over() const {
    auto h = platform::decode_handover(read_bytes(data / "got.handover"));
    if (!h) return std::nullopt;
    return core::parse_chain_state(h->chain_state);
  }
};

TEST_F(Launcher, HelpVersionAndBadCommandLines) {
  Outcome help = run(bin, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_NE(help.out.find("--start PROGRAM"), std::string::npos);
  Outcome version = run(bin, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("quillary ", 0), 0u);

  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},           {"--data"},
      {"--headless"},        {"--keys", "k"},
      {"--set", "copies=2"}, {"--data-set", "../etc"},
      {"--start", "A/B"},    {"--start", "LBLSCRN1", "--set", "no_such_field=1"},
  };
  for (const auto& args : bad) {
    Outcome r = run(bin, args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_NE(r.err.find("quillary: "), std::string::npos) << args[0];
  }
  EXPECT_FALSE(fs::exists(data));
}

// The first program gets Ctrl-C and Ctrl-\\ as the launcher was given them (ignored by a
// launcher started with them ignored) and the termination signals at their defaults; one
// that cannot be run is reported with status 127, as a shell does, and the runtime folder
// still goes.
TEST_F(Launcher, TheFirstProgramsSignalsAndOneThatCannotRun) {
  fs::path bin = own_program_dir({{"MENU",
                                   "grep '^SigIgn:' /proc/$$/status | cut -f2 > "
                                   "\"$QUILLARY_DATA/got.sigign\"\n"}});
  const fs::path wrapped = dir / "wrapped";
  fs::create_directories(wrapped);
  write_bytes(
      wrapped / "quillary",
      "#!/bin/sh\ntrap '' INT QUIT TERM HUP\nexec \"" + (bin / "quillary").string() + "\" \"$@\"\n",
      true);
  auto ignored_here = [](int sig) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    return now.sa_handler == SIG_IGN;
  };
  struct Case {
    fs::path launcher_dir;
    bool int_and_quit_ignored;
  };
  for (const Case& c :
       {Case{bin, ignored_here(SIGINT) && ignored_here(SIGQUIT)}, Case{wrapped, true}}) {
    Outcome r = run(c.launcher_dir, {"--data", data.string(), "--data-set", "DEMO"});
    ASSERT_EQ(r.status, 0) << r.err;
    const unsigned long mask = std::stoul(read_bytes(data / "got.sigign"), nullptr, 16);
    auto ignored = [mask](int sig) { return (mask >> (sig - 1) & 1) != 0; };
    EXPECT_EQ(ignored(SIGINT), c.int_and_quit_ignored) << c.launcher_dir;
    EXPECT_EQ(ignored(SIGQUIT), c.int_and_quit_ignored) << c.launcher_dir;
    EXPECT_FALSE(ignored(SIGTERM)) << c.launcher_dir;
    EXPECT_FALSE(ignored(SIGHUP)) << c.launcher_dir;
  }

  const fs::path runtime = dir / "rt";
  fs::create_directories(runtime);
  ::chmod(runtime.c_str(), 0700);
  write_bytes(bin / "MENU", "not a program\n", true);
  Outcome r = run(bin, {"--data", data.string(), "--data-set", "DEMO"},
                  {{"XDG_RUNTIME_DIR", runtime.string()}});
  EXPECT_EQ(r.status, 127);
  EXPECT_NE(r.err.find("quillary: cannot run " + (bin / "MENU").string() + ": "), std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_empty(runtime));
  EXPECT_FALSE(fs::exists(data / "ZOKZOK.ZOK"));
}

// `quillary import` and `quillary export` are the helper beside the programs, run in the
// launcher's place with the whole command line: its output and exit status are the
// command's. Without it the command names the file it could not run.
TEST_F(Launcher, ImportAndExportRunTheExchangeHelperBesideThePrograms) {
  fs::path bin = own_program_dir({});
  const fs::path helper = bin / "quillary-exchange";
  for (const char* command : {"import", "export"}) {
    Outcome r = run(bin, {command, "--data", data.string(), "--data-set", "DEMO"});
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_NE(r.err.find(std::string("quillary ") + command + ": " + helper.string() +
                         " is not installed"),
              std::string::npos)
        << r.err;
  }
  EXPECT_FALSE(fs::exists(data));

  write_bytes(helper, "#!/bin/sh\nprintf '[%s]' \"$@\"\necho oops >&2\nexit 7\n", true);
  for (const char* command : {"import", "export"}) {
    Outcome r = run(bin, {command, "a b.csv", "", "--data-set", "DEMO"});
    EXPECT_EQ(r.status, 7) << command;
    EXPECT_EQ(r.out, std::string("[") + command + "][a b.csv][][--data-set][DEMO]");
    EXPECT_EQ(r.err, "oops\n");
  }
}

// A clock or a printer setting that no program could use is reported before the system
// starts (from the environment or from quillary.conf), never met later as a clock that is
// not fixed or as a printer that seems to be switched off.
TEST_F(Launcher, UnusableClockAndPrinterSettingsAreReportedAtTheStart) {
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"QUILLARY_TODAY", "1990-06-15"}, {"QUILLARY_TODAY", "1990-02-30 10:00:00"},
      {"QUILLARY_PRINTER", "lpt1"},     {"QUILLARY_PRINTER", "off:x"},
      {"QUILLARY_PRINTER", "off:"},
  };
  for (const auto& [key, value] : bad) {
    Outcome r = headless(bin, "14<Enter>", {"--data-set", "DEMO"}, {{key, value}});
    EXPECT_EQ(r.status, 1) << key << "=" << value;
    EXPECT_NE(r.err.find(key + " '" + value + "'"), std::string::npos) << r.err;
  }
  // The same from the data directory's quillary.conf; the environment wins over it.
  write_bytes(data / "quillary.conf", "QUILLARY_PRINTER=paper\n");
  Outcome from_file = headless(bin, "14<Enter>", {"--data-set", "DEMO"});
  EXPECT_EQ(from_file.status, 1);
  EXPECT_NE(from_file.err.find("QUILLARY_PRINTER 'paper'"), std::string::npos) << from_file.err;
  Outcome env_wins =
      headless(bin, "14<Enter>ENN", {"--data-set", "DEMO"}, {{"QUILLARY_PRINTER", "off:2"}});
  EXPECT_EQ(env_wins.status, 0) << env_wins.err;
}

TEST_F(Launcher, FirstUseCreatesTheDataDirectoryWithTheDemoDataSet) {
  Outcome r = headless(bin, "<dump>");
  EXPECT_EQ(r.status, 3);  // the key script is used up at the data-set question
  EXPECT_EQ(read_bytes(data / "DEMO.1"),
            read_bytes(fs::path(QUILLARY_SOURCE_DIR) / "data" / "DEMO.1"));
  EXPECT_TRUE(fs::exists(data / "DEMO.2"));
  EXPECT_TRUE(fs::exists(data / "quillary.conf"));
  EXPECT_FALSE(fs::exists(data / "ZOKZOK.ZOK"));
  auto d = dumps();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d[0].rfind("--- screen 1 MENU ---", 0), 0u);
  EXPECT_NE(d[0].find("CHOOSE or CREATE a DATA-SET"), std::string::npos);
  EXPECT_NE(d[0].find("DEMO ("), std::string::npos);
}

TEST_F(Launcher, AnOptionRunsItsProgramWithTheMenuFieldsAndComesBackToTheMenu) {
  fs::path bin = own_program_dir({{"LBLSCRN1", copy_handover_then_menu()}});
  Outcome r = headless(bin, "<Enter><dump>8<Enter><dump>14<Enter>");
  // No exit program in this folder: Option 14 ends the system from the menu.
  EXPECT_EQ(r.status, 0) << r.err;
  auto d = dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NE(d[0].find("MAIN-MENU"), std::string::npos);
  EXPECT_NE(d[0].find("Data-Set = `DEMO'"), std::string::npos);
  EXPECT_EQ(d[1].rfind("--- screen 2 MENU ---", 0), 0u);  // numbering carried over
  EXPECT_NE(d[1].find("MAIN-MENU"), std::string::npos);

  auto s = handed_over();
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->option_number, 8);
  EXPECT_EQ(s->display_type, 7);
  EXPECT_EQ(s->data_set_name, "DEMO");
  EXPECT_EQ(s->master_file, "DEMO.1");
  EXPECT_EQ(s->selection_index_file, "DEMO.7");
  EXPECT_EQ(s->rule_line, std::string(79, '-'));
  EXPECT_EQ(s->printer_type, 18);
  // The private runtime folder: mode 0700 while the system runs, gone once it has ended.
  EXPECT_EQ(read_bytes(data / "got.mode"), "700\n");
  std::string runtime = read_bytes(data / "got.runtime");
  ASSERT_FALSE(runtime.empty());
  runtime.pop_back();
  EXPECT_FALSE(fs::exists(runtime));
}

// What a killed system left behind: runtime folders no running system holds, and the
// temporary files of unfinished replacements in the data directory, which go at the next
// start unless another running system works on that data directory.
TEST_F(Launcher, LeftoversOfAKilledSystemAreClearedAtTheNextStart) {
  for (const bool other_system_on_this_data : {false, true}) {
    const fs::path runtime = dir / (other_system_on_this_data ? "rt2" : "rt1");
    fs::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    Outcome first = headless(bin, "", {"--data-set", "DEMO"}, {{"XDG_RUNTIME_DIR", runtime}});
    ASSERT_EQ(first.status, 3) << first.err;
    // A system killed earlier, and one that is running now (its owner file locked).
    const fs::path stale = runtime / "quillary-Stale1", live = runtime / "quillary-Live01";
    fs::create_directories(stale);
    fs::create_directories(live);
    write_bytes(stale / "owner", data.string() + "\n");
    write_bytes(stale / "handover", "old");
    write_bytes(live / "owner",
                (other_system_on_this_data ? data.string() : std::string("/elsewhere")) + "\n");
    const int lock = ::open((live / "owner").c_str(), O_RDONLY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    write_bytes(data / ".MENU.SET.Ab12Cd", "half a settings file");
    write_bytes(data / ".notes", "the user's own");
    Outcome r = headless(bin, "", {"--data-set", "DEMO"}, {{"XDG_RUNTIME_DIR", runtime}});
    ::close(lock);
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live / "owner"));
    EXPECT_EQ(fs::exists(data / ".MENU.SET.Ab12Cd"), other_system_on_this_data);
    EXPECT_EQ(read_bytes(data / ".notes"), "the user's own");
    // The system's own folder is gone when it ends: only the live one stays.
    EXPECT_EQ(std::distance(fs::directory_iterator(runtime), fs::directory_iterator()), 1);
  }
}

TEST_F(Launcher, RealOptionProgramOrItsNotInstalledMessageThenF1BackToTheMenu) {
  Outcome r = headless(bin, "1<Enter><dump><F1><dump>", {"--data-set", "DEMO"});
  EXPECT_EQ(r.status, 3) << r.err;
  auto d = dumps();
  ASSERT_GE(d.size(), 2u);
  const std::string& reached = d[0];
  ASSERT_TRUE(reached.rfind("--- screen 1 ENTRYED ---", 0) == 0 ||
              reached.rfind("--- screen 1 MENU ---", 0) == 0)
      << reached;
  // Wherever F1 was pressed, the system is back at the main menu.
  EXPECT_NE(d[1].find("--- screen 2 MENU ---"), std::string::npos) << d[1];
  EXPECT_NE(d[1].find("MAIN-MENU"), std::string::npos);
}

TEST_F(Launcher, StartRunsTheNamedProgramWithTheMenuChainStateAndTheAssignments) {
  fs::path bin = own_program_dir({{"LBLSCRN1", copy_handover_then_menu()}});
  Outcome r = headless(bin, "<dump>14<Enter>",
                       {"--data-set", "club", "--start", "lblscrn1", "--set", "copies=3", "--set",
                        "label_layout[1][2]=Ames, Ann", "--set", "option_number=9"});
  EXPECT_EQ(r.status, 0) << r.err;
  auto s = handed_over();
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->option_number, 9);
  EXPECT_EQ(s->copies, 3);
  EXPECT_EQ(s->label_layout[1][2], "Ames, Ann");
  EXPECT_EQ(s->display_type, 7);
  EXPECT_EQ(s->data_set_name, "CLUB");
  EXPECT_EQ(s->field_names_file, "CLUB.2");
  EXPECT_TRUE(fs::exists(data / "CLUB.1"));  // created for the run
  auto d = dumps();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NE(d[0].find("Data-Set = `CLUB'"), std::string::npos);

  Outcome missing = headless(bin, "", {"--start", "NAMEINDX"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("NAMEINDX is not installed"), std::string::npos);
}

TEST_F(Launcher, BackupAfterTheExitCopiesTheDataSetToTheDriveFolder) {
  // A stand-in exit program that leaves the batch file the way the exit option writes it.
  std::string exitsave =
      "cp \"$QUILLARY_DATA/ZOKZOK.ZOK\" \"$QUILLARY_DATA/got.zok\"\n"
      "printf 'echo on\\r\\nBACKUP   C:\\\\QUILLARY\\\\DEMO.*   a:\\r\\necho off\\r\\n"
      "C:\\r\\nCD\\\\QUILLARY\\r\\nRUN\\r\\n' > \"$QUILLARY_DATA/ZOKZOK.BAT\"\n";
  fs::path bin = own_program_dir({{"EXITSAVE", exitsave}});
  fs::path drive = dir / "floppy";
  Outcome r = headless(bin, "14<Enter>", {"--data-set", "DEMO"}, {{"QUILLARY_DRIVE_A", drive}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_bytes(drive / "DEMO.1"), read_bytes(data / "DEMO.1"));
  EXPECT_EQ(read_bytes(drive / "DEMO.2"), read_bytes(data / "DEMO.2"));
  EXPECT_FALSE(fs::exists(drive / "quillary.conf"));
  EXPECT_NE(r.out.find("files copied"), std::string::npos);
  EXPECT_FALSE(fs::exists(data / "ZOKZOK.BAT"));
  // The directory listing the exit program reads: fourth line, after 15 characters.
  std::string zok = read_bytes(data / "got.zok");
  std::size_t line4 = 0;
  for (int i = 0; i < 3; ++i) line4 = zok.find('\n', line4) + 1;
  EXPECT_EQ(zok.substr(line4, 15), " Directory of  ");
  EXPECT_EQ(zok.substr(line4 + 15, 11), "C:\\QUILLARY");
}

TEST_F(Launcher, ABackupThatCannotBeMadeIsReportedAndNeverRunsTheBatchFile) {
  struct Case {
    const char* backup_line;
    std::vector<std::pair<std::string, std::string>> env;
    const char* message;
  };
  const std::string drive = (dir / "floppy").string();
  const Case cases[] = {
      {"BACKUP   C:\\\\QUILLARY\\\\DEMO.*   A:", {}, "has no folder"},
      {"BACKUP   ;touch${IFS}pwned;.*   A:", {{"QUILLARY_DRIVE_A", drive}}, "names no data set"},
      {"BACKUP   DEMO.*   $(id):", {{"QUILLARY_DRIVE_A", drive}}, "no drive letter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.backup_line);
    std::error_code ec;
    fs::remove_all(dir / "bin", ec);
    std::string exitsave =
        "printf '%s\\r\\n' '" + std::string(c.backup_line) + "' > \"$QUILLARY_DATA/ZOKZOK.BAT\"\n";
    fs::path bin = own_program_dir({{"EXITSAVE", exitsave}});
    Outcome r = headless(bin, "14<Enter>", {"--data-set", "DEMO"}, c.env);
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(data / "pwned"));
    EXPECT_FALSE(fs::exists(bin / "pwned"));
    EXPECT_FALSE(fs::exists(data / "ZOKZOK.BAT"));
  }
}

TEST_F(Launcher, ALeftOverBatchFileFromAnEarlierRunIsNotBackedUp) {
  fs::create_directories(data);
  fs::copy_file(fs::path(QUILLARY_SOURCE_DIR) / "data" / "DEMO.1", data / "DEMO.1");
  write_bytes(data / "ZOKZOK.BAT", "BACKUP   DEMO.*   A:\r\n");
  fs::path drive = dir / "floppy";
  Outcome r = headless(own_program_dir({}), "14<Enter>", {"--data-set", "DEMO"},
                       {{"QUILLARY_DRIVE_A", drive}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(drive / "DEMO.1"));
  EXPECT_FALSE(fs::exists(data / "ZOKZOK.BAT"));
}

}  // namespace
}  // namespace quillary

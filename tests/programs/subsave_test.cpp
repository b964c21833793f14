// SUBSAVE: the sub-file's name and destination, the entries it takes (in the run's order,
// through the selection index or the master file as it is), appending, diskettes filled to
// their capacity, full disks and the reports of a copy cut short, and the hand-over.
#include "programs/subsave/subsave.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/program.h"
#include "core/records.h"
#include "platform/headless/headless_console.h"
#include "programs/index_test_data.h"
#include "programs/select/select.h"
#include "programs/subsave/sub_file.h"
#include "support/files.h"

namespace quillary {
namespace {

namespace fs = std::filesystem;
using core::Next;

TEST(SubsaveName, TrailingBlanksDotsAndTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"A:LIST.5 ", "A:LIST.5"},        {"LIST.", "LIST.5"},    {"LIST", "LIST.5"},
      {"LIST.5.5", "LIST.5"},           {"LIST..", "LIST.5"},   {"LIST.55", "LIST.55.5"},
      {"C:\\SUBS\\X", "C:\\SUBS\\X.5"}, {"LIST.7", "LIST.7.5"},
  };
  for (const auto& [typed, want] : cases) EXPECT_EQ(subsave::sub_file_name(typed), want) << typed;
  EXPECT_EQ(subsave::drive_of("a:LIST.5"), 'A');
  EXPECT_EQ(subsave::drive_of("LIST.5"), 'C');
}

// A headless session over a temporary data folder (LIST as the data set) with drive folders,
// whose console runs `on_wait` each time the program waits for a key: the moment a user
// changes the diskette.
class SubsaveRun {
 public:
  explicit SubsaveRun(const std::string& keys, std::vector<char> drives = {}) : dir_(make_dir()) {
    platform::Config config;
    config.data_dir = dir_ / "data";
    fs::create_directories(config.data_dir);
    config.runtime_dir = dir_ / "run";
    fs::create_directories(config.runtime_dir);
    config.printer = "file:" + (dir_ / "LPT1.PRN").string();
    config.today = "1990-06-15 10:30:00";
    config.headless = true;
    for (char d : drives) {
      config.drives[d] = dir_ / std::string(1, d);
      fs::create_directories(config.drives[d]);
    }
    auto console = std::make_unique<WaitingConsole>(platform::parse_key_script(keys), this);
    console_ = console.get();
    session_ = std::make_unique<core::Session>(std::move(config), std::move(console));
    tests::prepare_state(state(), 4);
    state().subfile_target = "H";
  }
  ~SubsaveRun() {
    session_.reset();
    std::error_code ec;
    for (const fs::path& m : mounts_) ::umount2(m.c_str(), MNT_DETACH);
    fs::remove_all(dir_, ec);
  }

  core::Session& session() { return *session_; }
  core::ChainState& state() { return session_->state; }
  fs::path data() const { return dir_ / "data"; }
  fs::path drive(char d) const { return dir_ / std::string(1, d); }
  fs::path dir() const { return dir_; }
  std::string row(int r) const { return platform::cp437_to_utf8(session_->screen.row_text(r)); }
  const std::vector<std::string>& dumps() const { return console_->dumps(); }
  std::string all_dumps() const {
    std::string out;
    for (const auto& d : dumps()) out += d;
    return out;
  }

  // Called with the screen whenever the program waits for a key.
  std::function<void(const platform::Screen&)> on_wait;

  Next go() { return core::run_entry(*session_, &subsave::run_subsave); }

  // Master LIST.1 of `records`, and an index naming `order` (0 = the "**" end record).
  void master(const std::vector<core::MasterRecord>& records) {
    tests::write_bytes(data() / "LIST.1", tests::master_bytes(records));
  }
  void index(const std::vector<int>& order) {
    std::string bytes;
    for (int n : order)
      bytes += n == 0 ? core::SelectionRecord::end_record()
                      : core::SelectionRecord{static_cast<std::uint16_t>(n)}.format();
    tests::write_bytes(data() / "LIST.7", bytes);
  }

  // A tmpfs of `bytes` mounted on `where` in a private mount namespace (as root); false when
  // that is not possible here.
  bool small_disk(const fs::path& where, std::size_t bytes, bool read_only = false) {
    static bool unshared = ::unshare(CLONE_NEWNS) == 0 &&
                           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!unshared) return false;
    const std::string opts = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", where.c_str(), "tmpfs", read_only ? MS_RDONLY : 0, opts.c_str()) != 0)
      return false;
    mounts_.push_back(where);
    return true;
  }

 private:
  class WaitingConsole : public platform::HeadlessConsole {
   public:
    WaitingConsole(std::vector<platform::ScriptItem> script, SubsaveRun* owner)
        : HeadlessConsole(std::move(script), {}), owner_(owner) {}
    std::optional<platform::Key> read_key(const platform::Screen& screen, bool wait) override {
      if (wait && owner_->on_wait) owner_->on_wait(screen);
      return HeadlessConsole::read_key(screen, wait);
    }

   private:
    SubsaveRun* owner_;
  };

  static fs::path make_dir() {
    std::string pattern = (fs::temp_directory_path() / "quillary-subsave-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    return pattern;
  }

  fs::path dir_;
  WaitingConsole* console_ = nullptr;
  std::unique_ptr<core::Session> session_;
  std::vector<fs::path> mounts_;
};

std::vector<core::MasterRecord> people(int n) {
  std::vector<core::MasterRecord> out;
  for (int i = 1; i <= n; ++i) {
    tests::Person p;
    p.last = "PERSON" + std::to_string(i);
    p.first = "ANN";
    p.account = core::fit(std::to_string(i), 8);
    out.push_back(tests::l_entry(p));
  }
  return out;
}

bool screen_has(const platform::Screen& screen, const std::string& text) {
  for (int r = 1; r <= 25; ++r)
    if (platform::cp437_to_utf8(screen.row_text(r)).find(text) != std::string::npos) return true;
  return false;
}

TEST(Subsave, HardDiskSubFileFromTheIndexByteForByte) {
  SubsaveRun r("<dump>SUB<Enter><dump>Y<dump><Enter>");
  std::vector<core::MasterRecord> m = people(6);
  m[1].set(core::master::kActive, "D");  // marked deleted: copied, as active
  m[2].set(core::master::kActive, " ");  // free: never copied
  m[3].set(core::master::kFormat, " ");  // no format code: never copied
  m[4] = tests::f_entry("ACME WORKS", {});
  r.master(m);
  // 9 names no master record; the "**" record ends the run before record 6.
  r.index({5, 2, 9, 3, 4, 1, 0, 6});
  r.state().entry_count = 7;
  r.state().mark_code = "D";
  EXPECT_EQ(r.go(), Next::to("LSTPRINT"));
  EXPECT_EQ(r.state().index_reuse, "S");

  core::MasterRecord second = m[1];
  second.set(core::master::kActive, "A");
  const std::string want = m[4].format() + second.format() + m[0].format();
  EXPECT_EQ(tests::read_bytes(r.data() / "SUB.5"), want);

  ASSERT_EQ(r.dumps().size(), 3u);
  EXPECT_NE(r.dumps()[0].find("ENTER the NAME you wish for the NEW or EXISTING"),
            std::string::npos);
  EXPECT_NE(r.dumps()[0].find("C:\\Subdir\\SubSubdir\\ALFALIST"), std::string::npos);
  EXPECT_NE(r.dumps()[1].find(
                " Is this the correct destination Filename (with path, ext., etc.)? (`Y'/`N')"),
            std::string::npos);
  EXPECT_NE(r.dumps()[1].find("\nSUB.5\n"), std::string::npos);
  EXPECT_NE(r.dumps()[2].find("is being written on the Hard-Disk as"), std::string::npos);
  EXPECT_NE(r.dumps()[2].find("the NEW-FILE called `SUB.5'."), std::string::npos);
}

TEST(Subsave, RecordNumber10794IsNotTheEndOfTheIndex) {
  // Record 10794 is stored as the bytes "**", as the end record is: only the last record of
  // the index ends it.
  SubsaveRun r("SUB<Enter>Y<Enter>");
  const std::vector<core::MasterRecord> m = people(10800);
  r.master(m);
  r.index({10794, 2, 0});
  r.state().entry_count = 2;
  EXPECT_EQ(r.go(), Next::to("LSTPRINT"));
  EXPECT_TRUE(tests::read_bytes(r.data() / "SUB.5") == m[10793].format() + m[1].format());
}

TEST(Subsave, MasterFileAsItIsWithoutTheIndex) {
  SubsaveRun r("C:SUB<Enter>Y<Enter>");
  std::vector<core::MasterRecord> m = people(4);
  m[2].set(core::master::kActive, " ");
  r.master(m);
  r.index({1, 0});  // not read: the run takes the master file itself
  r.state().as_is_run = 17;
  r.state().entry_count = 4;
  r.state().mark_code = "D";  // marking belongs to index runs
  r.state().option_number = 9;
  EXPECT_EQ(r.go(), Next::to("LBLSCRN3"));
  EXPECT_EQ(tests::read_bytes(r.data() / "SUB.5"), m[0].format() + m[1].format() + m[3].format());
}

TEST(Subsave, HandOverByOption) {
  struct Case {
    int option;
    const char* product;
    const char* target;
    const char* next;
    int option_after;
    const char* product_after;
  };
  const Case cases[] = {
      {4, "", "N", "LSTPRINT", 4, ""},    {7, "", "n", "LSTPRINT", 7, ""},
      {8, "", "N", "LBLSCRN3", 8, ""},    {9, "", "", "LBLSCRN3", 9, ""},
      {10, "l", "N", "LBLSCRN3", 8, "L"}, {10, "P", "N", "LSTPRINT", 4, "P"},
      {10, "", "N", "LSTPRINT", 4, ""},   {3, "", "H", "MENU", 3, ""},
      {10, "L", "H", "LBLSCRN3", 8, "L"}, {5, "", "h", "LSTPRINT", 5, ""},
  };
  for (const Case& c : cases) {
    const bool writes =
        std::string("Hh").find(c.target[0] ? c.target[0] : '-') != std::string::npos &&
        c.option >= 4 && c.option <= 10;
    SubsaveRun r(writes ? "SUB<Enter>Y<Enter>" : "");
    r.master(people(1));
    r.index({1, 0});
    r.state().entry_count = 1;
    r.state().option_number = static_cast<float>(c.option);
    r.state().order_product = c.product;
    r.state().subfile_target = c.target;
    EXPECT_EQ(r.go(), Next::to(c.next)) << c.option << c.target;
    EXPECT_EQ(r.state().option_number, c.option_after) << c.option;
    EXPECT_EQ(r.state().order_product, c.product_after) << c.option;
    EXPECT_EQ(fs::exists(r.data() / "SUB.5"), writes) << c.option << c.target;
    if (std::string(c.next) != "MENU") {
      EXPECT_EQ(r.state().index_reuse, "S");
    }
  }
}

TEST(Subsave, AppendsAtTheLastWholeEntry) {
  struct Case {
    const char* name;
    std::string tail;
    const char* notice;
  };
  const Case cases[] = {
      {"nothing after the entries", "", nullptr},
      {"an end mark", "\x1A\r\n",
       "(Its end-mark is dropped: the new entries follow its last entry.)"},
      {"a cut-off entry", std::string(100, 'Z'),
       "(Its cut-off last entry of 100 bytes is dropped: the new entries follow on.)"},
  };
  for (const Case& c : cases) {
    SubsaveRun r("SUB<Enter>Y<dump><Enter>");
    const std::vector<core::MasterRecord> m = people(3);
    r.master(m);
    r.index({3, 1, 0});
    r.state().entry_count = 2;
    const std::string old = m[1].format() + m[1].format();
    tests::write_bytes(r.data() / "SUB.5", old + c.tail);
    EXPECT_EQ(r.go(), Next::to("LSTPRINT")) << c.name;
    EXPECT_EQ(tests::read_bytes(r.data() / "SUB.5"), old + m[2].format() + m[0].format()) << c.name;
    const std::string& shown = r.dumps().at(0);
    EXPECT_NE(shown.find("APPENDED to the EXISTING"), std::string::npos) << c.name;
    EXPECT_NE(shown.find("Hard-Disk-File `SUB.5'."), std::string::npos) << c.name;
    if (c.notice) {
      EXPECT_NE(shown.find(c.notice), std::string::npos) << c.name;
    }
  }
}

TEST(Subsave, RefusedNamesAreAskedAgain) {
  // An empty name, a folder that does not exist, a drive without a folder, a folder of
  // that name, a file that holds no entries and a symbolic link; then a good name.
  SubsaveRun r(
      "<Enter><dump>"
      "NOSUCH\\SUB<Enter>Y<dump>"
      "Q:SUB<Enter>Y<dump>"
      "DIR<Enter>Y<dump>"
      "NOTES<Enter>Y<dump>"
      "LINK<Enter>Y<dump>"
      "N<Enter>n"
      "SUB<Enter>Y<Enter>");
  r.master(people(1));
  r.index({1, 0});
  r.state().entry_count = 1;
  fs::create_directories(r.data() / "DIR.5");
  const std::string notes(300, 'x');
  tests::write_bytes(r.data() / "NOTES.5", notes);
  tests::write_bytes(r.dir() / "elsewhere.5", "");
  fs::create_symlink(r.dir() / "elsewhere.5", r.data() / "LINK.5");
  EXPECT_EQ(r.go(), Next::to("LSTPRINT"));
  const auto& d = r.dumps();
  ASSERT_EQ(d.size(), 6u);
  EXPECT_NE(d[0].find("A NAME MUST BE GIVEN FOR THE SUB-FILE. Re-enter."), std::string::npos);
  EXPECT_NE(d[1].find("NON-EXISTENT or Invalid subdirectory =`NOSUCH\\SUB.5'. Re-enter."),
            std::string::npos);
  EXPECT_NE(d[2].find("NON-EXISTENT or Invalid subdirectory =`Q:SUB.5'. Re-enter."),
            std::string::npos);
  EXPECT_NE(d[3].find("NON-EXISTENT or Invalid subdirectory =`DIR.5'. Re-enter."),
            std::string::npos);
  EXPECT_NE(d[4].find("`NOTES.5' IS NOT A SUB-FILE OF ENTRIES (NOTHING WAS CHANGED). Re-enter."),
            std::string::npos);
  EXPECT_NE(d[5].find("`LINK.5' IS A SYMBOLIC LINK: IT IS NOT WRITTEN THROUGH. Re-enter."),
            std::string::npos);
  EXPECT_EQ(tests::read_bytes(r.dir() / "elsewhere.5"), "");
  EXPECT_EQ(tests::read_bytes(r.data() / "NOTES.5"), notes);
  EXPECT_FALSE(fs::exists(r.data() / "N.5"));  // N at the confirmation asked for the name again
  EXPECT_EQ(tests::read_bytes(r.data() / "SUB.5"), people(1)[0].format());
}

TEST(Subsave, ReadOnlyFolderIsABadDestination) {
  SubsaveRun r("RO\\SUB<Enter>Y<dump>SUB<Enter>Y<Enter>");
  r.master(people(1));
  r.index({1, 0});
  r.state().entry_count = 1;
  fs::create_directories(r.data() / "RO");
  // A read-only disk where one can be mounted (as root), else a folder without write
  // permission (which root could write all the same).
  const bool mounted = r.small_disk(r.data() / "RO", 64 * 1024, /*read_only=*/true);
  if (!mounted) {
    if (::geteuid() == 0) GTEST_SKIP() << "no read-only disk here, and root writes anywhere";
    fs::permissions(r.data() / "RO", fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_EQ(r.go(), Next::to("LSTPRINT"));
  EXPECT_NE(r.dumps().at(0).find("NON-EXISTENT or Invalid subdirectory =`RO\\SUB.5'."),
            std::string::npos);
  EXPECT_FALSE(fs::exists(r.data() / "RO" / "SUB.5"));
  if (!mounted) fs::permissions(r.data() / "RO", fs::perms::owner_all);
}

// Where a diskette's sub-file goes when the user takes the diskette out.
struct DisketteBox {
  std::vector<std::string> taken;  // the contents of each diskette filled and taken out
  void take_out(const fs::path& file) {
    taken.push_back(tests::read_bytes(file));
    fs::remove(file);
  }
};

std::string records(const std::vector<core::MasterRecord>& m, int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += m[static_cast<std::size_t>(i - 1)].format();
  return out;
}

TEST(Subsave, DiskettesFilledToTheirCapacity) {
  // 3000 entries on type-1 diskettes: 1421 and the end mark, 1421 and the end mark, 158.
  SubsaveRun r(
      "1"
      "A:SUB<Enter>Y"
      "<Enter>"
      "<Enter>"  // insert, written on
      "<Enter>"
      "<Enter>"  // full; written on
      "<Enter>"
      "<Enter>"         // full; written on
      "<dump><Enter>",  // remove and save
      {'A'});
  const std::vector<core::MasterRecord> m = people(3000);
  r.master(m);
  r.state().as_is_run = 17;
  r.state().entry_count = 3000;
  r.state().subfile_target = "D";
  DisketteBox box;
  r.on_wait = [&](const platform::Screen& screen) {
    if (screen_has(screen, "DISKETTE FULL WITH  1421 ENTRIES."))
      box.take_out(r.drive('A') / "SUB.5");
  };
  EXPECT_EQ(r.go(), Next::to("LSTPRINT"));
  ASSERT_EQ(box.taken.size(), 2u);
  const std::string mark = "\x1A\r\n";
  EXPECT_TRUE(box.taken[0] == records(m, 1, 1421) + mark);
  EXPECT_TRUE(box.taken[1] == records(m, 1422, 2842) + mark);
  EXPECT_TRUE(tests::read_bytes(r.drive('A') / "SUB.5") == records(m, 2843, 3000));
  EXPECT_NE(r.dumps().at(0).find("REMOVE AND SAVE DISKETTE IN DRIVE:-`A'."), std::string::npos);
}

TEST(Subsave, ExactlyOneDisketteFullGetsTheEndMarkAndNoFurtherPrompt) {
  SubsaveRun r("1a:SUB<Enter>Y<Enter><Enter><dump><Enter>", {'A'});
  const std::vector<core::MasterRecord> m = people(1421);
  r.master(m);
  r.state().as_is_run = 17;
  r.state().entry_count = 1421;
  r.state().subfile_target = "d";
  EXPECT_EQ(r.go(), Next::to("LSTPRINT"));
  EXPECT_TRUE(tests::read_bytes(r.drive('A') / "SUB.5") == records(m, 1, 1421) + "\x1A\r\n");
  EXPECT_NE(r.dumps().at(0).find("REMOVE AND SAVE DISKETTE IN DRIVE:-`A'."), std::string::npos);
}

TEST(Subsave, AFullDisketteAsksAtOnceForAnother) {
  // The diskette inserted already holds 1421 entries (type 1): the full message comes before
  // anything is written, then the insert prompt for the next diskette.
  SubsaveRun r(
      "1A:SUB<Enter>Y"
      "<Enter>"
      "<Enter>"
      "<dump><Enter>"
      "<dump><Enter>"
      "<Enter>"
      "<Enter>",
      {'A'});
  const std::vector<core::MasterRecord> m = people(3);
  r.master(m);
  r.index({2, 0});
  r.state().entry_count = 1;
  r.state().subfile_target = "D";
  const std::string full = records(people(1421), 1, 1421) + "\x1A\r\n";
  tests::write_bytes(r.drive('A') / "SUB.5", full);
  DisketteBox box;
  r.on_wait = [&](const platform::Screen& screen) {
    if (screen_has(screen, "DISKETTE FULL WITH  1421 ENTRIES."))
      box.take_out(r.drive('A') / "SUB.5");
  };
  EXPECT_EQ(r.go(), Next::to("LSTPRINT"));
  ASSERT_EQ(box.taken.size(), 1u);
  EXPECT_TRUE(box.taken[0] == full);  // untouched: nothing appended, its end mark kept
  EXPECT_TRUE(tests::read_bytes(r.drive('A') / "SUB.5") == m[1].format());
  EXPECT_NE(r.dumps().at(0).find("DISKETTE FULL WITH  1421 ENTRIES."), std::string::npos);
  EXPECT_NE(r.dumps().at(1).find("PLEASE DO  ONE  OF THE FOLLOWING"), std::string::npos);
}

TEST(Subsave, StoppingAtADisketteReportsWhatWasWrittenWhere) {
  SubsaveRun r(
      "1A:SUB<Enter>Y<Enter><Enter>"
      "R"
      "<dump><Enter>",
      {'A'});
  r.master(people(3000));
  r.state().as_is_run = 17;
  r.state().entry_count = 3000;
  r.state().subfile_target = "D";
  EXPECT_EQ(r.go(), Next::to("LSTPRINT"));
  const std::string& d = r.dumps().at(0);
  EXPECT_NE(d.find("COPYING WAS STOPPED."), std::string::npos);
  EXPECT_NE(d.find(" 1421 OF 3000 ENTRIES COPIED"), std::string::npos);
  EXPECT_NE(d.find(" 1421 ENTRIES IN `A:SUB.5' (DISKETTE 1)"), std::string::npos);
  EXPECT_EQ(d.find("REMOVE AND SAVE"), std::string::npos);
}

// The disk-full cases need a small disk: a tmpfs in a private mount namespace (as root), or
// where that cannot be had, a file-size limit on this process (a write past it fails as a
// full disk does).
class SmallDisk {
 public:
  SmallDisk(SubsaveRun& r, const fs::path& where, std::size_t bytes) {
    fs::create_directories(where);
    if (r.small_disk(where, bytes)) return;
    ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~SmallDisk() {
    if (limited_) ::setrlimit(RLIMIT_FSIZE, &old_);
  }

 private:
  rlimit old_{};
  bool limited_ = false;
};

TEST(Subsave, FullHardDiskStopsWithWholeEntriesOnly) {
  SubsaveRun r("SMALL\\SUB<Enter>Y<Enter><dump><Enter>");
  const std::vector<core::MasterRecord> m = people(300);
  r.master(m);
  r.state().as_is_run = 17;
  r.state().entry_count = 300;
  Next next;
  {
    SmallDisk disk(r, r.data() / "SMALL", 64 * 1024);
    next = r.go();
  }
  EXPECT_EQ(next, Next::to("LSTPRINT"));
  const std::string got = tests::read_bytes(r.data() / "SMALL" / "SUB.5");
  // 64 KB hold 257 entries and one byte: the byte is cut off.
  EXPECT_TRUE(got == records(m, 1, 257)) << got.size();
  const std::string& d = r.dumps().at(0);
  EXPECT_NE(d.find("THE HARD-DISK IS FULL."), std::string::npos);
  EXPECT_NE(d.find(" 257 OF 300 ENTRIES COPIED"), std::string::npos);
  EXPECT_NE(d.find(" 257 ENTRIES IN `SMALL\\SUB.5'"), std::string::npos);
}

TEST(Subsave, FullDisketteGoesOnWithTheEntryThatDidNotFit) {
  SubsaveRun r(
      "4A:SUB<Enter>Y<Enter><Enter>"
      "<dump><Enter>"
      "<Enter>"
      "<Enter>",
      {'A'});
  const std::vector<core::MasterRecord> m = people(300);
  r.master(m);
  r.state().as_is_run = 17;
  r.state().entry_count = 300;
  r.state().subfile_target = "D";
  DisketteBox box;
  // The user takes the full diskette out: its file goes off the small disk.
  r.on_wait = [&](const platform::Screen& screen) {
    if (screen_has(screen, "DISKETTE FULL WITH")) box.take_out(r.drive('A') / "SUB.5");
  };
  Next next;
  {
    SmallDisk disk(r, r.drive('A'), 64 * 1024);
    next = r.go();
  }
  EXPECT_EQ(next, Next::to("LSTPRINT"));
  ASSERT_EQ(box.taken.size(), 1u);
  EXPECT_TRUE(box.taken[0] == records(m, 1, 257)) << box.taken[0].size();
  EXPECT_TRUE(tests::read_bytes(r.drive('A') / "SUB.5") == records(m, 258, 300));
  EXPECT_NE(r.dumps().at(0).find("DISKETTE FULL WITH  257 ENTRIES."), std::string::npos);
}

TEST(Subsave, AWriteThatKeepsFailingIsRetriedOrGivenUp) {
  // The disk turns read-only while the notice of what is written stands: the writes fail,
  // are tried again, and the user is asked; R tries again (the disk is writable by then), E
  // gives up with the report.
  for (const char answer : {'R', 'E'}) {
    SCOPED_TRACE(answer);
    SubsaveRun r(std::string("DISK\\SUB<Enter>Y<Enter>") + answer + "<dump><Enter>");
    const std::vector<core::MasterRecord> m = people(3);
    r.master(m);
    r.index({2, 3, 0});
    r.state().entry_count = 2;
    const fs::path disk = r.data() / "DISK";
    fs::create_directories(disk);
    if (!r.small_disk(disk, 64 * 1024)) GTEST_SKIP() << "no disk of our own to make read-only";
    bool asked = false;
    r.on_wait = [&](const platform::Screen& screen) {
      if (screen_has(screen, "is being written on the Hard-Disk"))
        ::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
      if (screen_has(screen, "PRESS `R' TO TRY AGAIN")) {
        asked = true;
        ::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT, nullptr);
      }
    };
    EXPECT_EQ(r.go(), Next::to("LSTPRINT"));
    EXPECT_TRUE(asked);
    const std::string got = tests::read_bytes(disk / "SUB.5");
    if (answer == 'R') {
      EXPECT_TRUE(got == records(m, 2, 3));
    } else {
      EXPECT_EQ(got, "");
      EXPECT_NE(r.all_dumps().find(" 0 OF 2 ENTRIES COPIED"), std::string::npos) << r.all_dumps();
      EXPECT_NE(r.all_dumps().find("NO ENTRY WAS WRITTEN TO THE SUB-FILE."), std::string::npos);
    }
  }
}

TEST(Subsave, SelectMarksTheMasterAndTheSubFileGetsActiveEntries) {
  // A listing run that marks its selected entries deleted and saves them as a sub-file:
  // SELECT marks them in the master file and hands over to SUBSAVE, which copies them
  // as active entries.
  SubsaveRun r("SUB<Enter>Y<Enter>");
  std::vector<core::MasterRecord> m = people(3);
  r.master(m);
  r.state().mark_code = "D";
  r.state().sort_direction = "X";
  const core::ProgramRegistry programs = {{"SELECT", &select::run_select},
                                          {"SUBSAVE", &subsave::run_subsave}};
  EXPECT_EQ(core::run_chain(r.session(), programs, "SELECT"), Next::to("LSTPRINT"));
  const std::string master = tests::read_bytes(r.data() / "LIST.1");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(master[static_cast<std::size_t>(i * 255 + 244)], 'D');
  EXPECT_EQ(tests::read_bytes(r.data() / "SUB.5"), records(m, 1, 3));
}

}  // namespace
}  // namespace quillary

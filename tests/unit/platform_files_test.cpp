// DOS names to host paths, fixed-length-record files, text files and atomic replace.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/files.h"

namespace quillary::platform {
namespace {

namespace fs = std::filesystem;

// Each test runs on its own fixture object and its own new folder, so no file carries over from
// one test to the next. Tests put bytes on disk directly with put and slurp, under exact host
// paths, and so check the classes under test against what is really in the files.
class PlatformFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quillary-files-XXXXXX";
    // mkdtemp fills in the X characters in place, so tmpl has to be a writable array, and root_
    // may be taken from it only after the call has succeeded.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    data_ = root_ / "data";
    drive_a_ = root_ / "floppy";
    fs::create_directories(data_);
    fs::create_directories(drive_a_ / "data");
  }
  void TearDown() override { fs::remove_all(root_); }
  void put(const fs::path& p, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the caller goes on. An existing file is emptied first.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Only drive A is given a folder. The tests that expect kNoDrive for B: and C: depend on that.
  FileSystem files() { return FileSystem(data_, {{'A', drive_a_}}); }
  fs::path root_, data_, drive_a_;
};

// Existing names are matched without regard to case, folder by folder: DATA finds data, then
// LIST.1 finds List.1. A:LIST.1 keeps its capitals because the file lies one folder deeper and the
// drive's top folder has no such entry.
TEST_F(PlatformFiles, DosNamesMapToTheDataFolderAndDrives) {
  put(data_ / "list.1", "x");
  put(drive_a_ / "data" / "List.1", "y");
  struct Case {
    const char* dos;
    fs::path want;
  } cases[] = {
      {"LIST.1", data_ / "list.1"},      // upper case finds the existing file
      {"  LIST.1  ", data_ / "list.1"},  // blanks around the name
      {"PRSRTF", data_ / "PRSRTF"},      // new files keep the given spelling
      {"A:LIST.1", drive_a_ / "LIST.1"},
      {"a:\\DATA\\LIST.1", drive_a_ / "data" / "List.1"},
      {"A:\\data\\NEW.5", drive_a_ / "data" / "NEW.5"},
      {".\\LIST.1", data_ / "list.1"},
  };
  const FileSystem fsys = files();
  for (const auto& c : cases) EXPECT_EQ(fsys.resolve(c.dos), c.want) << c.dos;
}

// Two refusals are told apart. A name that is malformed, empty or climbs out with .. is kBadName,
// while a well-formed name on a letter without a folder is kNoDrive. The digit in 1:X makes it a
// bad name, not a missing drive.
TEST_F(PlatformFiles, NamesThatLeaveTheFoldersOrLackADriveAreRefused) {
  struct Case {
    const char* dos;
    FileError::Kind kind;
  } cases[] = {
      {"..\\secret", FileError::Kind::kBadName},
      {"A:..\\secret", FileError::Kind::kBadName},
      {"DATA\\..\\..\\x", FileError::Kind::kBadName},
      {"../x", FileError::Kind::kBadName},
      {"/etc/passwd", FileError::Kind::kBadName},
      {"", FileError::Kind::kBadName},
      {"   ", FileError::Kind::kBadName},
      {"A:", FileError::Kind::kBadName},
      {"1:X", FileError::Kind::kBadName},
      {"B:LIST.1", FileError::Kind::kNoDrive},
      {"c:\\LIST.1", FileError::Kind::kNoDrive},
  };
  const FileSystem fsys = files();
  for (const auto& c : cases) {
    try {
      fsys.resolve(c.dos);
      // Reached only when resolve returns normally. Without it a name that was wrongly accepted
      // would go unnoticed.
      ADD_FAILURE() << "accepted " << c.dos;
    } catch (const FileError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.dos << ": " << e.what();
    }
  }
  try {
    fsys.resolve("B:X");
  } catch (const FileError& e) {
    EXPECT_STREQ(e.what(), "Drive B: is not available");
  }
}

TEST_F(PlatformFiles, ExistsSizeHarmlessDeleteAndRename) {
  const FileSystem fsys = files();
  put(data_ / "Work.7", std::string(10, 'a'));
  EXPECT_TRUE(fsys.exists("WORK.7"));
  EXPECT_EQ(fsys.size("WORK.7"), 10u);
  // A missing file counts as empty and is not an error, so a caller that must tell the two apart
  // has to ask exists.
  EXPECT_EQ(fsys.size("MISSING"), 0u);
  EXPECT_NO_THROW(fsys.remove("MISSING"));
  put(data_ / "NEW", "new");
  fsys.rename("NEW", "WORK.7");  // replaces the existing file
  // The new contents sit under the old spelling, because WORK.7 was resolved to the existing
  // Work.7 before the rename.
  EXPECT_EQ(slurp(data_ / "Work.7"), "new");
  EXPECT_FALSE(fsys.exists("NEW"));
  fsys.remove("work.7");
  EXPECT_FALSE(fsys.exists("WORK.7"));
  EXPECT_THROW(fsys.rename("NONE", "OTHER"), FileError);
}

TEST_F(PlatformFiles, DurableRemovalSaysWhetherThereWasAFile) {
  put(data_ / "LIST.3", "line");
  EXPECT_TRUE(remove_durably(data_ / "LIST.3"));
  EXPECT_FALSE(fs::exists(data_ / "LIST.3"));
  EXPECT_FALSE(remove_durably(data_ / "LIST.3"));  // nothing there: nothing to flush
  fs::create_directories(data_ / "SUB" / "inner");
  EXPECT_FALSE(remove_durably(data_ / "SUB"));  // a folder that is not empty stays
  EXPECT_TRUE(fs::exists(data_ / "SUB" / "inner"));
}

TEST_F(PlatformFiles, RecordFileReadsAndWritesNumberedRecords) {
  const fs::path p = data_ / "LIST.1";
  {
    RecordFile f(p, 255, RecordFile::Mode::kReadWrite);
    EXPECT_EQ(f.count(), 0u);
    // The next free record is count() + 1, so count must grow with each write, even while records
    // are still held in memory.
    for (int i = 1; i <= 600; ++i) f.write(f.count() + 1, "entry " + std::to_string(i));
    f.write(3, std::string(300, 'L'));  // cut to the record length
    EXPECT_EQ(f.count(), 600u);
    EXPECT_EQ(f.read(1), "entry 1" + std::string(248, ' '));  // written, not yet flushed
  }
  // The block above ends without close(), so the destructor has to write out what is pending. The
  // file is records only, with no header or line ends: 600 * 255 = 153000 bytes.
  EXPECT_EQ(fs::file_size(p), 600u * 255);
  RecordFile r(p, 255, RecordFile::Mode::kRead);
  EXPECT_EQ(r.count(), 600u);
  EXPECT_EQ(r.read(600).substr(0, 10), "entry 600 ");
  EXPECT_EQ(r.read(3), std::string(255, 'L'));
  EXPECT_EQ(r.read(4).substr(0, 8), "entry 4 ");
  EXPECT_EQ(r.read(601), std::string(255, ' '));  // past the end: blanks
  EXPECT_THROW(r.write(1, "x"), FileError);
}

TEST_F(PlatformFiles, RecordFileKeepsNeighboursAndCountsOnlyWholeRecords) {
  const fs::path p = data_ / "IDX";
  put(p, "AAAABBBBCCCCDD");  // three records of 4 and a partial one
  {
    RecordFile f(p, 4, RecordFile::Mode::kReadWrite);
    EXPECT_EQ(f.count(), 3u);
    // The partial record is left out of count() but can still be read, filled up with blanks to
    // the record length.
    EXPECT_EQ(f.read(4), "DD  ");
    f.write(2, "xy");
    // Records far apart lie in different cached blocks; both must reach the file.
    f.write(40000, "ZZZZ");
    EXPECT_EQ(f.read(2), "xy  ");
    EXPECT_EQ(f.read(40000), "ZZZZ");
    f.flush();
  }
  const std::string bytes = slurp(p);
  // Record 2 starts at byte (2 - 1) * 4 = 4, so only bytes 4 to 7 change. The short text is padded
  // to four characters, and the stray DD stays where it was.
  EXPECT_EQ(bytes.substr(0, 14), "AAAAxy  CCCCDD");
  // Writing record 40000 stretches the file to 40000 * 4 = 160000 bytes, although the records
  // between were never written.
  EXPECT_EQ(bytes.size(), 40000u * 4);
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "ZZZZ");
  // Opening a missing file for reading succeeds and acts as an empty file, without creating one.
  RecordFile missing(data_ / "NONE", 4, RecordFile::Mode::kRead);
  EXPECT_EQ(missing.count(), 0u);
  EXPECT_EQ(missing.read(1), "    ");
  EXPECT_FALSE(fs::exists(data_ / "NONE"));
}

TEST_F(PlatformFiles, RecordFileReadsManyRecordsSequentially) {
  const fs::path p = data_ / "BIG";
  {
    RecordFile f(p, 29, RecordFile::Mode::kReadWrite);
    for (std::uint64_t i = 1; i <= 65535; ++i) f.write(i, std::to_string(i));
  }
  RecordFile r(p, 29, RecordFile::Mode::kRead);
  ASSERT_EQ(r.count(), 65535u);
  // Mismatches are counted and checked once, so a broken read gives one failure and not thousands.
  std::uint64_t bad = 0;
  for (std::uint64_t i = 1; i <= 65535; ++i) {
    const std::string rec = r.read(i);
    // The longest number has 5 digits in a 29-character record, so a blank always follows it and
    // marks where the number ends.
    if (rec.substr(0, rec.find(' ')) != std::to_string(i)) ++bad;
  }
  EXPECT_EQ(bad, 0u);
}

TEST_F(PlatformFiles, TextReaderSplitsCrLfAndLfLinesAndStopsAtEndOfFileMark) {
  const fs::path p = data_ / "LBLTEXTS.TXT";
  // Both line ends are mixed here. The empty line must come back as an empty string, and the last
  // line counts although no line end follows it.
  put(p, "one\r\ntwo\nthree\r\n\r\nlast");
  TextReader r(p);
  std::string line;
  std::vector<std::string> lines;
  while (r.next_line(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "last"}));

  // The 1A byte ends the text: neither it nor the line end after it may come back as a line.
  put(p, "a\r\n\x1A\r\n");
  TextReader z(p);
  lines.clear();
  while (z.next_line(line)) lines.push_back(line);
  EXPECT_EQ(lines, std::vector<std::string>{"a"});
  EXPECT_THROW(TextReader(data_ / "NONE"), FileError);
}

TEST_F(PlatformFiles, AtomicReplaceLeavesTheTargetWhole) {
  const fs::path target = data_ / "LIST.0";
  // The length is given because the text holds a zero byte, which would otherwise end the string
  // early: 12 letters and blanks, CR, LF, 00 and FF make 16.
  const std::string old_bytes("old contents\r\n\x00\xFF", 16);
  put(target, old_bytes);
  {
    AtomicFile f(target);
    f.write("half of the new");
    // The temporary file lies beside its target, since a rename can replace a file in one step
    // only within one file system.
    EXPECT_EQ(f.temp_path().parent_path(), data_);
    EXPECT_TRUE(fs::exists(f.temp_path()));
  }  // destroyed without commit
  EXPECT_EQ(slurp(target), old_bytes);
  try {
    AtomicFile f(target);
    f.write("new contents");
    // The exception leaves the block while f is alive, so unwinding destroys it without a commit,
    // as a failing caller would.
    throw std::runtime_error("writer fails half way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(slurp(target), old_bytes);
  // The only entry left is the target, so both abandoned writers have removed their temporary
  // files.
  EXPECT_EQ(std::distance(fs::directory_iterator(data_), fs::directory_iterator()), 1);

  chmod(target.c_str(), 0640);
  write_file_atomic(target, "replaced");
  EXPECT_EQ(slurp(target), "replaced");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions
  EXPECT_EQ(std::distance(fs::directory_iterator(data_), fs::directory_iterator()), 1);
}

TEST_F(PlatformFiles, FullDiskIsReportedAsDiskFull) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // /dev/full accepts being opened but fails each write with the disk-full error. The line stays
  // buffered at first, so the error comes out at close.
  TextWriter w("/dev/full", TextWriter::Mode::kAppend);
  w.write_line("a line");
  try {
    w.close();
    ADD_FAILURE() << "no error on a full disk";
  } catch (const FileError& e) {
    EXPECT_EQ(e.kind(), FileError::Kind::kDiskFull);
  }
  RecordFile r("/dev/full", 255, RecordFile::Mode::kReadWrite);
  // This stands outside the try block: the record is only held in memory here, and the error is
  // expected from close.
  r.write(1, "an entry");
  try {
    r.close();
    ADD_FAILURE() << "no error on a full disk";
  } catch (const FileError& e) {
    EXPECT_EQ(e.kind(), FileError::Kind::kDiskFull) << e.what();
  }
}

TEST_F(PlatformFiles, AFailedRecordFlushIsReportedOnceAndTheFileCanBeCutBack) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  {
    // The caller handled the failed flush: closing afterwards has nothing left to fail on.
    RecordFile r("/dev/full", 255, RecordFile::Mode::kReadWrite);
    r.write(1, "an entry");
    EXPECT_THROW(r.flush(), FileError);
    EXPECT_NO_THROW(r.close());
  }
  const fs::path p = data_ / "LIST.6";
  put(p, std::string(29 * 3 + 10, 'k'));  // three whole records and a cut-off one
  RecordFile r(p, 29, RecordFile::Mode::kReadWrite);
  // Five records would be 145 bytes and the file has 97, so truncate must not lengthen it.
  r.truncate(5);  // longer than the file: nothing changes
  EXPECT_EQ(fs::file_size(p), 29u * 3 + 10);
  r.write(4, "new");
  // Record 4 may still be waiting in memory. Truncating has to drop it too, or close would write
  // it back behind the cut; 2 * 29 = 58 bytes must remain.
  r.truncate(2);
  EXPECT_EQ(r.count(), 2u);
  r.close();
  EXPECT_EQ(slurp(p), std::string(58, 'k'));
}

// A symbolic link planted where a file is written never carries the write to its target: a
// file written anew replaces the link with a file of its own, a file written on refuses it.
TEST_F(PlatformFiles, WritesNeverFollowASymbolicLink) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> write;
    bool replaced;  // the link gives way to a new file holding what was written
  };
  const std::vector<Case> cases = {
      {"RawFile created",
       [](const fs::path& p) {
         RawFile f(p, RawFile::Mode::kCreate);
         f.write_all("new", 3);
         f.close();
       },
       true},
      {"RawFile overwritten", [](const fs::path& p) { RawFile f(p, RawFile::Mode::kOverwrite); },
       false},
      {"RawFile appended", [](const fs::path& p) { RawFile f(p, RawFile::Mode::kAppend); }, false},
      {"RecordFile",
       [](const fs::path& p) {
         RecordFile f(p, 29, RecordFile::Mode::kReadWrite);
         f.write(1, "new");
         f.close();
       },
       false},
      {"TextWriter created",
       [](const fs::path& p) {
         TextWriter w(p, TextWriter::Mode::kCreate);
         w.write("new");
         w.close();
       },
       true},
      {"TextWriter appended", [](const fs::path& p) { TextWriter w(p, TextWriter::Mode::kAppend); },
       false},
  };
  const fs::path target = root_ / "precious";
  for (const Case& c : cases) {
    // Target and link are set up anew for each case, because a case that replaces the link leaves
    // an ordinary file under its name. fs::remove takes away the link itself, not what it points
    // to.
    put(target, "keep me");
    const fs::path link = data_ / "PRSRTF";
    fs::remove(link);
    fs::create_symlink(target, link);
    if (c.replaced) {
      c.write(link);
      EXPECT_FALSE(fs::is_symlink(link)) << c.name;
      EXPECT_EQ(slurp(link), "new") << c.name;
    } else {
      try {
        c.write(link);
        ADD_FAILURE() << c.name << ": written through a link";
      } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("PRSRTF is a symbolic link"), std::string::npos)
            << c.name << ": " << e.what();
      }
      EXPECT_TRUE(fs::is_symlink(link)) << c.name;
    }
    // Checked for both outcomes: whether the link was replaced or refused, its target keeps its
    // bytes.
    EXPECT_EQ(slurp(target), "keep me") << c.name;
  }
}

TEST_F(PlatformFiles, TextWriterCreatesOrAppendsCrLfLines) {
  const fs::path p = data_ / "ZOKZOK.BAT";
  {
    TextWriter w(p, TextWriter::Mode::kCreate);
    w.write_line("ECHO OFF");
  }
  {
    // The first writer's block has ended, so its line is already in the file when this one opens
    // it to append.
    TextWriter w(p, TextWriter::Mode::kAppend);
    w.write_line("BACKUP");
  }
  EXPECT_EQ(slurp(p), "ECHO OFF\r\nBACKUP\r\n");
}

}  // namespace
}  // namespace quillary::platform

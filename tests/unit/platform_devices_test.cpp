// Printer destinations and the output devices' line widths.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/devices.h"
#include "platform/files.h"
#include "platform/screen.h"

namespace quillary::platform {
namespace {

namespace fs = std::filesystem;

// Each test works in its own temporary folder, which also serves as the data folder for relative
// destinations and for the default printer file.
class PlatformDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quillary-devices-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The count of failed attempts outlives a single open, so without the reset an earlier test
    // could use up the failures that the next one expects.
    reset_printer_failures();
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Reads in binary mode, so control codes and line ends are compared byte for byte.
  std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A spooler stand-in: a script that copies its input to the file named by its argument.
  fs::path script(const std::string& name, const std::string& body) {
    // The file is complete and closed before chmod makes it executable, since the printer command
    // starts it directly.
    const fs::path p = dir_ / name;
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    chmod(p.c_str(), 0755);
    return p;
  }
  // Calls close itself and does not leave it to the destructor, so that an error reported on
  // closing reaches the test as an exception.
  void print_all(const std::string& destination, const std::string& bytes) {
    auto sink = open_printer(destination, dir_);
    sink->write(bytes);
    sink->close();
  }
  fs::path dir_;
};

TEST_F(PlatformDevices, FileDestinationAppendsRawBytes) {
  // The length is given because a zero byte inside would otherwise end the string; 13 also takes
  // in the literal's own closing zero. The escape byte stands in a literal of its own, as the E
  // after it would be read as another hex digit.
  const std::string bytes(
      "\x1B"
      "E bold\r\n\x0C\x00\xFF",
      13);
  print_all("file:" + (dir_ / "out.prn").string(), bytes);
  print_all("file:out.prn", "more");  // relative to the data folder
  EXPECT_EQ(slurp(dir_ / "out.prn"), bytes + "more");
  print_all("", "default");
  EXPECT_EQ(slurp(dir_ / "LPT1.PRN"), "default");
  EXPECT_THROW(open_printer("file:" + (dir_ / "no/such/dir/x").string(), dir_), PrinterError);
  EXPECT_THROW(open_printer("file:", dir_), PrinterError);
  // A link planted at the default printer file is refused and its target left alone; a
  // printer file elsewhere is what the destination setting is for.
  fs::remove(dir_ / "LPT1.PRN");
  std::ofstream(dir_ / "precious") << "keep me";
  fs::create_symlink(dir_ / "precious", dir_ / "LPT1.PRN");
  // Caught by hand and not with EXPECT_THROW, because the message must tell the user which setting
  // to change.
  try {
    print_all("", "printed");
    ADD_FAILURE() << "printed through a link";
  } catch (const PrinterError& e) {
    EXPECT_NE(std::string(e.what()).find("is a symbolic link: set QUILLARY_PRINTER=file:PATH"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(slurp(dir_ / "precious"), "keep me");
  // The same path named outright is followed through the link, and the text is appended to the
  // target.
  print_all("file:" + (dir_ / "LPT1.PRN").string(), "chosen");
  EXPECT_EQ(slurp(dir_ / "precious"), "keep mechosen");
}

TEST_F(PlatformDevices, DeviceDestinationWritesToAnExistingNodeOnly) {
  // An ordinary file stands in for the device node. It has to be there first: unlike a file
  // destination, a device that does not exist is an error and is not created.
  std::ofstream(dir_ / "lp0").flush();
  print_all("device:" + (dir_ / "lp0").string(), "to the device");
  EXPECT_EQ(slurp(dir_ / "lp0"), "to the device");
  EXPECT_THROW(open_printer("device:" + (dir_ / "lp9").string(), dir_), PrinterError);
}

TEST_F(PlatformDevices, CommandDestinationPipesWithoutAShell) {
  const fs::path spool = script("spool", "cat > \"$1\"");
  const fs::path out = dir_ / "spooled";
  // A blank-separated argument, with characters a shell would act on taken literally.
  print_all("command:" + spool.string() + " " + out.string(), std::string(100000, 'p'));
  // 100,000 bytes are more than a Linux pipe holds by default (65,536), so the data gets through
  // only if the script reads while the printer is still writing.
  EXPECT_EQ(slurp(out), std::string(100000, 'p'));
  // A shell would end the command at the semicolon; here it stays part of the file name.
  print_all("command:" + spool.string() + " " + (dir_ / "a;b").string(), "x");
  EXPECT_EQ(slurp(dir_ / "a;b"), "x");

  // The script reads all of its input before it fails, so the write succeeds and the exit status 3
  // shows up only on close.
  const fs::path failing = script("broken", "cat > /dev/null; exit 3");
  auto sink = open_printer("command:" + failing.string(), dir_);
  sink->write("data");
  EXPECT_THROW(sink->close(), PrinterError);
  // A program that cannot be started is reported on opening, before anything is written.
  EXPECT_THROW(open_printer("command:" + (dir_ / "no-such-spooler").string(), dir_), PrinterError);
  EXPECT_THROW(open_printer("command:   ", dir_), PrinterError);
}

TEST_F(PlatformDevices, OffFailsEveryAttempt) {
  // Plain "off" has no count to run out, unlike "off:N", and it must not create the default file
  // either.
  for (int i = 0; i < 3; ++i) EXPECT_THROW(open_printer("off", dir_), PrinterError);
  EXPECT_FALSE(fs::exists(dir_ / "LPT1.PRN"));
}

TEST_F(PlatformDevices, OffNFailsTheFirstAttemptsThenPrintsToTheDefaultFile) {
  // The attempts are counted across separate opens: two fail and the third goes to LPT1.PRN.
  EXPECT_THROW(open_printer("off:2", dir_), PrinterError);
  EXPECT_THROW(open_printer("off:2", dir_), PrinterError);
  print_all("off:2", "third attempt");
  EXPECT_EQ(slurp(dir_ / "LPT1.PRN"), "third attempt");

  // The count starts again when reset: off:1 fails one open only.
  reset_printer_failures();
  EXPECT_THROW(open_printer("off:1", dir_), PrinterError);
  print_all("off:1", "!");
  EXPECT_EQ(slurp(dir_ / "LPT1.PRN"), "third attempt!");
  EXPECT_THROW(open_printer("off:x", dir_), PrinterError);
}

// Returns null for a destination that is not its own, which is how a factory declines. For
// "test:t.prn" it cuts off the five characters of the prefix, opens the file and writes the
// printer type first, so the test can see that the number arrived.
std::unique_ptr<ByteSink> test_factory(const std::string& destination, const fs::path& dir,
                                       int printer_type) {
  if (destination.rfind("test:", 0) != 0) return nullptr;
  auto sink = open_printer("file:" + destination.substr(5), dir);
  sink->write("type " + std::to_string(printer_type) + ":");
  return sink;
}

TEST_F(PlatformDevices, UnknownDestinationsGoToRegisteredFactoriesOrFail) {
  try {
    // Tried before the test factory is registered; the message has to name the destination that
    // was refused.
    open_printer("lpd:queue", dir_);
    ADD_FAILURE() << "accepted an unknown destination";
  } catch (const PrinterError& e) {
    EXPECT_NE(std::string(e.what()).find("lpd:queue"), std::string::npos) << e.what();
  }
  register_printer_factory(&test_factory);
  auto sink = open_printer("test:t.prn", dir_, 7);
  sink->write("x");
  sink->close();
  EXPECT_EQ(slurp(dir_ / "t.prn"), "type 7:x");
}

TEST_F(PlatformDevices, PrinterBreaksLinesAtItsWidthOnly) {
  Screen screen;
  const FileSystem files(dir_, {});
  const std::string dest = "file:" + (dir_ / "p.prn").string();
  {
    // Print positions count from 1, and an item that would pass position 80 goes to a new line: 50
    // and 40 make 90, so the second item moves.
    OutputDevice lpt("LPT1:", 80, screen, files, dest);
    EXPECT_TRUE(lpt.is_printer());
    lpt.print(std::string(50, 'a'));
    lpt.print(std::string(40, 'b'));  // does not fit: a new line first
    lpt.newline();
    // Filling the line exactly must not add a line end of its own, or the newline that follows
    // would leave an empty line.
    lpt.print(std::string(80, 'c'));  // a full line and its line end: one line end
    lpt.newline();
    lpt.print(std::string(100, 'd'));  // longer than the width: broken at 80
    lpt.newline();
    lpt.raw(
        "\x1B"
        "E");  // control codes take no print position
    // Fits on one line only because the two raw bytes before it were not counted.
    lpt.print(std::string(80, 'e'));
    lpt.newline();
    // Moving to position 10 writes nine blanks. The number then brings a blank after it, and its
    // minus sign takes the sign's place.
    lpt.tab(10);
    lpt.print_number(-2.5);
    lpt.form_feed();
    EXPECT_EQ(lpt.column(), 1);
    lpt.set_width(255);  // never breaks
    lpt.print(std::string(300, 'f'));
    lpt.close();
  }
  const std::string want =
      std::string(50, 'a') + "\r\n" + std::string(40, 'b') + "\r\n" + std::string(80, 'c') +
      "\r\n" + std::string(80, 'd') + "\r\n" + std::string(20, 'd') + "\r\n" +
      "\x1B"
      "E" +
      std::string(80, 'e') + "\r\n" + std::string(9, ' ') + "-2.5 \f" + std::string(300, 'f');
  EXPECT_EQ(slurp(dir_ / "p.prn"), want);
}

// A space count writes its blanks where the print position is, as on the screen; only the
// device's width breaks them. A text item of the same length moves to the next line whole.
TEST_F(PlatformDevices, SpaceCountIsNotAnItemAndBreaksOnlyAtTheWidth) {
  Screen screen;
  const FileSystem files(dir_, {});
  const std::string dest = "file:" + (dir_ / "s.prn").string();
  {
    OutputDevice lpt("LPT1:", 80, screen, files, dest);
    lpt.print(std::string(74, 'a'));
    // Positions 75 to 80 take six blanks and the other four open the next line, so x stands at 5
    // and the column is then 6.
    lpt.spaces(10);
    lpt.print("x");
    EXPECT_EQ(lpt.column(), 6);
    lpt.newline();
    lpt.print(std::string(74, 'b'));
    // The same ten blanks as a text item do not fit after position 74, so they move to the next
    // line together.
    lpt.print(std::string(10, ' '));
    lpt.newline();
    lpt.set_width(255);
    lpt.print(std::string(250, 'c'));
    lpt.spaces(10);
    lpt.close();
  }
  EXPECT_EQ(slurp(dir_ / "s.prn"), std::string(74, 'a') + std::string(6, ' ') + "\r\n" +
                                       std::string(4, ' ') + "x\r\n" + std::string(74, 'b') +
                                       "\r\n" + std::string(10, ' ') + "\r\n" +
                                       std::string(250, 'c') + std::string(10, ' '));

  // The screen keeps the same rule.
  screen.locate(3, 75);
  // Starting at column 75, six blanks end row 3 and four go to row 4, which leaves the cursor at
  // column 5.
  screen.spaces(10);
  EXPECT_EQ(screen.row(), 4);
  EXPECT_EQ(screen.col(), 5);
}

TEST_F(PlatformDevices, DiskPrinterFileIsCreatedNewAndScreenDeviceUsesTheScreen) {
  Screen screen;
  const FileSystem files(dir_, {});
  // Old content must be gone afterwards: a disk file opened as a device starts empty, while a
  // "file:" printer destination appends.
  std::ofstream(dir_ / "PRFL4567") << "an earlier run";
  {
    // The "off" destination concerns the printer alone, so a disk file opens in spite of it.
    OutputDevice file("PRFL4567", 80, screen, files, "off");
    EXPECT_FALSE(file.is_printer());
    EXPECT_FALSE(file.is_screen());
    file.print("line");
    file.newline();
    file.close();
    EXPECT_THROW(file.print("after close"), FileError);
  }
  EXPECT_EQ(slurp(dir_ / "PRFL4567"), "line\r\n");

  OutputDevice scrn("SCRN:", 80, screen, files, "off");
  EXPECT_TRUE(scrn.is_screen());
  screen.locate(3, 1);
  scrn.print("on screen");
  // A number that is not negative gets a blank in the sign's place, which makes the gap before the
  // 7.
  scrn.print_number(7);
  scrn.newline();
  scrn.print("next");
  EXPECT_EQ(screen.row_text(3), "on screen 7");
  EXPECT_EQ(screen.row_text(4), "next");
}

TEST_F(PlatformDevices, PrinterOffReachesTheOpenerAsPrinterError) {
  Screen screen;
  const FileSystem files(dir_, {});
  // The constructor opens the printer, so a failure leaves no device behind and a retry means
  // constructing it again. Plain "off" does not use up the one failure of "off:1", which is why
  // the next line still throws and the attempt after it prints.
  EXPECT_THROW(OutputDevice("LPT1:", 80, screen, files, "off"), PrinterError);
  EXPECT_THROW(OutputDevice("LPT1:", 80, screen, files, "off:1"), PrinterError);
  OutputDevice lpt("LPT1:", 80, screen, files, "off:1");
  lpt.print("retried");
  lpt.close();
  EXPECT_EQ(slurp(dir_ / "LPT1.PRN"), "retried");
}

}  // namespace
}  // namespace quillary::platform

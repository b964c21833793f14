// Option 1 through the real executables: MENU, ENTRYED with its opening questions, three
// entries in the three name formats, F1 back to MENU; the master file byte for byte.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/records.h"

namespace quillary {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "entryed-e2e-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

TEST(EntryedEndToEnd, ThreeEntriesFromTheMainMenu) {
  TempDir tmp;
  const fs::path data = tmp.path / "data";
  fs::create_directories(data);
  const std::string keys =
      "1<Enter>"
      // No listing, no date stamp, duplicate checking on a new data set.
      "NNY"
      "L<Enter>SMITH<Enter>JOHN<Enter>Q<Enter><Enter><Enter>12 OAK ST<Enter>SPRINGFIELD<Enter>"
      "il<Enter>62701<F10>"
      "<Up>F<Enter>THE ACME COMPANY<Enter><Enter><Enter>1 MAIN ST<F10>"
      "<Up>B<Enter>FIRST LINE<Enter>SECOND<Enter>THIRD<F10>"
      "<F1><dump>";
  write(tmp.path / "keys", keys);
  const fs::path screens = tmp.path / "screens.txt";
  const std::string cmd = std::string(QUILLARY_BIN_DIR) + "/quillary --data " + data.string() +
                          " --data-set LIST --headless --keys " + (tmp.path / "keys").string() +
                          " --screens " + screens.string() + " > " + (tmp.path / "out").string() + " 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << read(tmp.path / "out");

  const std::string dumps = read(screens);
  const auto last = dumps.rfind("--- screen");
  ASSERT_NE(last, std::string::npos) << read(tmp.path / "out");
  EXPECT_NE(dumps.find("MENU", last), std::string::npos) << dumps.substr(last, 300);

  const std::string crlf = "\r\n";
  std::string smith = "L";
  smith += std::string("SMIT") + char(9) + "JOH" + char(static_cast<unsigned char>(168)) + "Q" + blanks(15);
  smith += blanks(62) + core::fit("12 OAK ST", 31) + core::fit("SPRINGFIELD", 16) + "IL" + core::fit("62701", 9);
  smith += blanks(3 + 7 + 17 + 31 + 30 + 6 + 3 + 1) + "A" + blanks(8) + crlf;
  const std::string acme = "F" + core::fit("THE ACME COMPANY", 25) + blanks(62) + core::fit("1 MAIN ST", 31) +
                           blanks(124 + 1) + "A" + blanks(8) + crlf;
  const std::string block = "F" + core::fit("FIRST LINE", 31) + core::fit("SECOND", 31) +
                            core::fit("THIRD", 31) + blanks(62) + blanks(87) + char(28) + "A" + blanks(8) + crlf;
  const std::string master = read(data / "LIST.1");
  ASSERT_EQ(master.size(), 3u * 255u) << dumps.substr(last, 2000);
  EXPECT_EQ(master.substr(0, 255), smith);
  EXPECT_EQ(master.substr(255, 255), acme);
  EXPECT_EQ(master.substr(510, 255), block);
  EXPECT_EQ(read(data / "LIST.3"), core::index_info_line(0));
  EXPECT_EQ(read(data / "LIST.6").size(), 3u * 29u);
}

}  // namespace
}  // namespace quillary

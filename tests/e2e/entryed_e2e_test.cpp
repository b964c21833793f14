// Option 1 through the real executables: MENU, ENTRYED with its opening questions, three
// entries in the three name formats, F1 back to MENU; the master file byte for byte.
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

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Types the whole session as one key script, then checks the last screen and the files left
// behind. Each expected record adds up to 255 bytes, CR LF included.
TEST(EntryedEndToEnd, ThreeEntriesFromTheMainMenu) {
  tests::LauncherRun launch;
  const fs::path& data = launch.data;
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
  const tests::LaunchOutcome r = launch.headless(launch.bin, keys, {"--data-set", "LIST"});
  ASSERT_NE(r.status, -1) << r.out << r.err;

  const std::string dumps = launch.screens();
  // The last dump is the one taken after F1, so it must show the menu again.
  const auto last = dumps.rfind("--- screen");
  ASSERT_NE(last, std::string::npos) << r.out << r.err;
  EXPECT_NE(dumps.find("MENU", last), std::string::npos) << dumps.substr(last, 300);

  const std::string crlf = "\r\n";
  std::string smith = "L";
  // The name takes 25 bytes: 5 for SMITH, 4 for JOHN, 1 for Q, 15 blanks. No separator stands
  // between the parts; a byte of another value (9, 168) replaces the last letter of SMITH and
  // JOHN.
  smith += std::string("SMIT") + char(9) + "JOH" + char(static_cast<unsigned char>(168)) + "Q" +
           blanks(15);
  smith += blanks(62) + core::fit("12 OAK ST", 31) + core::fit("SPRINGFIELD", 16) + "IL" +
           core::fit("62701", 9);
  // These 98 blanks take the record from 146 bytes to 244; A, 8 blanks and CR LF complete it.
  smith += blanks(3 + 7 + 17 + 31 + 30 + 6 + 3 + 1) + "A" + blanks(8) + crlf;
  const std::string acme = "F" + core::fit("THE ACME COMPANY", 25) + blanks(62) +
                           core::fit("1 MAIN ST", 31) + blanks(124 + 1) + "A" + blanks(8) + crlf;
  // Typed as B, this entry is stored with F like the one before; byte 244, blank in the other two,
  // holds 28.
  const std::string block = "F" + core::fit("FIRST LINE", 31) + core::fit("SECOND", 31) +
                            core::fit("THIRD", 31) + blanks(62) + blanks(87) + char(28) + "A" +
                            blanks(8) + crlf;
  const std::string master = read_bytes(data / "LIST.1");
  // Stops the test on a short file, where substr(510, 255) could throw.
  ASSERT_EQ(master.size(), 3u * 255u) << dumps.substr(last, 2000);
  EXPECT_EQ(master.substr(0, 255), smith);
  EXPECT_EQ(master.substr(255, 255), acme);
  EXPECT_EQ(master.substr(510, 255), block);
  EXPECT_EQ(read_bytes(data / "LIST.3"), core::index_info_line(0));
  EXPECT_EQ(read_bytes(data / "LIST.6").size(), 3u * 29u);
}

}  // namespace
}  // namespace quillary

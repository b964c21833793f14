// Option 10 through the real executables: the user's order from KEYORDER carried through
// the label screens, SELECT and SUBSAVE to the labels and the sub-file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/records.h"
#include "programs/index_test_data.h"
#include "support/files.h"
#include "support/launcher_run.h"

namespace quillary {
namespace {

namespace fs = std::filesystem;

std::vector<core::MasterRecord> club() {
  std::vector<core::MasterRecord> m;
  const std::pair<const char*, const char*> people[] = {
      {"ADAMS", "30000"}, {"BAKER", "90000"}, {"CLARK", "10000"}, {"DAVIS", "50000"}};
  for (const auto& [last, zip] : people) {
    tests::Person p;
    p.last = last;
    p.first = "ANN";
    p.zip = zip;
    m.push_back(tests::l_entry(p));
  }
  m.push_back(tests::free_entry({}));
  return m;
}

TEST(Option10EndToEnd, ZipCodeDescendingLabelsAndSubFile) {
  tests::LauncherRun launch;
  fs::create_directories(launch.data);
  const std::vector<core::MasterRecord> m = club();
  tests::write_bytes(launch.data / "LIST.1", tests::master_bytes(m));
  const std::string keys =
      // KEYORDER: a sort of our own, one stretch: the ZIP code (138-146) descending; labels.
      "10<Enter>"
      "S"
      "D"
      "1"
      "138<Enter>"
      "146<Enter>"
      "D"
      "E"
      "L"
      // Label screen 1: an 80-column printer, one label across; screen 2: a sub-file on the
      // hard disk.
      "80<Enter><Down>1<Down><Down><Down><Down><Enter>"
      "<Down><Down><Down><Down><Down><Down>H<Enter>"
      // SUBSAVE: the name, its confirmation, the notice.
      "SUB<Enter>Y<Enter>"
      // Screen 3, labels in the printer, alignment accepted, to the disk printer-file, one
      // set, the start and the end notices.
      "<Enter>GGF1<Enter> <dump> ";
  const tests::LaunchOutcome r = launch.headless(launch.bin, keys, {"--data-set", "LIST"});
  ASSERT_NE(r.status, -1) << r.out << r.err;
  const std::string screens = launch.screens();
  EXPECT_NE(screens.find("ENTRIES PROCESSED:  4 OF 4"), std::string::npos) << screens;

  // The sub-file: the four entries by ZIP code, highest first.
  EXPECT_TRUE(tests::read_bytes(launch.data / "SUB.5") ==
              m[1].format() + m[3].format() + m[0].format() + m[2].format());
  // The labels in the same order.
  const std::string labels = tests::read_bytes(launch.data / "PRFL89");
  const auto baker = labels.find("BAKER"), davis = labels.find("DAVIS"),
             adams = labels.find("ADAMS"), clark = labels.find("CLARK");
  ASSERT_NE(clark, std::string::npos) << labels;
  EXPECT_LT(baker, davis);
  EXPECT_LT(davis, adams);
  EXPECT_LT(adams, clark);
}

TEST(Option10EndToEnd, ListingByZipCodeDescendingWithSubFile) {
  tests::LauncherRun launch;
  fs::create_directories(launch.data);
  const std::vector<core::MasterRecord> m = club();
  tests::write_bytes(launch.data / "LIST.1", tests::master_bytes(m));
  const std::string keys =
      // KEYORDER: the standard fields, the ZIP code (field 10) descending; listings.
      "10<Enter>"
      "S"
      "S"
      "10<Enter>"
      "D"
      "P"
      // Listing screen 1: an 80-column printer and a sub-file on the hard disk.
      "80<Down><Down><Down>H<Enter>"
      "SUB<Enter>Y<Enter>"
      // Into the disk printer-file; screen 2 accepted; the start and the end notices.
      "F<Enter> <dump> ";
  const tests::LaunchOutcome r = launch.headless(launch.bin, keys, {"--data-set", "LIST"});
  ASSERT_NE(r.status, -1) << r.out << r.err;
  EXPECT_TRUE(tests::read_bytes(launch.data / "SUB.5") ==
              m[1].format() + m[3].format() + m[0].format() + m[2].format());
  const std::string listing = tests::read_bytes(launch.data / "PRFL4567");
  const auto baker = listing.find("BAKER"), davis = listing.find("DAVIS"),
             adams = listing.find("ADAMS"), clark = listing.find("CLARK");
  ASSERT_NE(clark, std::string::npos) << launch.screens();
  EXPECT_LT(baker, davis);
  EXPECT_LT(davis, adams);
  EXPECT_LT(adams, clark);
}

}  // namespace
}  // namespace quillary

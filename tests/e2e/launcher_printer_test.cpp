// The rendered printer destinations through the real executables. The launcher refuses a pdf: or
// spool: printer destination that no program could print to, before the system starts, with the
// renderer's own words for what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/launcher_run.h"
#include "unit/render_test_pdf.h"

namespace quillary {
namespace {

using Outcome = tests::LaunchOutcome;

class LauncherPrinter : public ::testing::Test, protected tests::LauncherRun {};

TEST_F(LauncherPrinter, ARenderedDestinationWithABadOptionOrValueIsRefusedAtStart) {
  struct Case {
    std::string destination;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"pdf:out.pdf?colour", "unknown option \"colour\""},
      {"pdf:out.pdf?png&dpi=5000", "dpi must be 36 to 600"},
      {"spool:office?outline=yes", "unknown option \"outline=yes\""},
      {"spool:office?profile=nowhere", "nowhere"},
      {"spool:a;b", "not allowed"},
      {"pdf:", "needs a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    Outcome r =
        headless(bin, "14<Enter>", {"--data-set", "DEMO"}, {{"QUILLARY_PRINTER", c.destination}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("QUILLARY_PRINTER '" + c.destination + "'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(data / "out.pdf"));
  }
}

TEST_F(LauncherPrinter, SoundRenderedDestinationsStartTheSystem) {
  for (const std::string dest :
       {"pdf:out.pdf?png=pics&outline&profile=letter-3x10&dpi=72", "spool:office"}) {
    SCOPED_TRACE(dest);
    // Option 14: exit, no save, no backup.
    Outcome r = headless(bin, "14<Enter>ENN", {"--data-set", "DEMO"}, {{"QUILLARY_PRINTER", dest}});
    EXPECT_EQ(r.status, 0) << r.err;
  }
}

TEST_F(LauncherPrinter, ABadOptionInTheDataDirectorysSettingsIsRefusedToo) {
  // A first run makes the data directory; its quillary.conf then names the destination.
  ASSERT_EQ(headless(bin, "14<Enter>ENN", {"--data-set", "DEMO"}).status, 0);
  tests::write_bytes(data / "quillary.conf", "QUILLARY_PRINTER=pdf:list.pdf?dpi=\n");
  Outcome r = headless(bin, "14<Enter>", {"--data-set", "DEMO"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("dpi must be 36 to 600"), std::string::npos) << r.err;
}

TEST_F(LauncherPrinter, TheAdditionsListingOfOneEntryRunIsOneSpoolerJob) {
  if (!render_test::have_poppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  std::filesystem::create_directories(dir / "fakebin");
  std::filesystem::create_directories(dir / "spooltmp");
  // Records every call on a line of its own and keeps a copy of each file it was given.
  tests::write_bytes(dir / "fakebin" / "lp",
                     "#!/bin/sh\n"
                     "echo \"$*\" >> '" +
                         (dir / "lp-calls").string() +
                         "'\n"
                         "n=$(wc -l < '" +
                         (dir / "lp-calls").string() +
                         "')\n"
                         "for file; do :; done\n"
                         "cp \"$file\" '" +
                         dir.string() + "/spooled-'$n.pdf\n",
                     true);
  std::filesystem::create_directories(data);
  // The additions listing on at 80 characters, no date stamp, duplicate checking; three
  // entries, F1 back to the main menu (the next program).
  const std::string keys =
      "1<Enter>"
      "Y80<Enter>NY"
      "L<Enter>SMITH<Enter>JOHN<Enter>Q<Enter><Enter><Enter>12 OAK ST<Enter>SPRINGFIELD<Enter>"
      "il<Enter>62701<F10>"
      "<Up>F<Enter>THE ACME COMPANY<Enter><Enter><Enter>1 MAIN ST<F10>"
      "<Up>B<Enter>FIRST LINE<Enter>SECOND<Enter>THIRD<F10>"
      "<F1><dump>";
  const Outcome r = headless(bin, keys, {"--data-set", "LIST"},
                             {{"QUILLARY_PRINTER", "spool:office"},
                              {"PATH", (dir / "fakebin").string() + ":" + std::getenv("PATH")},
                              {"TMPDIR", (dir / "spooltmp").string()}});
  ASSERT_NE(r.status, -1) << r.out << r.err;
  const std::string calls = tests::read_bytes(dir / "lp-calls");
  ASSERT_EQ(std::count(calls.begin(), calls.end(), '\n'), 1) << calls << r.err;
  // The paper of the job (plain continuous paper is Letter-sized) and its title: the data
  // set and the program that printed.
  EXPECT_EQ(
      calls.rfind("-d office -o media=Letter -t LIST - ENTRYED " + (dir / "spooltmp").string(), 0),
      0u)
      << calls;
  const auto words = render_test::pdf_words(dir / "spooled-1.pdf");
  for (const std::string name : {"SMITH", "ACME", "FIRST"})
    EXPECT_NE(render_test::find_word(words, name), nullptr) << name;
  EXPECT_TRUE(std::filesystem::is_empty(dir / "spooltmp")) << "no spool file is left";
}

}  // namespace
}  // namespace quillary

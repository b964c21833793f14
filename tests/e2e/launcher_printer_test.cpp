// The launcher refuses a pdf: or spool: printer destination that no program could print to,
// before the system starts, with the renderer's own words for what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/launcher_run.h"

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
    Outcome r = headless(bin, "14<Enter>", {"--data-set", "DEMO"}, {{"QUILLARY_PRINTER", c.destination}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("QUILLARY_PRINTER '" + c.destination + "'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(data / "out.pdf"));
  }
}

TEST_F(LauncherPrinter, SoundRenderedDestinationsStartTheSystem) {
  for (const std::string dest : {"pdf:out.pdf?png=pics&outline&profile=letter-3x10&dpi=72", "spool:office"}) {
    SCOPED_TRACE(dest);
    Outcome r = headless(bin, "14<Enter>", {"--data-set", "DEMO"}, {{"QUILLARY_PRINTER", dest}});
    EXPECT_EQ(r.status, 0) << r.err;
  }
}

TEST_F(LauncherPrinter, ABadOptionInTheDataDirectorysSettingsIsRefusedToo) {
  // A first run makes the data directory; its quillary.conf then names the destination.
  ASSERT_EQ(headless(bin, "14<Enter>", {"--data-set", "DEMO"}).status, 0);
  tests::write_bytes(data / "quillary.conf", "QUILLARY_PRINTER=pdf:list.pdf?dpi=\n");
  Outcome r = headless(bin, "14<Enter>", {"--data-set", "DEMO"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("dpi must be 36 to 600"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace quillary

// The command line of the `quillary` command, parsed without running anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/options.h"

namespace quillary::launcher {
namespace {

// The assignment is passed as one argument with no shell in between, so blanks in it, as in
// "capacity= 5", reach the parser.
ParseResult parse_set(const std::string& assignment) {
  return parse_options({"--start", "ENTRYED", "--set", assignment});
}

TEST(LauncherOptions, SetTakesNumbersInDecimalOnly) {
  struct Case {
    const char* assignment;
    bool good;
  };
  // The field decides what is accepted, not the text alone: nan is good for data_set_name but not
  // for capacity, and 0x10 is good for label_layout[1][2] but not for capacity.
  const Case cases[] = {
      {"capacity=1500", true},
      {"capacity=-2.5", true},
      {"capacity=.5", true},
      {"capacity=+7", true},
      {"capacity=1E3", true},
      {"zipcount_filter=2", true},
      {"sort_field[1]=3", true},
      {"label_layout[1][2]=0x10", true},  // a text field takes any value
      {"data_set_name=nan", true},
      {"capacity=0x10", false},
      {"capacity=nan", false},
      {"capacity=inf", false},
      {"capacity=-infinity", false},
      {"capacity= 5", false},
      {"capacity=5 ", false},
      {"capacity=1e", false},
      {"capacity=1e40", false},  // beyond a single-precision number
      {"capacity=.", false},
      {"capacity=1.2.3", false},
      {"sort_field[1]=0x3", false},
      {"capacity=", false},
      {"no_such_field=1", false},
  };
  // An empty error means the assignment was accepted. A refusal must quote the whole assignment,
  // field and value. EXPECT rather than ASSERT lets the remaining cases run after a failure.
  for (const Case& c : cases) {
    ParseResult r = parse_set(c.assignment);
    EXPECT_EQ(r.error.empty(), c.good) << c.assignment << ": " << r.error;
    if (!c.good) {
      EXPECT_NE(r.error.find(c.assignment), std::string::npos) << r.error;
    }
  }
}

}  // namespace
}  // namespace quillary::launcher

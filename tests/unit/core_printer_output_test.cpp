// What an opened printer output hands to the destinations that lay the stream out again.
#include <gtest/gtest.h>

#include "core/printer_codes.h"
#include "core/printer_error.h"
#include "support/test_session.h"

namespace quillary::core {
namespace {

TEST(PrinterOutput, OpeningThePrinterPublishesTheRunsUserCodes) {
  tests::TestSession t;
  t.state().printer_type = 17;
  t.state().printer_codes[1] =
      "\x1B"
      "A";
  t.state().printer_codes[8] =
      "\x1B"
      "Z";
  set_active_user_printer_codes({});
  Output out = open_output(t.session(), "LPT1:", 80);
  const UserPrinterCodes active = active_user_printer_codes();
  EXPECT_EQ(active[0],
            "\x1B"
            "A");
  EXPECT_EQ(active[7],
            "\x1B"
            "Z");
  EXPECT_EQ(printer_control(17, active), printer_control(17, t.state()));
}

// What a print spooler shows for the job: the data set and the program that print.
TEST(PrinterOutput, OpeningThePrinterNamesTheJobAfterTheDataSetAndTheProgram) {
  const struct {
    const char* data_set;
    const char* program;
    const char* name;
  } cases[] = {
      {"DEMO", "LBLPRINT", "DEMO - LBLPRINT"},
      {"", "LSTPRINT", "LSTPRINT"},
      {"CLUB", "", "CLUB"},
      {"", "", "Quillary"},
      {"A\x01 B", "ENTRYED", "AB - ENTRYED"},  // no control bytes or blanks go to the spooler
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tests::TestSession t;
    t.state().data_set_name = c.data_set;
    t.session().program_name = c.program;
    platform::set_print_job_name("");
    Output out = open_output(t.session(), "LPT1:", 80);
    EXPECT_EQ(platform::print_job_name(), c.name);
  }
}

}  // namespace
}  // namespace quillary::core

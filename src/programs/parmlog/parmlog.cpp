/*
 * Builds the whole log as one string from the chain state, the field names and the session clock,
 * then sends it to LPT1: in a single raw write. With a printer width of zero it shows a notice and
 * waits for a key instead. Both paths go on to LBLSCRN3.
 */
#include "programs/parmlog/parmlog.h"

#include "core/printer_error.h"
#include "core/screen_conventions.h"

namespace quillary::parmlog {

namespace colours = core::colours;

core::Next run_parmlog(core::Session& session) {
  core::start_program(session, {.f1_trap = false, .reads_field_names = true});
  const core::ChainState& st = session.state;
  platform::Screen& sc = session.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  if (st.printer_width == 0) {
    // Output to the screen only: there is no printer to print the log on.
    core::print_at(sc, 12, 3,
                   "NO PRINTER WAS CHOSEN (SCREEN-#1, LINE 1): THE RUN-PARAMETERS LOG IS NOT",
                   colours::kBright);
    core::print_at(sc, 13, 3, "PRINTED.", colours::kBright);
    core::key_pause(session, core::kPressAnyKey, 16, 27);
    return core::Next::to("LBLSCRN3");
  }
  core::print_at(sc, 12, 20, "PRINTING THE RUN-PARAMETERS LOG ...", colours::kBright);
  const std::vector<std::string> lines =
      log_lines(st, session.field_names, session.clock.date_text(), session.clock.time_text());
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  // The form feed ejects the last page.
  out += "\f";
  // A width other than 132 opens as 80, so a stored 96 gives 80.
  const int width = st.printer_width == 132 ? 132 : 80;
  core::Output printer = core::open_output(session, "LPT1:", width);
  printer.raw(out);
  printer.close();
  return core::Next::to("LBLSCRN3");
}

}  // namespace quillary::parmlog

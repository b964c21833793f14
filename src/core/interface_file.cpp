/*
 * Completes the interface file of a single-entry series and puts the chain state back for the next
 * run. end_single_entry_series has the closing bytes appended first and then resets its flags,
 * whether or not the file could be completed.
 */
#include "core/interface_file.h"

#include <exception>

#include "core/screen_conventions.h"
#include "platform/files.h"

namespace quillary::core {

std::string interface_file_name(int system) {
  return system == 3 ? "INTRFACE.DOC" : "INTRFACE.DAT";
}

// The order of the appends is the order in the file. System 10 gets CR, LF, 26. System 11 gets 18,
// LF, and also 5, LF when the entries have not been ended. System 3 gets nothing.
std::string interface_closing_bytes(int system, bool entries_ended) {
  constexpr char kFieldEnd = 18, kRecordEnd = 5, kEndMark = 26;
  const bool line_feed = system == 8 || system == 9 || system == 10 || system == 12;
  std::string out;
  if (system == 4 || system == 7 || line_feed) out += '\r';
  if (line_feed) out += '\n';
  if (system == 11) {
    out += kFieldEnd;
    out += '\n';
    if (!entries_ended) {
      out += kRecordEnd;
      out += '\n';
    }
  }
  if (system == 8 || system == 10) out += kEndMark;
  return out;
}

void finish_interface_series(Session& s) {
  const ChainState& st = s.state;
  const char wanted = st.wp_file_wanted.empty() ? 'N' : st.wp_file_wanted[0];
  if (wanted != 'Y' && wanted != 'y') return;
  const int system = static_cast<int>(st.wp_system);
  const std::string name = interface_file_name(system);
  const std::string closing = interface_closing_bytes(system, true);
  if (closing.empty()) return;
  try {
    // Only a file the series wrote is closed: a missing one is not made of closing bytes.
    if (!s.files.exists(name)) return;
    // Each call appends, so a second one for the same series would write the closing bytes twice.
    platform::TextWriter file(s.files.resolve(name), platform::TextWriter::Mode::kAppend);
    file.write(closing);
    file.close();
  } catch (const std::exception&) {
    // The failure is shown for three seconds and not passed on, so the caller carries on with its
    // resets.
    print_at(s.screen, 24, 1, "ERROR. THE INTERFACE-FILE `" + name + "' COULD NOT BE COMPLETED.",
             colours::kBright);
    s.pause_ms(3000);
  }
}

void end_single_entry_series(Session& s) {
  ChainState& st = s.state;
  finish_interface_series(s);
  st.index_reuse = "N";
  st.as_is_run = 0;
  st.wp_names_listed = 0;
  st.wp_header_flag = 0;
  st.entry_found = 0;
  st.single_entry = "N";
}

}  // namespace quillary::core

#include "programs/lstprint/lstprint.h"

#include <cmath>

#include "core/city_line.h"
#include "platform/keyboard.h"
#include "programs/lstprint/listing.h"

namespace quillary::lstprint {

using core::Next;
namespace colours = core::colours;

namespace {

constexpr std::string_view kRegionCodesFile = "RGNCODES.TXT";

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

char upper_first(const std::string& s) {
  return s.empty() ? ' ' : static_cast<char>(core::upper_letter(static_cast<std::uint8_t>(s[0])));
}

// A start-up that cannot go on: the reason, a key, the main menu.
Next startup_failure(Listing& l, const std::string& what) {
  l.ch.abandon();
  platform::Screen& sc = l.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_at(sc, 10, 1, what, colours::kBright);
  core::print_at(sc, 14, 27, " PRESS ANY KEY TO CONTINUE. ", colours::kReverse);
  l.s.keyboard.wait_key();
  return core::return_to_menu(l.s);
}

void take_settings(Listing& l) {
  core::ChainState& st = l.st;
  if (!st.list_format.empty()) st.list_format[0] = upper_first(st.list_format);
  switch (upper_first(st.list_format)) {
    case '1':
      l.format = Format::kOne;
      break;
    case '2':
      l.format = Format::kTwo;
      break;
    case '3':
      l.format = Format::kPhone;
      break;
    case 'R':
      l.format = Format::kCards;
      break;
    default:
      l.format = Format::kStandard;
  }
  l.option = static_cast<int>(st.option_number);
  l.option10 = l.option == 10 || (l.option == 4 && !blank(st.order_product));
  l.master_order = upper_first(st.order_source) == 'M';
  l.reused_index = upper_first(st.index_reuse) == 'Y';
  l.as_is = st.as_is_run == 17;
  l.printer_width = st.printer_width == 0 ? 0 : (st.printer_width == 132 ? 132 : 80);
  l.wide = l.format == Format::kTwo && l.printer_width == 132;
  // Reusing an index leaves the count negative on some roads here; the run counts entries.
  l.entry_count = static_cast<long>(std::fabs(st.entry_count));
}

// Screen 2's answers start afresh at every start of the program.
void reset_screen2_answers(core::ChainState& st) {
  st.restart_wanted = "N";
  st.restart_entry = 1;
  st.suppress_wanted = "N";
  for (int i = 1; i <= kMaxSuppressed; ++i) st.suppressed_fields[i] = 0;
  st.work_count = 0;
  st.log_wanted = "N";
  st.back_to_screen1 = "N";
  if (blank(st.line_effects[0])) st.line_effects[0] = "N";
}

// The end sequence: a form feed for printer or file output (not after cards), then the
// main menu. `from_step2`: the run never started, or the printer gave up.
Next end_sequence(Listing& l, bool from_step2) {
  if (!from_step2 && l.ch.is_open() && !l.ch.screen() && l.format != Format::kCards)
    l.ch.form_feed();
  l.ch.flush();
  l.st.go_flag = " ";
  if (l.option == 5 && !l.option10) zip_count_offer(l);
  l.ch.close();
  return core::return_to_menu(l.s);
}

Next no_entries(Listing& l) {
  platform::Screen& sc = l.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  sc.locate(1, 8);
  core::print_in(sc, " NO ENTRIES EXIST IN MASTER-DATA-FILE ON DISK OR FILE IS MISSING. ",
                 colours::kBanner);
  core::print_at(sc, 5, 30, "RETURNING TO MAIN-MENU");
  core::print_at(sc, 9, 27, " PRESS ANY KEY TO CONTINUE.");
  l.s.keyboard.wait_key();
  return end_sequence(l, false);
}

Next run(Listing& l) {
  core::Session& s = l.s;
  core::ChainState& st = l.st;
  // The region table of the city line.
  std::string regions;
  try {
    if (s.files.exists(std::string(kRegionCodesFile)))
      regions = platform::TextReader::read_all(s.files.resolve(std::string(kRegionCodesFile)));
  } catch (const std::exception&) {
    regions.clear();
  }
  if (core::fill_region_table(l.regions, regions) == 0)
    return startup_failure(l, "ERROR. THE REGION-CODES FILE `RGNCODES.TXT' IS MISSING OR EMPTY.");
  take_settings(l);

  // The output channel.
  std::string device = "SCRN:";
  int width = 80;
  if (l.printer_width != 0) {
    device = ask_immediate_or_file(s) ? std::string(kDiskFileName) : "LPT1:";
    width = l.printer_width;
  }
  st.output_device = device;
  st.device_width = static_cast<float>(width);
  l.ch.open(device, width);

  // The master file.
  l.master_count = static_cast<long>(s.files.size(st.master_file) / core::kMasterRecordLength);
  st.master_record_count = static_cast<float>(l.master_count);
  if (l.master_count == 0) return no_entries(l);
  if (l.as_is && l.entry_count == 0) l.entry_count = l.master_count;

  build_labels(l);
  reset_screen2_answers(st);
  if (run_screen2(l) == Screen2End::kScreen1) {
    l.ch.close();
    return Next::to("LSTSCRN1");
  }
  if (!blank(st.go_flag)) {
    st.restart_entry = 1;
  } else {
    s.keyboard.arm_f1(true);
  }
  const RunEnd end = run_listing(l);
  if (end == RunEnd::kScreen1) {
    l.ch.close();
    return Next::to("LSTSCRN1");
  }
  return end_sequence(l, end == RunEnd::kNotStarted);
}

}  // namespace

Next run_lstprint(core::Session& session) {
  core::start_program(session, {.f1_trap = true, .reads_field_names = true});
  Listing l(session);
  try {
    return run(l);
  } catch (const core::PrinterGaveUp&) {
    // The printer stayed off after its retry: what was waiting for it is lost, and nothing
    // more is offered on it (no ZIP-count report); straight to the main menu.
    l.ch.abandon();
    l.st.go_flag = " ";
    return core::return_to_menu(session);
  } catch (const platform::ReturnToMenu&) {
    // F1: what was printed so far stays in the printer-file.
    try {
      l.ch.close();
    } catch (...) {
      l.ch.abandon();
    }
    throw;
  } catch (const platform::FileError& e) {
    const bool writing_file = l.ch.disk_file();
    l.ch.abandon();
    std::string what = "ERROR. " + std::string(e.what());
    if (writing_file) {
      what += " THE DISK-PRINTER-FILE `" + std::string(kDiskFileName) + "' IS INCOMPLETE.";
    }
    return startup_failure(l, what);
  }
}

}  // namespace quillary::lstprint

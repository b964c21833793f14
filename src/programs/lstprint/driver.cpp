// The run: the start confirmation, the entries read one by one in the order of the run, the
// keyboard watch for stop, resume and cancel, the cancel notice and the end of the entries.
#include "programs/lstprint/entries.h"
#include "programs/lstprint/listing.h"

namespace quillary::lstprint {

namespace colours = core::colours;

namespace {

void text_line(platform::Screen& sc, std::string_view text, core::Colour c = colours::kNormal) {
  core::print_in(sc, text, c);
  sc.newline();
}

void start_banner(Listing& l) {
  platform::Screen& sc = l.s.screen;
  text_line(sc, " STARTING THE `PRINT'-OPERATION ", colours::kReverse);
  text_line(sc, std::string(32, '-'), colours::kHeading);
  text_line(sc, "PRESS `S' TO STOP PRINTING.");
  sc.newline();
  text_line(sc, "PRESS `R' TO RETURN TO THE MAIN-MENU. IF YOU SHOULD CANCEL, BE SURE TO SAVE THE");
  text_line(sc, "NUMBER OF THE `LAST-ENTRY'-PRINTED IN CASE OF A DESIRED RESTART-RUN.");
  sc.newline();
}

// The screen again after a stop, for screen output: the page's title and headings with the
// page number they had.
void repeat_heading(Listing& l) {
  if (!l.ch.screen() || l.format == Format::kPhone || l.format == Format::kCards) return;
  const int on_page = l.on_page;
  --l.page;
  l.first_heading = true;
  page_heading(l);
  l.on_page = on_page;
}

// Shows the stop screen: true to go on, false to cancel.
bool stopped(Listing& l) {
  platform::Screen& sc = l.s.screen;
  if (sc.col() != 1) sc.newline();
  text_line(sc, " PRINTING STOPPED. ", colours::kReverse);
  text_line(sc, std::string(19, '-'), colours::kHeading);
  text_line(sc, "PRESS `P' TO RESUME PRINTING.");
  sc.newline();
  text_line(sc, "PRESS `R' TO RETURN TO MAIN-MENU. IF YOU SHOULD CANCEL, BE SURE TO SAVE THE");
  text_line(sc, "NUMBER OF THE `LAST-ENTRY'-PRINTED IN CASE OF A DESIRED RESTART-RUN.");
  for (;;) {
    const std::uint8_t k = core::upper_letter(l.s.keyboard.wait_key().code);
    if (k == 'R') return false;
    if (k != 'P') continue;
    core::set_colour(sc, colours::kNormal);
    sc.cls();
    start_banner(l);
    repeat_heading(l);
    return true;
  }
}

// The telephone list ends with the grand total, the message and the end sequence only.
void end_of_entries(Listing& l, const EntrySource& source) {
  if (l.format != Format::kPhone) {
    if (l.page_control()) batch_count_line(l);
    const bool account_suppressed = l.suppress() && l.suppressed[field::kAccount];
    if (!l.ch.screen() && !account_suppressed) l.ch.blank_line();
  }
  if (l.page_control()) grand_total_line(l);
  l.ch.flush();
  platform::Screen& sc = l.s.screen;
  source.report();
  const core::Colour red = colours::kLightRed;
  if (sc.col() != 1) sc.newline();
  sc.newline();
  sc.tab(29);
  text_line(sc, "END OF MASTER-DATA-FILE.", red);
  sc.newline();
  sc.newline();
  sc.tab(27);
  core::print_in(sc, " PRESS ANY KEY TO CONTINUE. ", colours::kReverse);
  l.s.keyboard.wait_key();
}

void after_cancel(Listing& l) {
  if (!l.ch.screen()) l.ch.blank_line();
  cancel_notice(l);
  l.ch.flush();
  if (!l.ch.screen()) return;
  platform::Screen& sc = l.s.screen;
  sc.newline();
  sc.newline();
  sc.tab(15);
  core::print_in(sc, " PRESS ANY KEY TO CONTINUE.", colours::kReverse);
  l.s.keyboard.wait_key();
}

}  // namespace

void progress_line(Listing& l, long shown) {
  if (l.ch.screen()) return;
  platform::Screen& sc = l.s.screen;
  const int row = sc.row(), col = sc.col();
  if (l.s.printer_retry != l.retry_seen) {
    // The printer message has overwritten the screen.
    for (int r = 21; r <= 23; ++r) core::print_at(sc, r, 1, std::string(80, ' '));
    l.retry_seen = l.s.printer_retry;
  }
  core::print_at(
      sc, 22, 1,
      "ENTRIES PROCESSED THRU LAST-PAGE: " + number_text(shown) + "OF" + number_text(l.entry_count),
      colours::kBright);
  sc.locate(row, col);
}

bool keyboard_watch(Listing& l) {
  const std::optional<platform::Key> key = l.s.keyboard.poll();
  if (!key || key->extended()) return true;
  const std::uint8_t k = core::upper_letter(key->code);
  if (k == 'R') return false;
  if (k == 'S') return stopped(l);
  return true;
}

void cancel_notice(Listing& l) {
  const int option = l.option10 ? 10 : l.option;
  l.ch.blank_line();
  l.ch.line("  *-*-*-*-*-*-*-*-*-*-*-*-*-*-*",
            l.ch.screen() ? colours::kHeading : colours::kNormal);
  l.ch.line("  THIS PRINT-OPTION, #-" + number_text(option) + ",");
  l.ch.line("  BEING CANCELLED. FOR RE-START");
  l.ch.line("  PURPOSES, THE `LAST-ENTRY'-");
  const bool as_is =
      !l.st.order_source.empty() && (l.st.order_source[0] == 'M' || l.st.order_source[0] == 'm');
  if (as_is) {
    l.ch.line("  PRINTED WAS #" + number_text(l.position) + "FROM THE `As-");
    l.ch.line("  Is', UNCONDENSED MASTER-FILE.");
  } else {
    l.ch.line("  PRINTED WAS #" + number_text(l.position) + ".");
  }
}

RunEnd run_listing(Listing& l) {
  platform::Screen& sc = l.s.screen;
  // The start confirmation, on the screen whatever the device.
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  screen_title(l);
  start_banner(l);
  if (l.ch.screen() || !l.ch.disk_file()) {
    core::print_in(sc, " OUTPUT WILL BE TO THE ", colours::kReverse);
    core::print_in(sc, l.ch.screen() ? "SCREEN. " : "PRINTER. ", colours::kReverse);
    core::print_in(sc, "PLEASE NOTE MESSAGE IMMEDIATELY-PRECEDING.", colours::kReverse);
  } else {
    core::print_in(sc, "Disk-Printer-File, ` " + std::string(kDiskFileName) + " '. ",
                   colours::kBanner);
  }
  sc.newline();
  sc.newline();
  sc.newline();
  sc.tab(10);
  core::print_in(sc, "PRESS ", colours::kGreen);
  core::print_in(sc, " ANY ", colours::kReverse);
  core::print_in(sc, " KEY TO CONTINUE.", colours::kGreen);
  const std::uint8_t k = core::upper_letter(l.s.keyboard.wait_key().code);
  if (k == 'R') return RunEnd::kNotStarted;
  if (l.ch.screen()) {
    sc.cls();
  } else {
    sc.newline();
    sc.newline();
    sc.newline();
  }

  // The device again, after the title took the screen: a log already in the disk
  // printer-file stays at its start.
  const std::string device = l.st.output_device;
  const int width = l.ch.width();
  const bool append = l.ch.written();
  l.ch.close();
  l.ch.open(device, width, append);

  EntrySource source(l);
  l.page = 0;
  l.first_heading = true;
  page_heading(l);
  RunEnd end = RunEnd::kNormal;
  if (l.format == Format::kPhone) {
    end = run_phone_list(l, [&](long n, Entry& e) { return source.entry_at(n, e) == Got::kEntry; });
  } else {
    core::MasterRecord record;
    Entry e;
    const long first = std::max(1L, static_cast<long>(l.st.restart_entry));
    for (long n = first; n <= l.entry_count; ++n) {
      const Got got = source.next(n, record, e);
      if (got == Got::kEnd) break;
      if (got == Got::kSkip) continue;
      l.position = n;
      l.st.entry_position = static_cast<float>(n);
      page_control_check(l, record);
      if (l.suppress() && !l.all_suppressed) apply_suppression(l, e);
      if (l.all_suppressed) continue;
      output_entry(l, e);
      l.ch.flush(true);
      if (!keyboard_watch(l)) {
        end = RunEnd::kCancelled;
        break;
      }
    }
  }
  if (end == RunEnd::kCancelled) {
    after_cancel(l);
  } else {
    end_of_entries(l, source);
  }
  return end;
}

}  // namespace quillary::lstprint

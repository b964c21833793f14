// The run: the start confirmation, the entries read one by one in the order of the run, the
// keyboard watch for stop, resume and cancel, the cancel notice and the end of the entries.
#include "programs/lstprint/cards.h"
#include "programs/lstprint/listing.h"
#include "run/entry_source.h"
#include "run/run_screens.h"

namespace quillary::lstprint {

namespace colours = core::colours;

namespace {

void text_line(platform::Screen& sc, std::string_view text, core::Colour c = colours::kNormal) {
  core::print_in(sc, text, c);
  sc.newline();
}

const run::RunHelp kHelp{
    "PRESS `R' TO RETURN TO THE MAIN-MENU. IF YOU SHOULD CANCEL, BE SURE TO SAVE THE",
    "NUMBER OF THE `LAST-ENTRY'-PRINTED IN CASE OF A DESIRED RESTART-RUN."};
const run::StopScreen kStop{
    {"PRESS `R' TO RETURN TO MAIN-MENU. IF YOU SHOULD CANCEL, BE SURE TO SAVE THE",
     "NUMBER OF THE `LAST-ENTRY'-PRINTED IN CASE OF A DESIRED RESTART-RUN."},
    1};

void start_banner(Listing& l) { run::show_start_banner(l.s.screen, kHelp); }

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

// The telephone list ends with the grand total, the message and the end sequence only.
void end_of_entries(Listing& l, const run::EntrySource& source, Cards& cards) {
  finish_cards(l, cards);
  if (l.format != Format::kPhone) {
    if (l.page_control()) batch_count_line(l);
    const bool account_suppressed = l.suppress() && l.suppressed[field::kAccount];
    if (!l.ch.screen() && !account_suppressed) l.ch.blank_line();
  }
  if (l.page_control()) grand_total_line(l);
  l.ch.flush();
  // The count of the whole run, not of the pages before the last.
  progress_line(l, l.position);
  platform::Screen& sc = l.s.screen;
  if (sc.col() != 1) sc.newline();
  const long skipped = source.skipped_records();
  if (skipped > 0) {
    core::print_in(sc,
                   "NOTE:" + number_text(skipped) +
                       "ENTRIES OF THE INDEX-FILE NAMED NO ENTRY OF THE MASTER-FILE.",
                   colours::kBright);
    sc.newline();
  }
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
  switch (run::poll_stop_keys(l.s, kStop)) {
    case run::PollResult::kCancel:
      return false;
    case run::PollResult::kResumed:
      start_banner(l);
      repeat_heading(l);
      return true;
    default:
      return true;
  }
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
  Cards cards;
  if (l.format == Format::kCards) {
    switch (card_setup(l, cards)) {
      case CardSetup::kScreen1:
        return RunEnd::kScreen1;
      case CardSetup::kMenu:
        return RunEnd::kToMenu;
      case CardSetup::kRun:
        break;
    }
    core::set_colour(sc, colours::kNormal);
    sc.cls();
  }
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

  run::EntrySource source(l.s, {.master_order = l.as_is, .entry_count = l.entry_count});
  source.open(std::max(1L, static_cast<long>(l.st.restart_entry)) - 1);
  // The next entry of the run; positions that hold no entry are passed over (they still
  // count, for a restart and the cancel report).
  core::MasterRecord record;
  long record_number = 0;
  auto next_entry = [&](Entry& e) {
    while (source.next(record, record_number)) {
      const char f = record.format_code(), a = record.active_code();
      if ((f != 'L' && f != 'F') || (a != 'A' && a != 'D')) continue;
      core::unpack_entry_into(record, false, e.e);
      for (int i = 0; i < 3; ++i)
        e.cat[static_cast<std::size_t>(i)] = record.bytes[static_cast<std::size_t>(240 + i)];
      e.position = source.position();
      return true;
    }
    return false;
  };
  l.page = 0;
  l.first_heading = true;
  if (l.format != Format::kCards) page_heading(l);
  RunEnd end = RunEnd::kNormal;
  if (l.format == Format::kPhone) {
    end = run_phone_list(l, next_entry);
  } else {
    Entry e;
    while (next_entry(e)) {
      l.position = e.position;
      page_control_check(l, record);
      if (l.suppress() && !l.all_suppressed) apply_suppression(l, e);
      if (l.all_suppressed) continue;
      if (l.format == Format::kCards) {
        print_card(l, cards, e);
      } else {
        output_entry(l, e);
      }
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
    end_of_entries(l, source, cards);
  }
  return end;
}

}  // namespace quillary::lstprint

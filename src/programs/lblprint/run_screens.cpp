// The screens of a run: the output-device and sets questions, the header and start
// screens and the key wait; the banner, stop, progress and end-of-file screens are the
// shared run screens.
#include "core/screen_conventions.h"
#include "programs/lblprint/run.h"

namespace quillary::lblprint {

namespace {

using core::print_in;
namespace colours = core::colours;

void line(platform::Screen& sc, std::string_view text, core::Colour c = colours::kNormal) {
  print_in(sc, text, c);
  sc.newline();
}

std::uint8_t upper(std::uint8_t k) { return core::upper_letter(k); }

}  // namespace

// Returns true for F, the printer file, and false for I. Enter gives no default here: any other
// key is echoed for a moment and the question is put again.
bool ask_output_device(Run& r) {
  platform::Screen& sc = r.s.screen;
  for (;;) {
    sc.locate(16, 1);
    line(sc, "Do you want to print the output IMMEDIATELY(`I') or store the output in Disk-");
    sc.newline();
    print_in(sc, "Printer-File-`PRFL89'-(`F') to be printed at a later time?   (`I'/`F')   ",
             colours::kNormal);
    sc.locate(18, 77);
    sc.show_cursor(true);
    const std::uint8_t k = upper(r.s.keyboard.wait_key().code);
    std::string echo = " ";
    // A carriage return is echoed as a blank, since code 13 has no letter to show.
    echo += static_cast<char>(k == 13 ? ' ' : k);
    echo += ' ';
    core::print_at(sc, 18, 76, echo, colours::kReverse);
    if (k == 'I') return false;
    if (k == 'F') return true;
    // Wipes the question and the echo, both within rows 16 to 22, so that the next pass draws on
    // clean rows.
    for (int row = 16; row <= 22; ++row) core::print_at(sc, row, 1, std::string(80, ' '));
  }
}

void ask_sets(Run& r) {
  platform::Screen& sc = r.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  for (;;) {
    core::print_at(sc, 12, 1, std::string(80, ' '));
    core::print_at(sc, 12, 1,
                   "Enter the NUMBER of SETS of Labels/Envelopes you wish to Print? (1-50)",
                   colours::kHeading);
    const std::string typed = read_typed_line(r.s, 12, 76, 4);
    // The cast drops a fraction before the range is tested: 2.9 gives 2 sets, while 0.5 becomes 0
    // and so counts as 1. A value such as -3 or 51 has the row wiped and the question asked again
    // without a message.
    long n = static_cast<long>(core::basic_val(typed));
    if (n == 0) n = 1;
    if (n < 1 || n > 50) continue;
    core::print_at(sc, 12, 74, std::string(7, ' '));
    core::print_at(sc, 12, 74, number_text(n), colours::kReverse);
    r.sets_wanted = static_cast<int>(n);
    break;
  }
  // With one set the second question is skipped and top_of_form keeps the value it had, which is
  // false in a new Run. end_of_set reads it after each set to decide on a form feed.
  if (r.sets_wanted <= 1) return;
  sc.locate(16, 1);
  print_in(sc, "Do you want a `TOF'/(Top-of-Form) ", colours::kNormal);
  print_in(sc, "after", colours::kBright);
  print_in(sc, " EACH Set is printed? (`Y'/`N')", colours::kNormal);
  for (;;) {
    sc.locate(16, 76);
    sc.show_cursor(true);
    const std::uint8_t k = upper(r.s.keyboard.wait_key().code);
    if (k == 'Y' || k == 'N') {
      core::print_at(sc, 16, 75, std::string(" ") + static_cast<char>(k) + " ", colours::kReverse);
      r.top_of_form = k == 'Y';
      return;
    }
    r.s.speaker.beep();
    core::print_at(sc, 16, 75, "   ");
  }
}

// The order of the tests decides the heading. An existing index comes first and hides the option
// number; option 8 with a product filled in is not a plain name run and falls through to the later
// cases. The first and the master-order headings return early, as no sort direction applies to
// them.
void header_screen(Run& r) {
  platform::Screen& sc = r.s.screen;
  const core::ChainState& st = r.st;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  const core::Colour y = colours::kHeading;
  if (r.existing_index) {
    line(sc, "ENTRIES BY:- (USING EXISTING INDEX-FILE)", y);
    sc.newline();
    return;
  }
  const int option = static_cast<int>(st.option_number);
  // An empty product counts as blank too, because the search then finds nothing either.
  const bool product_blank = st.order_product.find_first_not_of(' ') == std::string::npos;
  if (option == 9) {
    line(sc, "OPTION-9. LABELS/ENVELOPES/WP-INTERFACE-RECORDS BY NAME WITHIN ZIP-CODES", y);
  } else if (option == 8 && product_blank) {
    line(sc, "OPTION-8. LABELS/ENVELOPES/WP-INTERFACE-RECORDS BY NAME", y);
  } else if (r.master_order) {
    line(sc, "OPTION-10. ENTRIES FROM MASTER/`AS-IS'-ORDER:", y);
    return;
  } else {
    line(sc, "OPTION-10. LABELS/ENVELOPES/WP-INTERFACE-RECORDS BY:", y);
    sc.newline();
    for (int k = 1; k <= 5; ++k) {
      const int field = static_cast<int>(st.sort_field[k]);
      if (field == 0) continue;
      // Each sort key has its own column, 5, 18, 31, 44 and 57 for keys 1 to 5, and its own row,
      // so the keys step down to the right. An unused key leaves its column empty.
      sc.tab(13 * k - 8);
      line(sc, r.tables.field_label(field) + " (FLD-#" + number_text(field) + ")", y);
    }
  }
  // An empty direction is read as a blank, and a blank prints as descending: A alone means
  // ascending, and X leaves the line out.
  const char d = st.sort_direction.empty() ? ' ' : st.sort_direction[0];
  sc.newline();
  if (d == 'A' || d == 'a') {
    line(sc, "SORT-ORDER: ASCENDING", y);
  } else if (d != 'X' && d != 'x') {
    line(sc, "SORT-ORDER: DESCENDING", y);
  }
}

// Shown at the start of each set and again by produce_rows when printing resumes after the stop
// screen, so it must not ask anything or change the run.
void start_screen(Run& r) {
  platform::Screen& sc = r.s.screen;
  run::show_start_banner(sc, {r.tables.text(75), r.tables.text(76)});
  if (!r.on_printer()) {
    sc.newline();
  } else {
    std::string what;
    if (r.listing) {
      what = "The W/P-Interface NAMES ";
    } else if (r.labels || r.envelopes) {
      what = "Labels/Envelopes/Flyers ";
    }
    // A printer run that is neither a listing nor labels or envelopes has no text here and prints
    // no output line.
    if (!what.empty()) {
      what += "will be Output directly to ";
      what += r.disk_file ? "DISK-Printer-FILE, `PRFL89'." : "the PRINTER.";
      line(sc, what, colours::kReverse);
    }
  }
  if (r.interface_run) {
    sc.newline();
    sc.newline();
    line(sc, std::string(" The W/P-Interface Variables are in a HARD-DISK-File called `INTRFACE.") +
                 (r.wp_system == 3 ? "DOC'." : "DAT'."));
  }
}

// The key pressed is not looked at. run_sets calls this for the first set alone, so later sets
// start without waiting.
void key_wait(Run& r) {
  platform::Screen& sc = r.s.screen;
  sc.newline();
  sc.newline();
  sc.newline();
  sc.tab(10);
  print_in(sc, "PRESS ", colours::kGreen);
  print_in(sc, " ANY ", colours::kReverse);
  print_in(sc, " KEY TO CONTINUE.", colours::kGreen);
  r.s.keyboard.wait_key();
}

void progress_line(Run& r) {
  // sets_done counts finished sets, hence the 1 added: the first set shows as 1 while it is
  // printing.
  run::show_set_progress(r.s.screen, 22, r.position(), r.entry_count, r.sets_done + 1);
}

// Carries the same two instruction lines as the start banner, so a change to texts 75 and 76 shows
// on both screens.
run::StopScreen stop_screen(const Run& r) {
  return run::StopScreen{{r.tables.text(75), r.tables.text(76)}, 2};
}

// The count grows in close_set_files, so the last set must be closed before this screen or its
// skipped records are left out.
void end_of_file_screen(Run& r) { run::show_end_of_file(r.s, r.skipped_records); }

}  // namespace quillary::lblprint

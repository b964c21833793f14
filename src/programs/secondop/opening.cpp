// The two questions Option 2 starts with: the order to go through the entries in, and where
// to start (the first entry, an entry number, or the first letters of a last name).
#include "platform/basic_text.h"
#include "programs/secondop/browse.h"

namespace quillary::secondop {

namespace {

using core::print_at;
namespace colours = core::colours;

// Draws everything above the questions on a clear screen. opening_questions calls it on each
// round, so no earlier answer stays in view.
void heading(Browse& b) {
  platform::Screen& sc = b.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  print_at(sc, 1, 1, "Option-2 (CHANGE/DELETE Entries)", colours::kLightGreen);
  print_at(sc, 1, 45, "Data-Set= ", colours::kHeading);
  core::print_in(sc, b.s.state.data_set_name, colours::kBright);
  // The fallback line is 79 dashes; the single dash printed after it fills column 80.
  print_at(sc, 2, 1, b.s.state.rule_line.empty() ? std::string(79, '-') : b.s.state.rule_line);
  sc.print("-");
  print_at(sc, 4, 4, "The Master-Data-File holds");
  core::print_in(sc, platform::number_item(static_cast<double>(b.master.count())),
                 colours::kBright);
  sc.print("Entries.");
}

// One-key answer among `allowed`; F1 gives 0.
std::uint8_t one_key(Browse& b, int row, int col, std::string_view allowed) {
  platform::Screen& sc = b.s.screen;
  for (;;) {
    sc.locate(row, col);
    sc.show_cursor(true);
    const platform::Key k = b.s.keyboard.wait_key();
    // F1 has to be tested first: an extended key becomes 0 below and would only bring the error
    // message. No letter gives 0, so the caller can tell F1 from an answer.
    if (k == platform::keys::kF1) return 0;
    const std::uint8_t c = k.extended() ? 0 : core::upper_letter(k.code);
    if (c != 0 && allowed.find(static_cast<char>(c)) != std::string_view::npos) {
      // Printing starts one column early, so that the letter itself stands at `col` with a
      // reversed blank on each side.
      print_at(sc, row, col - 1, std::string(" ") + static_cast<char>(c) + " ", colours::kReverse);
      core::clear_message_line(b.s);
      return c;
    }
    core::message_line(b.s, "ERROR. Answer must be one of the letters shown. Please try again.");
  }
}

}  // namespace

// Gives false when F1 is pressed at either letter question, and true once b.order and b.pos are
// set. The outer loop asks for the order again; the inner one repeats the typed start until it is
// found or left empty.
bool opening_questions(Browse& b) {
  platform::Screen& sc = b.s.screen;
  for (;;) {
    heading(b);
    print_at(sc, 6, 4, "In which ORDER do you wish to go through the Entries?", colours::kBright);
    print_at(sc, 8, 8, "N  -  BY NAME (Last-Name, First-Name)");
    print_at(sc, 9, 8, "A  -  BY ACCOUNT-NUMBER");
    print_at(sc, 10, 8, "C  -  BY CATEGORY-CODES 1, 2, 3");
    print_at(sc, 11, 8, "P  -  PHYSICAL order of the Entry-Numbers");
    print_at(sc, 12, 8, "R  -  REVIEW the probable DUPLICATES (near-duplicates)");
    print_at(sc, 13, 8, "Press the letter of the order:");
    print_at(sc, 23, 4, "F1 - Return - Main-Menu");
    const std::uint8_t order = one_key(b, 13, 40, "NACPR");
    if (order == 0) return false;
    if (order == 'R') {
      // Physical order holds every record, so an entry opened from the review has a position in
      // it. The caller sees review_first and runs the review before the entry display.
      choose_order(b, kPhysical, 0);
      b.review_first = true;
      return true;
    }
    choose_order(b, static_cast<char>(order), 0);
    if (b.order.empty()) {
      // Every record is free: only the physical order has entries to show.
      choose_order(b, kPhysical, 0);
      core::message_line(b.s, " No entry to order: every record is FREE. ", 1, colours::kReverse);
    }

    print_at(sc, 15, 4, "Where do you wish to START?", colours::kBright);
    print_at(sc, 17, 8, "F  -  at the FIRST Entry of this order");
    print_at(sc, 18, 8, "E  -  at an ENTRY-NUMBER");
    print_at(sc, 19, 8, "L  -  at the first letters of a LAST-NAME");
    print_at(sc, 21, 8, "Press the letter of the start:");
    const std::uint8_t start = one_key(b, 21, 40, "FEL");
    if (start == 0) return false;
    // choose_order has already set b.pos to 0.
    if (start == 'F') return true;
    for (;;) {
      const std::string typed =
          start == 'E' ? ask_on_row_25(b, "Entry-# to start at (Enter alone: choose again): ", 5)
                       : ask_on_row_25(
                             b, "First letters of the LAST-NAME (Enter alone: choose again): ", 25);
      if (typed.empty()) break;
      if (start == 'E') {
        const double n = core::basic_val(typed);
        // The range is tested on the double before it is cut to a whole number, so 12.7 asks for
        // entry 12 and 0.5 is refused.
        const auto at = n >= 1 && n <= b.master.count() ? position_of(b.order, static_cast<long>(n))
                                                        : std::nullopt;
        if (at) {
          b.pos = *at;
          return true;
        }
        // A number in range but without a position belongs to a free record, since the sorted
        // orders leave out nothing else.
        core::message_line(b.s, n >= 1 && n <= b.master.count()
                                    ? "ERROR. Entry-# " + typed +
                                          " is a FREE record, not in this order. Press ANY Key."
                                    : "ERROR. NO Entry-# " + typed + ". Press ANY Key.");
      } else {
        // Starting from the last position makes the wrapping search look at the first entry first:
        // with 10 entries, (9 + 1) % 10 is 0. b.order is not empty here, because run leaves
        // earlier when there are no records.
        if (const auto at = find_name(b.master, b.order, b.order.size() - 1, typed)) {
          b.pos = *at;
          return true;
        }
        core::message_line(b.s,
                           "ERROR. NO Entry's name begins with `" + typed + "'. Press ANY Key.");
      }
      // Any key will do and its value is dropped; without the wait the next prompt would follow
      // the message at once.
      b.s.keyboard.wait_key();
    }
  }
}

}  // namespace quillary::secondop

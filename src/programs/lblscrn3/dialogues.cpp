// The dialogues behind the help keys of screen 3: the restart point, the rearranged order of
// an entry's first three lines and the envelopes' return-address lines.
#include <cmath>

#include "core/records.h"
#include "core/screen_conventions.h"
#include "programs/lblscrn3/visit.h"

namespace quillary::lblscrn3 {

namespace {

namespace colours = core::colours;
using platform::Screen;

const core::Colour kBlinkBright{31, 0};
const core::Colour kBlinkWhite{23, 0};

// A string of blanks comes back empty: the first erase removes everything, and npos + 1 wraps to 0
// for the second.
std::string trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace

void restart_prompt(Visit& v) {
  Screen& sc = v.s.screen;
  core::ChainState& st = v.st;
  // A negative count is used by its size, so -120 allows restart points from 0 to 120.
  const long count = static_cast<long>(st.entry_count < 0 ? -st.entry_count : st.entry_count);
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  for (;;) {
    // The question again over the old answer; an error line below it stays.
    for (int row = 1; row <= 5; ++row) core::print_at(sc, row, 1, std::string(80, ' '));
    core::print_at(sc, 1, 1,
                   "ENTER THE NUMBER OF THE ENTRY(THE POINT) WHERE THE PROCESSING IS TO BEGIN.",
                   colours::kHeading);
    sc.locate(3, 1);
    sc.print("(THERE ARE ");
    core::print_in(sc, std::to_string(count), colours::kBright);
    sc.print(" ENTRIES.    ENTERING A `ZERO' MEANS START AT THE BEGINNING.)");
    sc.locate(5, 51);
    core::print_in(sc, "  ", colours::kReverse);
    core::print_in(sc, core::enter_symbol(), colours::kReverse);
    core::print_in(sc, "  ", colours::kReverse);
    const std::string typed =
        trimmed(core::read_typed_line(v.s, 5, 66, 6, platform::make_attr(15, 0)));
    // A restart point is a whole entry number.
    const bool digits =
        !typed.empty() && typed.find_first_not_of("0123456789") == std::string::npos;
    // An empty or non-numeric answer becomes -1, which sends it into the same range error as a
    // number that is too large.
    const double n = digits ? core::basic_val(typed) : -1;
    if (n < 0 || n > count) {
      core::print_at(sc, 8, 16,
                     "ENTRY-NUMBER NOT BETWEEN `0' AND `" + std::to_string(count) + "'. RE-ENTER.",
                     colours::kBright);
      continue;
    }
    // Zero is stored as entry 1 with restart_wanted "N". Typing 1 starts at the same entry but
    // stores "Y", so the two answers differ only in that flag.
    if (n == 0) {
      st.restart_wanted = "N";
      st.restart_entry = 1;
      st.entry_position = 0;
    } else {
      st.restart_wanted = "Y";
      st.restart_entry = static_cast<float>(n);
    }
    // The position is one less than the entry number, counting the entries already passed: entry
    // 17 gives 16, and entry 1 gives 0.
    st.entry_position = st.restart_entry - 1;
    return;
  }
}

void rearrangement_choice(Visit& v) {
  Screen& sc = v.s.screen;
  core::ChainState& st = v.st;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_at(sc, 1, 1,
                 "Please choose one of the following 5 `Non-Standard'-Arrangements for printing ",
                 colours::kLightCyan);
  core::print_at(sc, 3, 1,
                 "the first 3 `Entry'-lines by pressing one of the Letter-Codes representing",
                 colours::kLightCyan);
  core::print_at(sc, 5, 1, "the desired RE-ARRANGED Order.", colours::kLightCyan);
  // Cleared before the question, so the earlier code is gone whichever key ends the dialogue.
  st.rearrange_code = " ";
  core::print_at(sc, 6, 44, "(Press an `N' to Cancel this Option.)", colours::kBright);
  sc.locate(8, 17);
  core::print_in(sc, "Press ", colours::kBright);
  core::print_in(sc, "`A',`B',`C',`D',`E' or `N'.", colours::kReverse);
  // The orders stand right below the question, their three lines below their headings.
  core::print_at(sc, 9, 7, "ORDER-`A'  ORDER-`B'  ORDER-`C'  ORDER-`D'  ORDER-`E'",
                 colours::kLightGreen);
  // Each order is read downwards: A is 1, 3, 2, B is 2, 1, 3, C is 2, 3, 1, D is 3, 1, 2 and E is
  // 3, 2, 1. Together with the standard 1, 2, 3 these are the six possible orders, so the table
  // has no room for another letter.
  core::print_at(sc, 10, 1, "line      1          2          2          3          3");
  core::print_at(sc, 11, 1, "line      3          1          3          1          2");
  core::print_at(sc, 12, 1, "line      2          3");
  core::print_at(sc, 12, 33, "1          2          1");
  for (;;) {
    const std::uint8_t k = read_key_echo(v, 8, 69);
    if (k >= 'A' && k <= 'E') {
      st.rearrange_wanted = "Y";
      st.rearrange_code = std::string(1, static_cast<char>(k));
      return;
    }
    // Cancelling writes the flag and the code together, so a "N" flag goes with a blank code and a
    // "Y" flag with a letter.
    if (k == 'N') {
      st.rearrange_code = " ";
      st.rearrange_wanted = "N";
      return;
    }
    core::print_at(sc, 17, 10, "Order-`Code' NOT an `A',`B',`C',`D',`E' nor `N'. Re-Enter.",
                   kBlinkWhite);
  }
}

void return_address_editor(Visit& v) {
  Screen& sc = v.s.screen;
  core::ChainState& st = v.st;
  for (;;) {
    // The whole screen is drawn again on each pass, so the list shows the line just edited and the
    // old messages disappear.
    core::set_colour(sc, colours::kNormal);
    sc.cls();
    core::print_at(sc, 1, 1, "LINE-NO.        ENVELOPES' RETURN-ADDRESS-LINES", colours::kHeading);
    core::print_at(sc, 2, 1, "--------    " + std::string(40, '-'), colours::kHeading);
    for (int n = 1; n <= 5; ++n)
      core::print_at(sc, 2 + n, 1, "   " + std::to_string(n) + "        " + st.return_address[n]);
    core::print_at(sc, 22, 1,
                   "(Each line will be automatically centered if Leftmost Position is NON-BLANK,"
                   "     originally.)");
    sc.locate(9, 1);
    core::print_in(sc, "PRESS", colours::kBright);
    sc.print(" THE ENVELOPES' RETURN-ADDRESS-LINE YOU WISH (1-5). ");
    core::print_in(sc, "PRESS", colours::kBright);
    sc.print(" `E' TO END.");
    std::uint8_t k = 0;
    for (;;) {
      k = read_key_echo(v, 9, 78);
      if ((k >= '1' && k <= '5') || k == 'E') break;
      core::print_at(sc, 12, 1,
                     "ERROR. ENVELOPES' RETURN-ADDRESS LINE-NO. NOT 1-5 NOR `E'. RE-ENTER.",
                     kBlinkWhite);
    }
    if (k == 'E') {
      // One line with something other than blanks is enough to want the return address. If all
      // five are blank the flag becomes "N" and the lines skip the fitting to 40.
      bool any = false;
      for (int n = 1; n <= 5; ++n) any = any || !trimmed(st.return_address[n]).empty();
      st.return_address_wanted = any ? "Y" : "N";
      if (any)
        for (int n = 1; n <= 5; ++n) st.return_address[n] = core::fit(st.return_address[n], 40);
      return;
    }
    const int n = k - '0';
    // Row 12 holds the key error as well as this prompt, and the longer error text would otherwise
    // show past the prompt's end.
    core::print_at(sc, 12, 1, std::string(80, ' '));
    sc.locate(12, 1);
    core::print_in(sc, "ENTER", colours::kBright);
    sc.print(" ENVELOPES' RETURN-ADDRESS-LINE NO.`");
    core::print_in(sc, std::to_string(n), colours::kBright);
    sc.print("'.              (");
    core::print_in(sc, " ", colours::kReverse);
    sc.print(core::enter_symbol() + " )");
    core::print_at(sc, 14, 10, "1    1    2    2    3    3    4");
    core::print_at(sc, 15, 1, "1...5....0....5....0....5....0....5....0");
    // The line as it is, typed over where it stands.
    core::print_at(sc, 16, 1, st.return_address[n]);
    std::string line = core::read_typed_line(v.s, 16, 1, 80, platform::make_attr(7, 0));
    // A full screen row can be read, but an address line holds 40 characters. The cut comes before
    // the trim, so blanks that end up last after the cut are removed too.
    if (line.size() > 40) line.resize(40);
    // Trailing blanks must go before the centring below, which counts the length: 17 characters
    // get floor(23 * 0.5) = 11 leading blanks, and 40 get none. A line of blanks becomes empty and
    // is left uncentred.
    line.erase(line.find_last_not_of(' ') + 1);
    // A line typed from its first position is centred; a leading blank keeps it left.
    if (!line.empty() && line[0] != ' ')
      line.insert(0, static_cast<std::size_t>(std::floor((40.0 - line.size()) * 0.5)), ' ');
    // A centred line is stored with its leading blanks, so editing it again without touching the
    // first position does not shift it further.
    st.return_address[n] = line;
  }
}

}  // namespace quillary::lblscrn3

// Envelopes and bulk-mail flyers: the vertical set-up, the envelope block with the return
// address and the indicia (or stamp box), and the indicia questions.
#include <algorithm>
#include <cmath>

#include "core/screen_conventions.h"
#include "programs/lblprint/run.h"

namespace quillary::lblprint {

namespace {

namespace colours = core::colours;

// An empty string counts as blank too, so a post office that was never filled in is treated like
// one of 23 blanks.
bool all_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// Strips blanks at both ends only; a string of nothing but blanks comes back empty, which spares
// the callers a separate test.
std::string trim(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return "";
  const std::size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// Takes seven lines whatever is switched on: one line end after the condensed code, then six lines
// that are sent even when empty. The spacing sums in envelope_prelude subtract this 7, so the two
// must change together.
void envelope_block(Run& r) {
  r.out.code(r.codes.condensed_on);
  r.out.crlf();
  // The left edge is worked out in normal columns, 22 past the margin or 44 when a double-width
  // line is in use, and then scaled by f because the block prints condensed. With a margin of 5
  // and an f of 1.7, 27 columns give 45.9, rounded to position 46, so 45 characters go before the
  // indicia.
  const double columns = (r.any_double ? 44.0 : 22.0) + r.margin;
  const int p = static_cast<int>(std::floor(columns * r.f + 0.5));
  const std::size_t before = static_cast<std::size_t>(std::max(0, p - 1));
  for (int i = 1; i <= 6; ++i) {
    std::string text;
    // Five lines of return address stand beside six of indicia, so the sixth line has a left part
    // of blanks at most.
    if (r.return_address && i <= 5) text = "  " + r.st.return_address[i];
    // The resize pads a short return address line and also cuts a long one, so an address reaching
    // past the indicia's left edge loses its tail instead of pushing the box to the right.
    if (r.indicia) {
      // The indicia starts at print position P whatever the return address holds.
      text.resize(before, ' ');
      text += indicia_line(r, i);
    }
    r.out.line(text);
  }
  r.out.code(r.codes.condensed_off);
}

std::string drawn_enter_key() { return "(" + core::enter_symbol() + ")"; }

// The screen shown when the indicia would not fit the print line; true after its key.
void indicia_too_wide(Run& r) {
  platform::Screen& sc = r.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  sc.print("The Left-Edge of the Indicia begins 22-positions to the Right of the Left-Edge");
  sc.newline();
  sc.print("of the Addressee-Block. The width of the Indicia is 17-positions at 10 chars.");
  sc.newline();
  sc.print("per inch. ");
  sc.print("The Addressee-Block begins");
  core::print_in(sc, number_text(r.margin), colours::kBright);
  sc.print("spaces from the Left-Margin.");
  sc.newline();
  sc.newline();
  core::print_in(sc,
                 "Indicia, if printed, will exceed the specified width of the Print-Line, =" +
                     number_text(static_cast<long>(r.st.printer_width)) + ".",
                 colours::kBright);
  sc.newline();
  sc.newline();
  for (const char* l :
       {"Possible corrections include 1) Decrease Spaces from the Left-Margin BEFORE the",
        "Addressee-Block Begins, 2) Increase the Width of the Print-Line, OR 3) Do not",
        "Print the Indicia."}) {
    core::print_in(sc, l, colours::kHeading);
    sc.newline();
  }
  sc.newline();
  sc.tab(13);
  core::print_in(sc, " Returning to the Main-Menu. Press ANY key to Continue. ", colours::kReverse);
  r.s.keyboard.wait_key();
}

}  // namespace

// Every line is 27 characters, two edges around 25, so the box stays straight. The permit form
// needs both a permit number other than 0 and a post office that is not blank; if either is
// lacking, the same box asks for a stamp.
std::string indicia_line(const Run& r, int i) {
  const bool permit = r.permit != 0 && !all_blank(r.post_office);
  const std::string dashes(25, '-');
  switch (i) {
    case 1:
      return ":" + dashes + ":";
    case 2:
      return permit ? "!   US POSTAGE  /  PAID   !" : "!          PLACE          !";
    case 3:
      return permit ? "!       BULK - RATE       !" : "!         POSTAGE         !";
    case 4:
      return permit ? "!   PERMIT - NO.  " + core::fit(std::to_string(r.permit), 8) + "!"
                    : "!           HERE          !";
    case 5:
      return permit ? "! " + core::fit(r.post_office, 23) + " !" : "!" + std::string(25, ' ') + "!";
    default:
      return "!" + dashes + "!";
  }
}

void envelope_prelude(Run& r) {
  int before = 0, after = 0;
  // A flyer has fixed spacing instead of a share of vspace, which is -1 for it. Its rule of dashes
  // comes after 22 lines on the first one and after 44 on those that follow.
  if (r.flyer) {
    before = 6;
    after = 2;
    r.out.crlf(r.first_envelope ? 22 : 44);
    r.out.line(std::string(79, '-'));
  } else {
    const int v = r.vspace;
    // The small addition keeps a product that lands just under a whole number from being floored
    // one line too low.
    const int sixty = static_cast<int>(std::floor(0.6 * v + 1e-9));
    if (r.first_envelope) {
      // Only the first envelope needs this feed to bring the paper into place. With a vspace of
      // 24, no flap and a return address it is 24 - 14 - 6 = 4 lines; a small vspace can make it
      // negative, and then nothing is fed.
      const int feed = v - sixty + r.flap - (r.return_address ? 6 : 0);
      if (feed > 0) r.out.crlf(feed);
    }
    // The 7 is the height of envelope_block, and the 13 holds that same 7. A vspace of 24 gives 14
    // - 7 = 7 lines before the addressee and 24 - 7 - 13 = 4 after; short envelopes stop at 0.
    before = std::max(0, sixty - 7);
    after = std::max(0, v - before - 13);
  }
  // Both counts go into the chain state because print_row takes lines_after_block from there as
  // soon as this call returns.
  r.st.env_top_lines = static_cast<float>(before);
  r.st.lines_after_block = static_cast<float>(after);
  envelope_block(r);
  // Matches the width of 254 that the run gives the printer for envelopes, and must be set before
  // the label row is printed.
  r.row_state.device_width = 254;
  r.out.crlf(before);
  r.first_envelope = false;
}

// Returns false only when the indicia does not fit the print line. No answer reaches the chain
// state before the last step, so starting over shows the stored permit and post office again.
bool indicia_questions(Run& r) {
  platform::Screen& sc = r.s.screen;
  for (;;) {  // "*" starts the questions over
    // One stored string holds both answers, the permit in the first 5 characters and the post
    // office in the next 23. Fitting it to 28 first keeps the two cuts within range when it is
    // empty or short.
    const std::string stored = core::fit(r.st.printer_codes[0], 28);
    const std::string old_permit = stored.substr(0, 5);
    const std::string old_office = stored.substr(5, 23);
    core::set_colour(sc, colours::kNormal);
    sc.cls();
    sc.print(r.tables.text(78));
    sc.newline();
    sc.newline();
    sc.print("CORNER of the Envelope (The `");
    core::print_in(sc, "Indicia", colours::kBright);
    sc.print("') ?   (`Y'/`N')");
    std::uint8_t k = 0;
    for (;;) {
      sc.locate(3, 78);
      sc.show_cursor(true);
      k = r.s.keyboard.wait_key().code;
      // Enter becomes a blank so that the echo below does not send a carriage return to the
      // screen; the blank then fails the Y/N test.
      if (k == 13) k = ' ';
      k = core::upper_letter(k);
      core::print_at(sc, 3, 77, std::string(" ") + static_cast<char>(k) + " ", colours::kReverse);
      if (k == 'Y' || k == 'N') break;
      core::print_at(sc, 5, 1, r.tables.text(77), colours::kBright);
    }
    if (k == 'N') {
      // The stored permit and office are left alone, so a later Y offers them again.
      r.indicia = false;
      r.permit = 0;
      r.post_office = std::string(23, ' ');
      return true;
    }
    // 39 is the 22 positions to the indicia's left edge plus its 17 positions of width. At a print
    // width of 80 a margin of 41 just fits and 42 is refused.
    if (39 + r.margin > static_cast<int>(r.st.printer_width)) {
      indicia_too_wide(r);
      return false;
    }
    sc.locate(8, 1);
    core::print_in(sc, "ENTER PERMIT-NO. (0-99999)  /  `*' TO START OVER.     ", colours::kHeading);
    core::print_in(sc, drawn_enter_key(), colours::kGreen);
    core::print_at(sc, 8, 73, old_permit);
    const std::string typed = read_typed_line(r.s, 8, 73, 6);
    if (!typed.empty() && typed[0] == '*') continue;
    // An empty answer keeps the stored permit. A number outside the range goes back to the first
    // question, just as "*" does, and any fraction is dropped below.
    const double value = core::basic_val(typed.empty() ? old_permit : typed.substr(0, 6));
    if (value < 0 || value > 99999) continue;
    const long permit = static_cast<long>(value);
    core::print_at(sc, 8, 72, std::string(8, ' '));
    core::print_at(sc, 8, 72, number_text(permit), colours::kBright);

    core::print_at(sc, 12, 66, "1         2");
    core::print_at(sc, 13, 57, "12345678901234567890123");
    core::print_at(sc, 14, 1, "Enter the POST-OFFICE-NAME & ZIP-CODE. (23-A)");
    core::print_at(sc, 14, 49, drawn_enter_key(), colours::kGreen);
    core::print_at(sc, 15, 27, "Example:  Millstone,CA 98765");
    core::print_at(sc, 17, 1, "  `*' TO START OVER.      /     `+' TO BLANK-OUT NAME.");
    core::print_at(sc, 14, 57, old_office, colours::kBright);
    const std::string answer = trim(edit_in_place(r.s, 14, 57, 23));
    if (!answer.empty() && answer[0] == '*') continue;
    // Starts as 23 blanks, so "+" or an empty answer leaves the office blank and indicia_line
    // draws the stamp box.
    std::string office(23, ' ');
    if (!answer.empty() && answer[0] != '+') {
      if (answer.size() >= 22) {
        office = core::fit(answer, 23);
      } else {
        // Centred: with p blanks to share, the name starts at INT(p/2) + 1.
        const std::size_t p = 23 - answer.size();
        // The example name on the screen has 18 characters, so p is 5 and it goes in at offset 2,
        // with two blanks before it and three after.
        office.replace(p / 2, answer.size(), answer);
      }
    }
    r.indicia = true;
    r.permit = permit;
    r.post_office = office;
    r.st.permit_number = static_cast<float>(permit);
    // Must keep the 5 + 23 layout that the start of the loop reads back; the limit of 99999 is
    // what makes the permit fit its 5 places.
    r.st.printer_codes[0] = core::fit(std::to_string(permit), 5) + office;
    return true;
  }
}

}  // namespace quillary::lblprint

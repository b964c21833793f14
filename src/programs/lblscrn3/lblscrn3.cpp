/*
 * Takes a label, envelope or interface run from the stored answers to LBLPRINT or back to the
 * menu. The answers are first normalised; then a go flag of G leads straight to the printer step,
 * while otherwise the screen runs and hand_over asks about flap, stock and alignment. The Visit
 * carries the chain state and the values derived from it, such as the condensed factor and the
 * all-compressed mark, which must be up to date before geometry is read. The printer opens on
 * first use and is closed on the ways out.
 */
#include "programs/lblscrn3/lblscrn3.h"

#include <algorithm>
#include <cmath>

#include "core/screen_conventions.h"
#include "programs/lblscrn3/visit.h"

namespace quillary::lblscrn3 {

using core::Next;
namespace colours = core::colours;

// Entry 0 is empty so that the label lines keep their numbers 1 to 6. The last text has exactly 31
// characters, the standard label width.
const std::array<const char*, 7> kSampleLines = {"",
                                                 "Ms. Harriet Q. Pemberbrooke",
                                                 "Bexley Fabrication Company",
                                                 "ATTN: Plant Engineer",
                                                 "418 East Meadowlark Drive",
                                                 "Lower Elmvale, OR 97999",
                                                 "This optional-line has 31-chars"};

// An empty string counts as a blank, so callers can compare the first letter without testing the
// length.
char flag(const std::string& s) { return s.empty() ? ' ' : s[0]; }
std::uint8_t read_key_echo(Visit& v, int row, int col) {
  platform::Screen& sc = v.s.screen;
  sc.locate(row, col);
  sc.show_cursor(true);
  const platform::Key k = v.s.keyboard.wait_key();
  // Extended keys and Enter both come back as a blank, so a caller cannot tell them from the space
  // bar.
  std::uint8_t a = k.extended() ? ' ' : k.code;
  if (a == 13) a = ' ';
  a = core::upper_letter(a);
  // The echo is blank, key, blank from the column before the cursor.
  std::string echo = " ";
  echo += static_cast<char>(a);
  echo += ' ';
  core::print_at(sc, row, col - 1, echo, colours::kReverse);
  return a;
}

bool is_yes(const std::string& s) { return flag(s) == 'Y'; }

int Visit::printer_type() const { return core::effective_printer_type(st); }
bool Visit::labels() const { return is_yes(st.labels_wanted); }
bool Visit::envelopes() const { return is_yes(st.envelopes_wanted); }
int Visit::width() const {
  const int w = static_cast<int>(st.label_width);
  // A width outside 1 to 82 counts as 31, so the geometry and the fit checks have a usable number
  // even if the state holds none.
  return w >= 1 && w <= 82 ? w : 31;
}

Geometry Visit::geometry() const {
  Geometry g;
  g.width = width();
  g.gap = static_cast<int>(st.label_gap);
  g.across = std::clamp(static_cast<int>(st.labels_across), 1, 8);
  g.margin = st.left_margin;
  // Any width other than 132 is worked out as 80, also the 0 for which the callers of send_code in
  // this file send no code.
  g.printer_width = st.printer_width == 132 ? 132 : 80;
  g.c = c;
  for (int k = 1; k <= 6; ++k) g.any_double = g.any_double || flag(st.line_effects[k]) == 'D';
  // This copies a stored mark instead of looking at the lines. After a change to line_effects,
  // recompute_all_compressed has to run before geometry is read.
  g.all_condensed = all_compressed;
  return g;
}

// Opens the printer on the first call and hands out the same one until close_printer. The width it
// was opened with is noted in device_width.
core::Output& Visit::lpt() {
  if (!printer) {
    const int w = st.printer_width == 132 ? 132 : 80;
    printer.emplace(core::open_output(s, "LPT1:", w));
    st.device_width = static_cast<float>(w);
  }
  return *printer;
}

void Visit::close_printer() {
  if (printer) {
    printer->close();
    printer.reset();
  }
}

void Visit::send_code(const std::string& code) {
  // Returning early keeps an empty code from opening the printer for nothing.
  if (code.empty()) return;
  lpt().raw(code);
  close_printer();
}

void recompute_all_compressed(Visit& v) {
  bool all = true;
  for (int k = 1; k <= 6; ++k) all = all && flag(v.st.line_effects[k]) == 'C';
  v.all_compressed = all;
}

void apply_margin_rule(Visit& v) {
  const MarginResult m = margin_rule(v.geometry());
  // The margin may come back one smaller: with a double-width line, 7 becomes 6 and the half
  // margin 3. Running the rule again leaves the even margin as it is.
  v.st.left_margin = static_cast<float>(m.margin);
  v.st.half_margin = static_cast<float>(m.half_margin);
  v.st.margin_work = static_cast<float>(m.margin_work);
}

void store_gaps(Visit& v) {
  recompute_all_compressed(v);
  const Gaps g = compute_gaps(v.geometry());
  float* gaps[] = {&v.st.column_gap_2, &v.st.column_gap_3, &v.st.column_gap_4, &v.st.column_gap_5,
                   &v.st.column_gap_6, &v.st.column_gap_7, &v.st.column_gap_8};
  // Label column 1 has no gap before it, so the list starts with column 2 at index 0.
  for (int k = 2; k <= 8; ++k) *gaps[k - 2] = static_cast<float>(g.condensed[k]);
  v.st.gap_even = static_cast<float>(g.even);
  v.st.gap_odd = static_cast<float>(g.odd);
}

Next back_to_menu(Visit& v, bool six_lpi_first) {
  if (six_lpi_first && v.st.printer_width != 0) v.send_code(v.codes().six_lpi);
  v.close_printer();
  return core::return_to_menu(v.s);
}

namespace {

void upper_text(std::string& s) {
  for (char& ch : s) ch = static_cast<char>(core::upper_letter(static_cast<std::uint8_t>(ch)));
}

// The answers the screens read as letters, in upper case, and the geometry a run needs
// when the chain state holds none: a label width of 0 (never set) is the standard 31 with
// the standard half-inch gap; at least one copy; a spacing outside its range is the
// standard next line.
void normalise(Visit& v) {
  core::ChainState& st = v.st;
  for (int k = 1; k <= 6; ++k) {
    upper_text(st.line_effects[k]);
    const char e = flag(st.line_effects[k]);
    // Whatever is not C, D or E, an empty code included, becomes N, so later tests meet just these
    // four letters.
    if (e != 'C' && e != 'D' && e != 'E') st.line_effects[k] = "N";
  }
  for (std::string* s : {&st.labels_wanted, &st.envelopes_wanted, &st.wp_listing_wanted,
                         &st.go_flag, &st.single_entry, &st.wildcard_mode, &st.skip_line_wanted})
    upper_text(*s);
  // A flag never set is a "N".
  for (std::string* s : {&st.titles_wanted, &st.effects_wanted, &st.rearrange_wanted,
                         &st.return_address_wanted, &st.extra1_spec, &st.extra2_spec}) {
    if (!s->empty())
      (*s)[0] = static_cast<char>(core::upper_letter(static_cast<std::uint8_t>((*s)[0])));
    // An answer that starts with Y keeps the rest of its text, because the two extra-item answers
    // carry their positions after the Y.
    if (flag(*s) != 'Y') *s = "N";
  }
  if (flag(st.rearrange_wanted) == 'Y') upper_text(st.rearrange_code);
  // Written as a negated range, the test also catches a NaN, which fails both comparisons.
  if (!(st.label_width >= 1 && st.label_width <= 82)) {
    // A gap of 0 is a valid choice, so it is replaced only when the width is 0 as well, the sign
    // that neither was set.
    if (st.label_width == 0 && st.label_gap == 0) st.label_gap = 5;
    st.label_width = 31;
  }
  st.label_width = std::floor(st.label_width);
  if (!(st.label_gap >= 0 && st.label_gap <= 35)) st.label_gap = 5;
  if (!(st.left_margin >= 0 && st.left_margin <= 100)) st.left_margin = 0;
  if (!(st.copies >= 1 && st.copies <= 999)) st.copies = 1;
  // -1 is let through on purpose, since hand_over skips the flap question for that value.
  if (!(st.vertical_spacing >= -1 && st.vertical_spacing <= 66)) st.vertical_spacing = 0;
  if (!(st.labels_across >= 1 && st.labels_across <= 8)) st.labels_across = 1;
  if (v.envelopes()) st.labels_across = 1;
  if (!(st.flap_height >= 0 && st.flap_height <= 66)) st.flap_height = 0;
  // A run that is not the next single entry of a series asks for the stock again.
  if (st.entry_found != 1) st.media_prompt_shown = 0;
  v.c = core::condensed_factor(v.printer_type());
  recompute_all_compressed(v);
}

bool single(const Visit& v) { return is_yes(v.st.single_entry); }

// The flap question: a height of 0 to 66 lines.
void flap_question(Visit& v) {
  platform::Screen& sc = v.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  sc.print("If your envelopes have a `Vertical-Flap' that is ");
  core::print_in(sc, "NOT", colours::kBright);
  sc.print(" folded under the envelope,");
  sc.newline();
  sc.newline();
  sc.print("you must specify the ");
  core::print_in(sc, "HEIGHT-of-the-FLAP", core::Colour{31, 0});
  sc.print(" in Lines (at 6-lines-per-inch).");
  sc.newline();
  sc.newline();
  sc.print("Otherwise, enter a Zero (0).      (");
  core::print_enter_symbol(sc);
  sc.print(")");
  for (;;) {
    core::print_at(sc, 5, 70, std::string(10, ' '));
    const std::string typed = core::read_typed_line(v.s, 5, 70, 6, platform::make_attr(15, 0));
    const double h = core::basic_val(typed);
    if (h >= 0 && h <= 66) {
      // A part of a line is dropped: 2.7 becomes 2.
      v.st.flap_height = static_cast<float>(std::floor(h));
      return;
    }
    core::print_at(sc, 8, 1, "ERROR. HEIGHT-of-the-FLAP NOT (0 - 66) LINES. RE-ENTER.",
                   colours::kBright);
    v.s.speaker.beep();
  }
}

// "G" goes on, "R" returns to the main menu.
bool printer_ready_prompt(Visit& v) {
  // The prompt is passed over after a go flag of G, or when it was already shown and normalise did
  // not reset the mark.
  if (flag(v.st.go_flag) == 'G' || v.st.media_prompt_shown == 1) return true;
  platform::Screen& sc = v.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_in(sc, "PLEASE PUT LABELS/ENVELOPES INTO PRINTER ", colours::kHeading);
  core::print_in(sc, " NOW.", colours::kReverse);
  for (int i = 0; i < 5; ++i) sc.newline();
  v.s.speaker.beep();
  v.st.media_prompt_shown = 1;
  core::print_in(sc, "AFTER INSERTING LABELS/ENVELOPES, VERIFY THAT PRINTER IS ",
                 colours::kLightCyan);
  core::print_in(sc, " ON-LINE AND `READY'.", colours::kReverse);
  for (int i = 0; i < 5; ++i) sc.newline();
  sc.print("PRESS `G' WHEN READY TO CONTINUE(`GO').");
  sc.newline();
  sc.newline();
  sc.print("PRESS `R' TO RETURN TO MAIN-MENU.");
  core::OneKeyQuestion q;
  q.answer_row = 11;
  q.answer_col = 51;
  q.echo_row = 11;
  q.echo_col = 50;
  q.allowed = "GR";
  q.error_text = "ERROR. ANSWER MUST BE EITHER A `G'(GO) OR AN `R'(RETURN). PLEASE TRY AGAIN.";
  return core::ask_one_key(v.s, q) == 'G';
}

void interface_listing_prompt(Visit& v) {
  platform::Screen& sc = v.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_at(sc, 14, 11, "PLEASE INSURE THAT PRINTER HAS PAPER, IS TURNED ON AND READY.",
                 colours::kBright);
  sc.newline();
  sc.newline();
  sc.newline();
  sc.tab(27);
  core::print_in(sc, " PRESS ANY KEY WHEN READY.", core::Colour{16, 7});
  v.s.keyboard.wait_key();
}

// The gaps, the margin and the device width for LBLPRINT, then LBLPRINT.
Next to_printer(Visit& v) {
  // The margin comes first: it may lower left_margin by one, and store_gaps works with the margin
  // it finds.
  apply_margin_rule(v);
  store_gaps(v);
  v.st.device_width = v.st.printer_width == 132 ? 132.0f : 80.0f;
  v.close_printer();
  // The label printer asks its questions on a clean screen.
  core::set_colour(v.s.screen, colours::kNormal);
  v.s.screen.cls();
  return Next::to("LBLPRINT");
}

Next hand_over(Visit& v) {
  if (v.envelopes() || v.labels()) {
    // Cleared first so that a label run, which is not asked, does not keep the flap height of an
    // earlier envelope run.
    v.st.flap_height = 0;
    if (v.envelopes() && v.st.vertical_spacing != -1) flap_question(v);
    build_picture(v);
    if (v.st.entry_found != 1 && !printer_ready_prompt(v)) return back_to_menu(v, false);
    bool go = false;
    try {
      go = alignment_menu(v);
    } catch (const platform::ReturnToMenu&) {
      // F1: the printer goes back to 6 lines per inch first, as for "R".
      if (v.six_line_mode && v.st.printer_width != 0) v.send_code(v.codes().six_lpi);
      v.close_printer();
      // Passed on after the printer is reset and closed, so that the return to the menu still
      // happens further up.
      throw;
    }
    if (!go) return back_to_menu(v, v.six_line_mode);
  } else if (v.st.wp_names_listed == 0 && is_yes(v.st.wp_listing_wanted)) {
    interface_listing_prompt(v);
  }
  return to_printer(v);
}

Next run(Visit& v) {
  // Has to run first, because the tests below compare with capital letters and rely on values
  // within range.
  normalise(v);
  core::ChainState& st = v.st;
  if (st.printer_width != 0 && (is_yes(st.wp_listing_wanted) || v.envelopes() || v.labels()))
    v.send_code(v.codes().six_lpi);
  // Only "G" (set outside the suite) skips the screen; an empty flag is a blank.
  if (flag(st.go_flag) == 'G') {
    st.restart_entry = 1;
    st.restart_wanted = "N";
    // A single entry keeps its position; other runs start from the beginning.
    if (!single(v)) st.entry_position = 0;
    return to_printer(v);
  }
  v.six_line_mode = false;
  build_picture(v);
  st.date_stamp = "N";
  st.first_name_length = "N";
  st.restart_wanted = "N";
  st.restart_entry = 1;
  st.log_wanted = "N";
  // A run from the start of its entries unless a restart point is given on the screen.
  if (!single(v)) st.entry_position = 0;
  // A returned value names where to go instead of printing; an empty one means that the run goes
  // on to hand_over.
  if (std::optional<Next> next = run_screen3(v)) {
    v.close_printer();
    return *next;
  }
  return hand_over(v);
}

}  // namespace

Next run_lblscrn3(core::Session& session) {
  core::start_program(session, {.f1_trap = true, .reads_field_names = true});
  Visit v(session);
  return run(v);
}

}  // namespace quillary::lblscrn3

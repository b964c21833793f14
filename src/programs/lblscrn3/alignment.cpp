// The alignment menu: test prints of the alignment picture in the run's geometry, the
// dialogues that change it, the print-line length check and the variables view.
#include <algorithm>
#include <cmath>

#include "core/screen_conventions.h"
#include "programs/lblscrn3/visit.h"

namespace quillary::lblscrn3 {

namespace {

namespace colours = core::colours;
using platform::Screen;

const core::Colour kBlinkBright{31, 0};
// Exactly 31 characters long, like the other printed lines of the picture and the width that a
// typed zero selects, so a sixth line fits under the five above it.
constexpr const char* kOptionalLine = "This optional-line has 31-chars";

void put(Screen& sc, std::string_view text, core::Colour c = colours::kNormal) {
  core::print_in(sc, text, c);
}

// Clears the screen, shows in row 23 the value as it stood on entry, and leaves the cursor at the
// top left, because some callers print their question from there without placing the cursor
// themselves.
void dialogue_start(Visit& v, double value) {
  Screen& sc = v.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  sc.locate(23, 1);
  core::set_colour(sc, colours::kReverse);
  sc.print(" Current-Value is =");
  sc.print_number(value);
  core::set_colour(sc, colours::kNormal);
  sc.locate(1, 1);
}

// Callers compare the result with 'Y' only, so whatever else comes back counts as a no.
std::uint8_t yes_no_at(Visit& v, int row, int col) {
  core::OneKeyQuestion q;
  q.answer_row = row;
  q.answer_col = col;
  q.error_text = "ERROR. ANSWER MUST BE EITHER A `Y'(YES) OR AN `N'(NO), ONLY. PLEASE TRY AGAIN.";
  return core::ask_one_key(v.s, q);
}

// A whole number typed at the cursor after `prompt_blanks` blanks; nothing for an answer
// that is not one.
std::optional<long> read_whole(Visit& v, int prompt_blanks) {
  Screen& sc = v.s.screen;
  sc.spaces(prompt_blanks);
  // Taken after the blanks are written, so the answer field begins prompt_blanks columns past the
  // end of the prompt.
  const int row = sc.row(), col = sc.col();
  const std::string typed = core::read_typed_line(v.s, row, col, 6, platform::make_attr(7, 0));
  std::string t = typed;
  // For an answer of blanks alone the first search gives npos and this erase empties the string;
  // the next search then gives npos + 1, which wraps to 0, and erasing from 0 is valid on an empty
  // string.
  t.erase(0, t.find_first_not_of(' '));
  t.erase(t.find_last_not_of(' ') + 1);
  if (t.empty()) return std::nullopt;
  // One leading minus is let through so that -1 can be entered as a vertical spacing. "-1" gives
  // -1, while "-", "+3", "2.5" and "1 2" give nothing. The range is left to the callers, which
  // test the optional before they read it.
  std::size_t i = t[0] == '-' ? 1 : 0;
  if (i == t.size() || t.find_first_not_of("0123456789", i) != std::string::npos)
    return std::nullopt;
  return static_cast<long>(core::basic_val(t));
}

// Column 1 is enough to look at, since build_picture fills it for any number across and gives the
// other used columns the same text. An empty string counts as blank too.
bool line6_blank(const Visit& v) {
  return v.picture[6][1].find_first_not_of(' ') == std::string::npos;
}

}  // namespace

void build_picture(Visit& v) {
  const int w = v.width();
  // Holds the count within the picture's columns: 0 becomes 1 and 12 becomes 8.
  const int across = std::clamp(static_cast<int>(v.st.labels_across), 1, 8);
  std::string first = "******* ZOKR=00-00-0000 *******";
  // Seven asterisks, a blank and "ZOKR=" take positions 0 to 12, so the date goes in at 13 over
  // the ten placeholder characters; a ten-character date keeps the line at 31.
  first.replace(13, 10, v.s.clock.date_text().substr(0, 10));
  const std::array<std::string, 7> lines = {"",
                                            first,
                                            "Alignment Test Company, Limited",
                                            "*     48207 Quince Avenue     *",
                                            "*Cedar Harbour, ORE 12345-6789*",
                                            "**- ALIGNMENT PICTURE, ONLY -**",
                                            v.six_line_mode ? kOptionalLine : std::string(w, ' ')};
  // Columns past the last label are set to empty strings, not skipped: going from 4 across to 2
  // would otherwise leave the old text in columns 3 and 4.
  for (int col = 1; col <= 8; ++col)
    for (int k = 1; k <= 6; ++k)
      v.picture[static_cast<std::size_t>(k)][static_cast<std::size_t>(col)] =
          col <= across ? lines[static_cast<std::size_t>(k)] : std::string();
}

// Line 6 shows in the picture exactly when it has a special effect to be seen.
void settle_line6(Visit& v) {
  v.six_line_mode = flag(v.st.line_effects[6]) != 'N';
  build_picture(v);
}

namespace {

// A failed length check skips the test print and leads back to the menu, where the settings can be
// changed again.
void check_and_print(Visit& v) {
  if (length_check(v)) test_print(v);
}

// Choices A and G call this ahead of the length check, so the rule has already run when the line
// is measured. With two or more labels across it does nothing.
void margin_rule_if_one_across(Visit& v) {
  if (v.st.labels_across <= 1) apply_margin_rule(v);
}

// ---- the dialogues ----

void spacing_dialogue(Visit& v) {
  Screen& sc = v.s.screen;
  core::ChainState& st = v.st;
  // Two questions follow, the gap and then the vertical spacing, each on a cleared screen. A
  // setting is written only after its answer passes the range test, so a refused answer leaves the
  // old value in place.
  dialogue_start(v, st.label_gap);
  sc.print("Do you wish to ");
  put(sc, " ALTER ", colours::kReverse);
  sc.print(" the ");
  put(sc, "HORIZONTAL-SPACING", kBlinkBright);
  sc.print(" between labels?  (`Y'/`N')");
  sc.newline();
  sc.newline();
  sc.print("(Normal ");
  put(sc, "HORIZONTAL-SPACING", colours::kBright);
  sc.print(" is 5-spaces, 1/2-inch, between labels.)");
  if (yes_no_at(v, 3, 73) == 'Y') {
    for (;;) {
      // Wipes just the two entry rows, so the error text in row 9 stays readable while the number
      // is typed again.
      for (int row = 6; row <= 7; ++row) core::print_at(sc, row, 1, std::string(80, ' '));
      sc.locate(6, 1);
      sc.print("Enter the no. of ");
      put(sc, "HORIZONTAL-SPACES", colours::kBright);
      sc.print(" desired between labels. (0 TO 35): ");
      core::print_enter_symbol(sc);
      const std::optional<long> g = read_whole(v, 0);
      if (g && *g >= 0 && *g <= 35) {
        st.label_gap = static_cast<float>(*g);
        break;
      }
      core::print_at(sc, 9, 6, "DESIRED HORIZONTAL-SPACING NOT IN THE RANGE (0 TO 35). RE-ENTER.",
                     kBlinkBright);
    }
  }
  dialogue_start(v, st.vertical_spacing);
  sc.print("Do you wish to ");
  put(sc, " ALTER ", colours::kReverse);
  sc.print(" the ");
  // Only the wording depends on the kind of run; the answer goes into vertical_spacing either way.
  if (!v.envelopes()) {
    put(sc, "ADDITIONAL-VERTICAL-SPACING", kBlinkBright);
    sc.print(" between Labels/Envelopes");
    core::print_at(sc, 3, 1, "at 6 lines-per-inch?    (`Y'/`N')");
  } else {
    put(sc, "ENVELOPE-HEIGHT", kBlinkBright);
    sc.print(",(VS), at 6 lines-per-inch?  (`Y'/`N')");
  }
  if (yes_no_at(v, 3, 75) == 'Y') {
    core::print_at(sc, 5, 1, std::string(80, '-'));
    sc.locate(6, 1);
    sc.print("Enter the number of ");
    put(sc, "EXTRA", colours::kBright);
    sc.print(" lines desired, VERTICALLY, between Labels/Envelopes at");
    core::print_at(sc, 8, 1, "6 lines-per-inch.");
    core::print_at(sc, 9, 1, std::string(80, '-'));
    core::print_at(
        sc, 10, 1,
        "NOTE: For LABELS, ONLY, the standard assumed is a 1-inch label, vertically, or 6");
    core::print_at(
        sc, 11, 1,
        "lines at 6 lines per inch. A 1-1/2-inch label at 6-lines per inch would require");
    sc.locate(12, 1);
    sc.print("9 lines or ");
    put(sc, "3 EXTRA ", colours::kBright);
    sc.print("lines. Thus, you would enter a `3', here for the EXTRA lines.");
    core::print_at(sc, 13, 1, std::string(80, '-'));
    for (;;) {
      // The answer is read in row 17, from column 10: the newline after the row 16 prompt and nine
      // blanks put the cursor there. The wipe therefore has to reach row 17, and it stops short of
      // the error in row 20.
      for (int row = 14; row <= 17; ++row) core::print_at(sc, row, 1, std::string(80, ' '));
      core::print_at(sc, 14, 1, "(-1, 0 TO 66).  STANDARD is zero(`0'), the next-line.");
      sc.locate(16, 1);
      put(sc, "(`-1' is used ONLY to specify the Bulk-Mail-Flyer.)  ", colours::kBright);
      core::print_enter_symbol(sc);
      sc.newline();
      const std::optional<long> vs = read_whole(v, 9);
      if (vs && *vs >= -1 && *vs <= 66) {
        // The range test lets -1 through for envelopes, so labels need this second test. For
        // envelopes -1 is stored, and envelope_pause_question takes that value as a run without
        // pauses.
        if (*vs == -1 && !v.envelopes()) {
          // The flyer is an envelope run: labels cannot be spaced by -1 lines.
          core::print_at(sc, 20, 1, std::string(80, ' '));
          core::print_at(sc, 20, 1,
                         "Cannot have a NEGATIVE (VS= -1) Additional-Spacing for Labels. RE-ENTER.",
                         kBlinkBright);
          continue;
        }
        st.vertical_spacing = static_cast<float>(*vs);
        break;
      }
      core::print_at(
          sc, 20, 1,
          "ADDITIONAL VERTICAL-SPACING LINES BETWEEN LABELS NOT (-1, 0 TO 66). RE-ENTER.",
          kBlinkBright);
    }
  }
  // Also reached after two no answers, so choice S ends in the length check, and in a test print
  // if that passes, even with nothing altered.
  check_and_print(v);
}

void width_dialogue(Visit& v) {
  Screen& sc = v.s.screen;
  dialogue_start(v, v.width());
  for (;;) {
    // The question again over the old answer; an error line below it stays.
    for (int row = 1; row <= 3; ++row) core::print_at(sc, row, 1, std::string(80, ' '));
    sc.locate(1, 1);
    sc.print("ENTER THE DESIRED ");
    put(sc, " PRINTING-WIDTH ", colours::kReverse);
    sc.print(" (IN CHARS.) OF EACH LABEL. (1 TO 82)");
    sc.newline();
    sc.newline();
    sc.print("A ZERO(`0') WILL DEFAULT TO THE `STANDARD'-WIDTH OF 31-CHARACTERS:  ");
    core::print_enter_symbol(sc);
    const std::optional<long> w = read_whole(v, 3);
    if (w && *w >= 0 && *w <= 82) {
      // Zero is a way to ask for the standard and is not itself stored: 0 becomes 31, 40 stays 40,
      // and 83 has already been refused.
      v.st.label_width = static_cast<float>(*w == 0 ? 31 : *w);
      break;
    }
    core::print_at(sc, 6, 5, "ERROR. PRINTING-WIDTH NOT ZERO(`0') NOR (1 - 82). RE-ENTER.",
                   colours::kBright);
  }
  build_picture(v);
  settle_line6(v);
  check_and_print(v);
}

void effects_dialogue(Visit& v) {
  // An unlisted printer type is offered no choice: the six codes and effects_wanted go to "N"
  // before recompute_all_compressed runs, so it works from the cleared codes.
  if (v.printer_type() == core::kUnlistedPrinterType) {
    for (int k = 1; k <= 6; ++k) v.st.line_effects[k] = "N";
    v.st.effects_wanted = "N";
    recompute_all_compressed(v);
  } else {
    // The codes start from "N" so that nothing of an earlier choice is carried into the new one.
    for (int k = 1; k <= 6; ++k) v.st.line_effects[k] = "N";
    effects_choice(v);
  }
  settle_line6(v);
  check_and_print(v);
}

void margin_dialogue(Visit& v) {
  Screen& sc = v.s.screen;
  dialogue_start(v, v.st.left_margin);
  for (;;) {
    // The question again over the old answer; an error line below it stays.
    for (int row = 1; row <= 3; ++row) core::print_at(sc, row, 1, std::string(80, ' '));
    sc.locate(1, 1);
    sc.print("ENTER THE NUMBER OF POSITIONS (SPACES) FROM THE ");
    put(sc, " LEFT-MARGIN ", colours::kReverse);
    sc.print(" WHERE THE PRINTING");
    sc.newline();
    sc.newline();
    sc.print("OF THE Names-&-Addresses IS TO BEGIN. (0 - 100): ");
    core::print_enter_symbol(sc);
    const std::optional<long> m = read_whole(v, 2);
    if (m && *m >= 0 && *m <= 100) {
      v.st.left_margin = static_cast<float>(*m);
      break;
    }
    core::print_at(sc, 6, 1,
                   "   ERROR. SPACES FROM LEFT-MARGIN NOT IN THE RANGE (0 - 100). RE-ENTER.",
                   colours::kBright);
  }
  // Runs on the margin just stored and ahead of the check and test print, so both work with the
  // result of the rule. Unlike choices A and G, it applies here at any number across.
  apply_margin_rule(v);
  check_and_print(v);
}

void labels_across_dialogue(Visit& v) {
  Screen& sc = v.s.screen;
  core::ChainState& st = v.st;
  dialogue_start(v, st.labels_across);
  sc.print("Press the ");
  put(sc, "NUMBER", colours::kBright);
  sc.print(" Corresponding to the Desired ");
  put(sc, "NUMBER-OF-LABELS", colours::kBright);
  sc.print(" to be Printed");
  sc.newline();
  sc.newline();
  sc.print("Across the Page (1-8).");
  std::uint8_t k = 0;
  for (;;) {
    k = read_key_echo(v, 3, 75);
    // The limit of 8 matches the eight columns of the picture, and it lets a single key press be
    // the whole answer.
    if (k >= '1' && k <= '8') break;
    core::print_at(sc, 6, 1, "   NUMBER OF LABELS CHOSEN NOT (1-8). RE-ENTER. ", colours::kBright);
  }
  const int n = k - '0';
  st.labels_across = static_cast<float>(n);
  if (n > 1) {
    // Labels side by side: a label run.
    st.labels_wanted = "Y";
    st.envelopes_wanted = "N";
    build_picture(v);
    check_and_print(v);
    return;
  }
  // Only one across gets this far. That layout suits labels and envelopes alike, so the kind of
  // run has to be asked.
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  sc.print("DO YOU WISH TO PRINT Names-&-Addresses ");
  put(sc, " DIRECTLY ", colours::kReverse);
  sc.print(" ON ENVELOPES INSTEAD OF");
  sc.newline();
  sc.newline();
  sc.print("LABELS?    (`Y'/`N')");
  // Labels and envelopes are never both on, nor both off.
  const bool envelopes = yes_no_at(v, 3, 45) == 'Y';
  st.envelopes_wanted = envelopes ? "Y" : "N";
  st.labels_wanted = envelopes ? "N" : "Y";
  build_picture(v);
  // margin_dialogue ends with its own length check and test print; calling check_and_print after
  // it as well would repeat both.
  if (envelopes)
    margin_dialogue(v);
  else
    check_and_print(v);
}

void lines_dialogue(Visit& v) {
  Screen& sc = v.s.screen;
  dialogue_start(v, v.six_line_mode ? 6 : 5);
  put(sc, " PRESS ", colours::kReverse);
  sc.print(" THE NUMBER OF LINES DESIRED IN THE TEST-LABELS (5 or 6)?  ");
  std::uint8_t k = 0;
  for (;;) {
    k = read_key_echo(v, 1, 72);
    if (k == '5' || k == '6') break;
    core::print_at(sc, 4, 1,
                   "ERROR. NO. OF LINES IN THE TEST-LABELS NOT A `5' OR A `6'. PLEASE TRY AGAIN.",
                   colours::kBright);
  }
  v.six_line_mode = k == '6';
  build_picture(v);
  test_print(v);
}

void printer_width_dialogue(Visit& v) {
  Screen& sc = v.s.screen;
  dialogue_start(v, v.st.printer_width);
  for (;;) {
    // Only the question's row is wiped, so the error in row 4 survives until a valid width is
    // given.
    core::print_at(sc, 1, 1, std::string(80, ' '));
    sc.locate(1, 1);
    sc.print("Enter the Desired ");
    put(sc, "PRINTER'S", colours::kBright);
    sc.print(" Line-Buffer ");
    put(sc, "WIDTH", colours::kBright);
    sc.print(" (80 or 132):  ");
    core::print_enter_symbol(sc);
    const std::string typed = core::read_typed_line(v.s, 1, 70, 4, platform::make_attr(7, 0));
    // Compared as a number, not as text, so blanks around the digits don't matter.
    const double w = core::basic_val(typed);
    core::print_at(sc, 1, 69, std::string(8, ' '));
    core::print_at(sc, 1, 69, typed, colours::kReverse);
    if (w == 80 || w == 132) {
      // Both width fields are set together to keep them equal; changing one alone would leave the
      // run with two different printer widths.
      v.st.printer_width = static_cast<float>(w);
      v.st.device_width = static_cast<float>(w);
      // The printer is opened again at the new width for the next test print.
      v.close_printer();
      return;
    }
    core::print_at(sc, 4, 1, "   PRINTER'S LINE-BUFFER WIDTH NOT `80' NOR `132'. RE-ENTER. ",
                   colours::kBright);
  }
}

void menu_screen(Visit& v) {
  Screen& sc = v.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_at(sc, 1, 13, "A L I G N M E N T  O F  L A B E L S / E N V E L O P E S",
                 colours::kHeading);
  // 79 characters and the added dash fill the 80-column row exactly. A rule_line of another length
  // is replaced by dashes, so the row neither falls short nor wraps.
  const std::string rule = v.st.rule_line.size() == 79 ? v.st.rule_line : std::string(79, '-');
  core::print_at(sc, 2, 1, rule + "-");
  struct Option {
    const char* a;
    const char* highlighted;
    const char* b;
    core::Colour c;
  };
  const Option options[] = {
      {"PRESS `A' TO PRINT ", " ALIGNMENT-PICTURE ", " FOR RE-POSITIONING LABELS/ENVELOPES.",
       colours::kNormal},
      {"PRESS `S' TO ALTER ", " HORIZONTAL or VERTICAL SPACING ", " BETWEEN LABELS/ENVELOPES.",
       colours::kNormal},
      {"PRESS `W' TO ALTER THE ", "`STANDARD'-LABEL/ADDRESSEE PRINTING-WIDTH ", " OF 31-CHARS.",
       colours::kNormal},
      {"PRESS `E' TO ALTER THE PRINTER'S ", "`SPECIAL-EFFECTS'-CODES.", "", colours::kNormal},
      {"PRESS `M' TO ALTER THE ", " SPACING FROM THE LEFT-MARGIN ", " FOR LABELS/ADDRESSES.",
       colours::kNormal},
      {"PRESS `L' TO ALTER THE NUMBER OF ", " LABELS ACROSS-THE-PAGE.", "", colours::kNormal},
      {"PRESS `F' TO SET NUMBER OF ", " LINES ", " IN THE TEST(ALIGNMENT)-LABELS (5 or 6).",
       colours::kNormal},
      {"PRESS `P' TO ALTER THE ", " LINE-WIDTH OF THE PRINTER'S-BUFFER (80/132).", "",
       colours::kNormal},
      {"PRESS `V' TO VIEW THE ", " VARIABLES AFFECTING THE PRINT-LINE LENGTH.", "",
       colours::kNormal},
      {"PRESS `G' TO (`GO')/PROCEED IF ", " ALIGNMENT IS ACCEPTABLE.", "", colours::kLightGreen},
      {"PRESS `R' TO ", " RETURN ", " TO THE MAIN-MENU.", colours::kLightRed},
  };
  // Eleven options two rows apart run from row 3 to row 23, which is also where the pressed key is
  // echoed. A twelfth would land in row 25, on the error text.
  int row = 3;
  for (const Option& o : options) {
    sc.locate(row, 1);
    put(sc, o.a, o.c);
    put(sc, o.highlighted, colours::kReverse);
    put(sc, o.b, o.c);
    row += 2;
  }
}

void envelope_pause_question(Visit& v) {
  if (v.envelope_question_asked) return;
  // Set ahead of the tests below, so a run that gets "N" without being asked also counts as done,
  // and later entries to the menu in this visit leave the setting alone.
  v.envelope_question_asked = true;
  core::ChainState& st = v.st;
  // A pause makes sense only for a series of separate envelopes, so a single entry, a spacing of
  // -1 and a label run are given "N" with no question.
  if (is_yes(st.single_entry) || st.vertical_spacing == -1 || !v.envelopes()) {
    st.envelope_prompt_wanted = "N";
    return;
  }
  Screen& sc = v.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  sc.print("Since you have chosen Envelopes and not just ONE at-a-time, do you wish to ");
  put(sc, "PAUSE", colours::kBright);
  sc.locate(3, 1);
  put(sc, "BEFORE", colours::kBright);
  sc.print(" each printing to insert a new Envelope? (`Y'/`N')");
  std::uint8_t k = 0;
  do {
    k = read_key_echo(v, 3, 65);
  } while (k != 'Y' && k != 'N');
  st.envelope_prompt_wanted = std::string(1, static_cast<char>(k));
}

}  // namespace

// Returns true when G is pressed and the length check passes, false when R is pressed. Changes
// made by the dialogues are already in the session state by then, so leaving with R does not undo
// them.
bool alignment_menu(Visit& v) {
  core::ChainState& st = v.st;
  const bool six = flag(st.line_effects[6]) != 'N' ||
                   (flag(st.wildcard_mode) == 'A' && st.wildcard_add_line == 5.5f) ||
                   (flag(st.skip_line_wanted) == 'Y' && st.skip_line == -6) || !line6_blank(v);
  v.six_line_mode = six;
  build_picture(v);
  envelope_pause_question(v);
  Screen& sc = v.s.screen;
  for (;;) {
    // Drawn on every pass because the dialogues clear the screen; this also removes an error left
    // in row 25.
    menu_screen(v);
    std::uint8_t k = 0;
    for (;;) {
      k = read_key_echo(v, 23, 66);
      if (std::string_view("ASWEMLFPVGR").find(static_cast<char>(k)) != std::string_view::npos &&
          k != 0)
        break;
      core::print_at(sc, 25, 9, "ERROR. ALIGNMENT-CODE NOT `A,S,W,E,M,L,F,P,V,G,R'. RE-ENTER. ",
                     colours::kBright);
    }
    switch (k) {
      case 'A':
        margin_rule_if_one_across(v);
        check_and_print(v);
        break;
      case 'G':
        margin_rule_if_one_across(v);
        // When the check fails, the break leaves only the switch, so the menu comes up again and
        // the run does not go ahead.
        if (length_check(v)) return true;
        break;
      case 'R':
        return false;
      case 'S':
        spacing_dialogue(v);
        break;
      case 'W':
        width_dialogue(v);
        break;
      case 'E':
        effects_dialogue(v);
        break;
      case 'M':
        margin_dialogue(v);
        break;
      case 'L':
        labels_across_dialogue(v);
        break;
      case 'F':
        lines_dialogue(v);
        break;
      case 'P':
        printer_width_dialogue(v);
        break;
      case 'V':
        variables_view(v, true);
        break;
      default:
        break;
    }
  }
}

}  // namespace quillary::lblscrn3

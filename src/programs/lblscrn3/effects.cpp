// The special effects of the six label lines: the choice, the examples sheet and the
// sample label printed with the chosen codes.
#include "core/screen_conventions.h"
#include "programs/lblscrn3/visit.h"

namespace quillary::lblscrn3 {

namespace {

namespace colours = core::colours;
const core::Colour kBlinkReverse{16, 7};
const core::Colour kLightMagenta{13, 0};

const std::string CRLF = "\r\n";

// The key is echoed as blank, key, blank from column 77.
std::uint8_t one_key(Visit& v, int row) {
  platform::Screen& sc = v.s.screen;
  // The cursor waits in column 78, the middle of the three-character echo that starts in column
  // 77.
  sc.locate(row, 78);
  sc.show_cursor(true);
  const platform::Key k = v.s.keyboard.wait_key();
  // An extended key becomes 0, which neither loop of effects_choice accepts, so it is refused like
  // a wrong letter. Enter becomes a blank to the same effect, and this also keeps a carriage
  // return out of the echo.
  std::uint8_t a = k.extended() ? 0 : k.code;
  if (a == 13) a = ' ';
  a = core::upper_letter(a);
  std::string echo = " ";
  echo += static_cast<char>(a == 0 ? ' ' : a);
  echo += ' ';
  core::print_at(sc, row, 77, echo, kBlinkReverse);
  return a;
}

void choice_screen(platform::Screen& sc) {
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_at(sc, 1, 1,
                 "PRESS THE LABEL-LINE YOU WANT FOR `SPECIAL-EFFECTS'-PRINTING  (`N',1-6,`E').",
                 colours::kHeading);
  core::print_at(sc, 3, 1,
                 " NOTE: IF ONE LABEL-LINE IS SPECIFIED, THEN ALL 6 LINES SHOULD BE SPECIFIED.",
                 colours::kReverse);
  sc.locate(5, 1);
  core::print_in(sc, "`N'=ALL LINES ", kLightMagenta);
  core::print_in(sc, "NORMAL", core::Colour{15, 0});
  core::print_in(sc, "/10-Pitch; (1-6)=LABEL-LINES(1-6) ;`E'=END LINE-ENTRIES.", kLightMagenta);
}

void code_question(platform::Screen& sc) {
  // Row 8 may still show the refusal of an earlier line choice, so it is blanked before the code
  // is asked for.
  core::print_at(sc, 8, 1, std::string(79, ' '));
  core::print_at(sc, 10, 1,
                 "PRESS THE `SPECIAL-EFFECTS'-CODE FOR THE LINE(1-6) CHOSEN:  (`C',`D',`E',`N')",
                 colours::kLightGreen);
  sc.locate(12, 1);
  for (const auto& [key, name] :
       {std::pair{"C=", " Compressed "}, std::pair{"; D=", " Double-Width "},
        std::pair{"; E=", " Emphasized "}, std::pair{"; N=", " Normal/10-Pitch "}}) {
    core::print_in(sc, key, colours::kLightGreen);
    core::print_in(sc, name, colours::kReverse);
  }
}

// A negative count gives an empty string; cast straight to std::size_t it would turn into a huge
// length.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

}  // namespace

// Asks for a line and then for its code, over and over, until N or E is pressed at the line
// question. A code is stored as soon as it is accepted, so a final N overwrites the codes entered
// before it, while E keeps them. The outer loop redraws the screen on each pass, which removes the
// code question and old error texts.
void effects_choice(Visit& v) {
  platform::Screen& sc = v.s.screen;
  core::ChainState& st = v.st;
  for (;;) {
    choice_screen(sc);
    std::uint8_t line = 0;
    for (;;) {
      line = one_key(v, 5);
      if (line == 'N' || line == 'E' || (line >= '1' && line <= '6')) break;
      core::print_at(sc, 8, 6, "ERROR. LINE-NO. CHOSEN NOT `N',1-6 NOR `E'. RE-ENTER.",
                     colours::kBright);
    }
    if (line == 'N') {
      for (int k = 1; k <= 6; ++k) st.line_effects[k] = "N";
      recompute_all_compressed(v);
      settle_line6(v);
      st.effects_wanted = "N";
      return;
    }
    if (line == 'E') {
      // Codes set on this screen are upper case already; this covers the ones that were there
      // before. It must come before recompute_all_compressed, which compares with a capital C. An
      // empty entry has no first character to change and stays empty.
      for (int k = 1; k <= 6; ++k)
        if (!st.line_effects[k].empty())
          st.line_effects[k][0] = static_cast<char>(
              core::upper_letter(static_cast<std::uint8_t>(st.line_effects[k][0])));
      recompute_all_compressed(v);
      settle_line6(v);
      st.effects_wanted = "Y";
      return;
    }
    code_question(sc);
    for (;;) {
      const std::uint8_t code = one_key(v, 12);
      if (code == 'C' || code == 'D' || code == 'E' || code == 'N') {
        // The line is still a character here: '3' - '0' gives index 3. Index 0 of line_effects is
        // not used.
        st.line_effects[line - '0'] = std::string(1, static_cast<char>(code));
        break;
      }
      core::print_at(sc, 16, 6, "ERROR. `SPECIAL-EFFECTS'-CODE NOT `C',`D',`E' NOR `N'. RE-ENTER.",
                     colours::kBright);
    }
  }
}

void print_examples_sheet(Visit& v) {
  const core::PrinterControl pc = v.codes();
  const std::string text = kExampleText;
  std::string out;
  out += CRLF;
  out += blanks(11) + "THE FOLLOWING ARE EXAMPLES OF `SPECIAL-EFFECTS' PRINTING" + CRLF;
  out += blanks(11) + std::string(56, '-') + CRLF;
  out += "COMPRESSED(C):" + CRLF + pc.condensed_on + text + CRLF + pc.condensed_off + CRLF + CRLF;
  // Double-width characters take two columns, so the text is cut to 15 characters, which fill 30
  // columns.
  out += "DOUBLE-WIDTH(D):" + CRLF + pc.double_on + text.substr(0, 15) + CRLF + pc.double_off +
         CRLF + CRLF;
  out += "EMPHASIZED(E):" + CRLF + pc.emphasized_on + text + CRLF + pc.emphasized_off + CRLF + CRLF;
  out += "NORMAL(N)/10-Pitch:" + CRLF + text + CRLF + "\f";
  v.lpt().raw(out);
  v.close_printer();
}

void print_sample_label(Visit& v) {
  const core::PrinterControl pc = v.codes();
  std::string out = CRLF + CRLF;
  out += "THE FOLLOWING IS AN EXAMPLE OF HOW A LABEL WOULD LOOK USING THE" + CRLF + CRLF;
  out += "`SPECIAL-EFFECTS'-CODES CHOSEN FOR EACH LABEL-LINE BY THE USER:" + CRLF + CRLF + CRLF;
  out += blanks(9) + "SAMPLE LABEL" + CRLF + std::string(31, '-') + CRLF;
  std::string off;  // the previous line's "off" code, sent at the start of the next line
  for (int k = 1; k <= 6; ++k) {
    const char e = flag(v.st.line_effects[k]);
    std::string text = kSampleLines[static_cast<std::size_t>(k)];
    out += off;
    off.clear();
    if (e == 'C') {
      out += pc.condensed_on + text;
      off = pc.condensed_off;
    } else if (e == 'E') {
      out += pc.emphasized_on + text;
      off = pc.emphasized_off;
    } else if (e == 'D') {
      out += pc.double_on + text.substr(0, 15);
      off = pc.double_off;
    } else {
      out += text;
    }
    out += CRLF;
  }
  out += off + CRLF + CRLF + CRLF;
  out += blanks(7) + "SPECIAL-EFFECTS-CODES" + CRLF + std::string(36, '-') + CRLF;
  for (int k = 1; k <= 6; ++k) {
    const char e = flag(v.st.line_effects[k]);
    const char* name = e == 'D'   ? "D-(DOUBLE-WIDTH/EXPANDED)"
                       : e == 'C' ? "C-(COMPRESSED)"
                       : e == 'E' ? "E-(EMPHASIZED)"
                                  : "N-(NORMAL/10-Pitch)";
    out += "LINE- " + std::to_string(k) + "    " + name + CRLF;
  }
  out += "\f";
  v.lpt().raw(out);
  v.close_printer();
}

}  // namespace quillary::lblscrn3

// The third label run-parameters screen: fourteen lines on the run-parameter screen editor,
// with the keys that act at once on their rows.
#include <cmath>

#include "core/param_editor.h"
#include "core/screen_conventions.h"
#include "programs/lblscrn3/visit.h"

namespace quillary::lblscrn3 {

namespace {

using core::FieldResult;
using core::ParamEditor;
using core::Trigger;
namespace colours = core::colours;

// Screen rows of the fourteen lines (lines 5 and 7 are the texts between 6 and 8).
enum Row : int {
  // Both the drawing code and the field table use these rows, so moving a line means changing its
  // value here and checking the literal rows in draw (11, 13, 14).
  kTitles = 4,
  kExamples = 6,
  kEffects = 8,
  kSample = 9,
  kExtra1 = 12,
  kExtra2 = 15,
  kRearrange = 17,
  kReturnAddress = 18,
  kRestart = 19,
  kLog = 21,
  kScreen1 = 23,
  kScreen2 = 24,
};

// Shown by the examples, effects and sample keys alike when the printer type is the unlisted one.
constexpr const char* kNoPrinterEffects =
    "`SPECIAL-EFFECTS'-printing NOT possible. `UNLISTED' or NO printer was chosen.";
constexpr const char* kNeedLabels =
    " CANNOT DO `SPECIAL-EFFECTS'-PRINTING. MUST CHOOSE LABELS/ENVELOPES, SCREEN-#1";

// Accepts the stored filler when it has exactly n characters and otherwise substitutes n dots. An
// empty or odd-sized filler therefore cannot shift the answer column.
std::string filler(const std::string& text, std::size_t n) {
  return text.size() == n ? text : std::string(n, '.');
}

// Goes through long because std::to_string on a double would add six decimals: 25.0 gives "25",
// not "25.000000".
std::string whole_text(double v) { return std::to_string(static_cast<long>(std::floor(v))); }

void put(platform::Screen& sc, std::string_view text, core::Colour c = colours::kNormal) {
  core::print_in(sc, text, c);
}

// Two-digit numbers start one column earlier, so the units digit stands in column 62 for 9 and 10
// alike.
void line_number(platform::Screen& sc, int row, int number) {
  const int col = number >= 10 ? 61 : 62;
  core::print_at(sc, row, col, std::to_string(number));
}

// The codes are indexed 1 to 6 by label line; one code other than N is enough to make this false.
bool all_codes_n(const core::ChainState& st) {
  for (int k = 1; k <= 6; ++k)
    if (flag(st.line_effects[k]) != 'N') return false;
  return true;
}

bool single(const Visit& v) { return is_yes(v.st.single_entry); }

// Settles the dependent chain values first, then paints the texts, then the answers. It runs again
// after each redraw result, so whatever a sub-screen left in the chain state is brought into line
// here.
void draw(Visit& v, ParamEditor& e) {
  core::ChainState& st = v.st;
  platform::Screen& sc = e.screen();
  // A Y for special effects cannot outlast a redraw when all six line codes are still N.
  if (all_codes_n(st)) st.effects_wanted = "N";
  // A restart makes no sense for a single entry, so the answer falls back to N and entry 1.
  // Otherwise the position is kept one below the entry number: restarting at entry 25 gives
  // position 24.
  if (single(v) || flag(st.restart_wanted) != 'Y') {
    st.restart_wanted = "N";
    st.restart_entry = 1;
  } else {
    st.entry_position = st.restart_entry - 1;
  }
  // The fillers pad the prompts so that the answer lands in column 54. For the titles line, 35
  // characters of text, 8 of filler and 10 of "..(Y/N)..." fill columns 1 to 53.
  const std::string f1 = filler(st.prompt_filler_1, 8);
  const std::string f2 = filler(st.prompt_filler_2, 14);
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_frame_title(sc, "RUN-PARAMETERS SCREEN-#3/OPTIONS 8-9", 39, true);
  core::print_frame_rule(sc);
  core::print_hint(sc, 0, 3, 64);

  sc.locate(kTitles, 1);
  put(sc, "PRINT THE ADDRESSEE-TITLE PREFIXES?" + f1 + "..(Y/N)...");
  line_number(sc, kTitles, 1);
  core::print_hint(sc, 1, kTitles, 64);
  core::print_hint(sc, 2, 5, 64);

  core::print_at(sc, kExamples, 1, "EXAMPLE OF `SPECIAL-EFFECTS'-PRINTING?.......(Y/N)...",
                 colours::kLightRed);
  line_number(sc, kExamples, 2);

  sc.locate(kEffects, 1);
  put(sc, " USE ", colours::kReverse);
  put(sc, " `SPECIAL-EFFECTS' PRINTING?....(Y/N ");
  put(sc, "/H=HELP)", colours::kReverse);
  put(sc, "...");
  line_number(sc, kEffects, 3);

  sc.locate(kSample, 1);
  put(sc, "SAMPLE USING ");
  put(sc, "YOUR", colours::kBright);
  put(sc, " `SPECIAL-EFFECTS' CHOICES?.(Y/N)...");
  line_number(sc, kSample, 4);

  sc.locate(11, 1);
  put(sc, "Print the Contents of ", colours::kLightGreen);
  put(sc, "A", colours::kBright);
  put(sc, " Field (or Partial-Field) in", colours::kLightGreen);
  core::print_at(sc, kExtra1, 1, "the Addressee-Block on a Label/Envelope?.....(Y/N)...",
                 colours::kLightGreen);
  core::print_at(sc, kExtra1, 57, "<--- 6 ---For Sequential");
  core::print_at(sc, 13, 67, "Numbering,  |");
  sc.locate(14, 1);
  put(sc, "Print the Contents of ", colours::kHeading);
  put(sc, "ANOTHER", colours::kBright);
  put(sc, " Field(or Partial-Field)", colours::kHeading);
  core::print_at(sc, 14, 67, "Also.       |");
  core::print_at(sc, kExtra2, 1, "in the Addressee-Block on a Label/Envelope?..(Y/N)...",
                 colours::kHeading);
  core::print_at(sc, kExtra2, 57, "<--- 8 ---------------'");

  sc.locate(kRearrange, 1);
  put(sc, "REARRANGE 1st 3-LINES OF ENTRY?.(N/`A'-`E'");
  put(sc, "/H=HELP)", colours::kReverse);
  put(sc, "...");
  line_number(sc, kRearrange, 9);

  sc.locate(kReturnAddress, 1);
  put(sc, "PRINT ", colours::kHeading);
  put(sc, " RETURN-ADDRESS ", colours::kReverse);
  put(sc, " ON ENVELOPES?.(Y/N ", colours::kHeading);
  put(sc, "/H=HELP)", colours::kReverse);
  put(sc, "...");
  line_number(sc, kReturnAddress, 10);

  sc.locate(kRestart, 1);
  put(sc, "RESTART RUN?" + f1 + "....(N=NO / ");
  put(sc, "ENTRY-NO. ", colours::kBright);
  put(sc, "/H=HELP)", colours::kReverse);
  put(sc, "...");
  line_number(sc, kRestart, 11);

  core::print_at(sc, kLog, 1, "PRINT RUN-PARAMETERS LOG?" + f2 + "......(Y/N)...");
  line_number(sc, kLog, 12);

  for (int row : {kScreen1, kScreen2}) {
    sc.locate(row, 1);
    put(sc, "RETURN TO RUN-PARAMETERS ", colours::kLightCyan);
    put(sc, row == kScreen1 ? " SCREEN-#1 " : " SCREEN-#2 ", colours::kReverse);
    put(sc, f1 + ".(Y/N)...", colours::kLightCyan);
    line_number(sc, row, row == kScreen1 ? 13 : 14);
  }

  // The rearrangement letter is shown in place of a Y, and the restart line likewise shows its
  // entry number. Examples and sample start at N because they are requests to print, not stored
  // settings.
  const bool rearranged = flag(st.rearrange_wanted) == 'Y';
  e.show_value(kTitles, std::string(1, flag(st.titles_wanted)), 0);
  e.show_value(kExamples, "N", 0);
  e.show_value(kEffects, std::string(1, flag(st.effects_wanted)), 0);
  e.show_value(kSample, "N", 0);
  e.show_value(kExtra1, std::string(1, flag(st.extra1_spec)), 0);
  e.show_value(kExtra2, std::string(1, flag(st.extra2_spec)), 0);
  e.show_value(kRearrange, rearranged ? std::string(1, flag(st.rearrange_code)) : "N", 0);
  e.show_value(kReturnAddress, std::string(1, flag(st.return_address_wanted)), 0);
  e.show_value(kRestart, flag(st.restart_wanted) == 'Y' ? whole_text(st.restart_entry) : "N", 0);
  e.show_value(kLog, std::string(1, flag(st.log_wanted)), 0);
  e.show_value(kScreen1, std::string(1, flag(st.date_stamp)), 0);
  e.show_value(kScreen2, std::string(1, flag(st.first_name_length)), 0);
}

// A Y/N line: the answer, or nothing when it is wiped.
std::optional<char> yes_no(ParamEditor& e) {
  // Compares with capitals alone, which relies on the upper_case_keys option set in run_screen3.
  const char a = e.read_back()[0];
  if (a == 'Y' || a == 'N') return a;
  return std::nullopt;
}

FieldResult wiped(ParamEditor& e, int blanks = 5) { return e.refuse(blanks); }

// Compares for any change in the retry counter, so the caller must have read the counter before
// printing began.
bool printer_error_since(const Visit& v, int retry_before) {
  return v.s.printer_retry != retry_before;
}

// A sheet printed from the screen; the printer-error message overwrites the screen, which
// is drawn again afterwards.
template <class F>
bool print_sheet(Visit& v, F&& sheet) {
  // Must be read before sheet() runs; taken afterwards, the two counts would match and a spoiled
  // screen would not be redrawn.
  const int before = v.s.printer_retry;
  sheet();
  return printer_error_since(v, before);
}

// The handlers behind the field table. A plain method checks and stores the answer read back from
// its line, while the matching key or help method acts at once on a keystroke. Each returned
// FieldResult tells the editor what follows: go on, refuse, move to a row, redraw, or leave the
// program. The Visit is held by reference, so changes go straight into the chain state.
struct Screen3 {
  Visit& v;
  bool accepted = false;

  FieldResult titles(ParamEditor& e) {
    const auto a = yes_no(e);
    if (!a) return wiped(e);
    v.st.titles_wanted = std::string(1, *a);
    e.show_value(std::string(1, *a));
    return FieldResult::accepted();
  }

  // Y and N both end up shown as N, since nothing is stored here; the printing itself is started
  // by examples_key.
  FieldResult examples(ParamEditor& e) {
    if (!yes_no(e)) return wiped(e);
    e.show_value("N");
    return FieldResult::accepted();
  }

  // Y stays visible while the sheet prints. After a printer error the redraw puts N back through
  // draw; otherwise it is reset here. In each case the cursor goes on to the effects line.
  FieldResult examples_key(ParamEditor& e) {
    if (v.printer_type() == core::kUnlistedPrinterType) {
      e.message(kNoPrinterEffects, 3, false);
      e.show_value("N", 2);
      return FieldResult::place(kEffects);
    }
    e.show_value("Y");
    const bool redraw = print_sheet(v, [&] { print_examples_sheet(v); });
    if (redraw) return FieldResult::redraw(kEffects);
    e.show_value("N");
    return FieldResult::place(kEffects);
  }

  // N also resets the six line codes. The all-compressed state is recomputed after that step,
  // because computing it earlier would use the old codes.
  FieldResult effects(ParamEditor& e) {
    const auto a = yes_no(e);
    if (!a) return wiped(e);
    v.st.effects_wanted = std::string(1, *a);
    if (*a == 'N')
      for (int k = 1; k <= 6; ++k) v.st.line_effects[k] = "N";
    recompute_all_compressed(v);
    e.show_value(std::string(1, *a));
    return FieldResult::accepted();
  }

  // Writes N on the effects row by number and sends the cursor back to the examples line. The six
  // line codes are left as they were.
  FieldResult effects_refused(ParamEditor& e, const char* text, int col) {
    e.message(text, col, false);
    v.st.effects_wanted = "N";
    e.show_value(kEffects, "N");
    return FieldResult::place(kExamples);
  }

  // Both checks come before the codes are cleared, so a refusal does not lose the earlier choices.
  // Once past them the choice starts from six N codes, and if effects_choice leaves them all at N,
  // the redraw turns the answer to N.
  FieldResult effects_help(ParamEditor& e) {
    if (!v.envelopes() && !v.labels()) return effects_refused(e, kNeedLabels, 2);
    if (v.printer_type() == core::kUnlistedPrinterType)
      return effects_refused(e, kNoPrinterEffects, 3);
    for (int k = 1; k <= 6; ++k) v.st.line_effects[k] = "N";
    effects_choice(v);
    return FieldResult::redraw(kSample);
  }

  FieldResult sample(ParamEditor& e) {
    if (!yes_no(e)) return wiped(e);
    e.show_value("N");
    return FieldResult::accepted();
  }

  // Checks the label or envelope choice before the printer type. The first refusal moves on to the
  // next line, while the second keeps the cursor on this one.
  FieldResult sample_key(ParamEditor& e) {
    if (!v.envelopes() && !v.labels()) {
      // No sample without labels or envelopes; the answer stays "N" and the screen goes on.
      e.message(kNeedLabels, 2, false);
      e.show_value("N");
      return FieldResult::place(kExtra1);
    }
    if (v.printer_type() == core::kUnlistedPrinterType) {
      e.message(kNoPrinterEffects, 3, false);
      e.show_value("N", 2);
      return FieldResult::place(kSample);
    }
    e.show_value("Y");
    const bool redraw = print_sheet(v, [&] { print_sample_label(v); });
    if (redraw) return FieldResult::redraw(kExtra1);
    e.show_value("N");
    return FieldResult::place(kExtra1);
  }

  // N clears the answer, line and end column together, so no stale position is left behind for an
  // item that is switched off. Y changes nothing stored; the details come from extra_key. The
  // refusal blanks 3 columns, not 5, because the arrow text begins at column 57, three past the
  // answer.
  FieldResult extra(ParamEditor& e, int item) {
    const auto a = yes_no(e);
    if (!a) return wiped(e, 3);
    if (*a == 'N') {
      if (item == 1) {
        v.st.extra1_spec = "N";
        v.st.extra1_line = 0;
        v.st.extra1_end_column = 0;
      } else {
        v.st.extra2_spec = "N";
        v.st.extra2_line = 0;
        v.st.extra2_end_column = 0;
      }
    }
    e.show_value(std::string(1, *a), 2);
    return FieldResult::accepted();
  }

  // The answer is held by reference because it is examined after additional_data_screen has had
  // its chance to change it. With item 1 and a Y, the cursor moves to the second item; without a Y
  // it returns to the first.
  FieldResult extra_key(int item) {
    const std::string& item_answer = item == 1 ? v.st.extra1_spec : v.st.extra2_spec;
    additional_data_screen(v, item);
    const bool given = flag(item_answer) == 'Y';
    const int here = item == 1 ? kExtra1 : kExtra2;
    const int next = item == 1 ? kExtra2 : kRearrange;
    return FieldResult::redraw(given ? next : here);
  }

  // Wanted flag and letter are set as a pair: N stores N and a blank, C stores Y and C. Other
  // characters beep and leave both untouched.
  FieldResult rearrange(ParamEditor& e) {
    const char a = e.read_back()[0];
    if (a == 'N') {
      v.st.rearrange_wanted = "N";
      v.st.rearrange_code = " ";
    } else if (a >= 'A' && a <= 'E') {
      v.st.rearrange_wanted = "Y";
      v.st.rearrange_code = std::string(1, a);
    } else {
      e.session().speaker.beep();
      return FieldResult::refused();
    }
    e.show_value(std::string(1, a));
    return FieldResult::accepted();
  }

  FieldResult return_address(ParamEditor& e) {
    const char a = e.read_back()[0];
    if (a != 'Y' && a != 'N') {
      e.session().speaker.beep();
      return FieldResult::refused();
    }
    v.st.return_address_wanted = std::string(1, a);
    e.show_value(std::string(1, a));
    return FieldResult::accepted();
  }

  // Shared by the typed answer and the help key; it wipes 6 columns, the full width of the restart
  // field.
  FieldResult single_refusal(ParamEditor& e) {
    e.message(" CANNOT CHANGE ENTRY-NO. FOR RE-START FOR A SINGLE-ENTRY.", 23, false);
    e.wipe(6);
    v.st.restart_wanted = "N";
    return FieldResult::refused();
  }

  // Takes N or a whole number from 1 to the entry count. With 250 entries, 25 stores entry 25 and
  // position 24, while 0, 251 and 2.5 are refused; with no entries every number is refused.
  FieldResult restart(ParamEditor& e) {
    const std::string a = e.read_trimmed();
    if (a == "N") {
      v.st.restart_wanted = "N";
      if (!single(v)) {
        v.st.restart_entry = 1;
        v.st.entry_position = 0;
      }
      e.show_value("N");
      return FieldResult::accepted();
    }
    if (single(v)) return single_refusal(e);
    // The entry count may be negative in the chain state, so its magnitude serves as the upper
    // limit.
    const long count =
        static_cast<long>(v.st.entry_count < 0 ? -v.st.entry_count : v.st.entry_count);
    // A restart point is a whole entry number.
    const bool digits = !a.empty() && a.find_first_not_of("0123456789") == std::string::npos;
    // The digit test comes first so that signs, decimal points and letters are rejected before
    // conversion; an empty answer fails it too.
    const double n = digits ? core::basic_val(a) : 0;
    if (!digits || n < 1 || n > count) {
      e.message(
          " ENTRY-NO. FOR RESTART NOT BETWEEN `1' AND `" + std::to_string(count) + "'. RE-ENTER.",
          12, false);
      return e.refuse(6);
    }
    v.st.restart_entry = static_cast<float>(n);
    v.st.restart_wanted = "Y";
    v.st.entry_position = static_cast<float>(n - 1);
    e.show_value(whole_text(n));
    return FieldResult::accepted();
  }

  // The redraw afterwards lets draw derive the entry position from whatever restart_prompt stored.
  FieldResult restart_key(ParamEditor& e) {
    if (single(v)) return single_refusal(e);
    restart_prompt(v);
    return FieldResult::redraw(kRestart);
  }

  // The stored flag becomes N for either answer, as Y is carried out by leaving for PARMLOG and is
  // not kept as a setting.
  FieldResult log(ParamEditor& e) {
    const auto a = yes_no(e);
    if (!a) return wiped(e);
    v.st.log_wanted = "N";
    if (*a == 'Y') return FieldResult::leave(core::Next::to("PARMLOG"));
    e.show_value("N");
    return FieldResult::accepted();
  }

  // The caller passes the chain field to fill, which lets the two return lines share one handler.
  FieldResult back_answer(ParamEditor& e, std::string& field) {
    const auto a = yes_no(e);
    if (!a) return wiped(e);
    field = std::string(1, *a);
    e.show_value(field);
    return FieldResult::accepted();
  }

  // Sets one of the two return fields to Y and blanks the other, so they cannot both hold Y on
  // leaving.
  FieldResult leave_for(ParamEditor& e, const char* program, bool screen1) {
    e.show_value("Y     ", 0);
    v.st.date_stamp = screen1 ? "Y" : " ";
    v.st.first_name_length = screen1 ? " " : "Y";
    return FieldResult::leave(core::Next::to(program));
  }
};

}  // namespace

// Returns nothing when the screen was accepted, so the caller goes on, and otherwise the program
// to run next. The table's lambdas refer to the local s3 and to v, so the editor has to finish
// within this function.
std::optional<core::Next> run_screen3(Visit& v) {
  Screen3 s3{v};
  using core::ActionKey;
  using core::FieldSpec;
  // Adapts a Screen3 method to the field handler signature, dropping the trigger, which these
  // handlers do not use.
  auto h = [&](auto method) {
    return [&s3, method](ParamEditor& e, Trigger) { return (s3.*method)(e); };
  };
  auto key = [&](std::uint8_t k, auto method) {
    return ActionKey{k, [&s3, method](ParamEditor& e) { return (s3.*method)(e); }};
  };
  core::ScreenSpec screen_def;
  // Column 59 is the end of the widest field: the restart answer starts at 54 and takes 6 columns.
  screen_def.options.last_col = 59;
  screen_def.options.upper_case_keys = true;
  // After the handler come three target rows. The third is the previous line, wrapping from the
  // titles to the last line. The first two are mostly the same next line, but the titles line has
  // the effects as its first target, passing over the examples, and the last line has acceptance
  // first and the top line second.
  screen_def.fields = {
      FieldSpec{kTitles, 54, 1, h(&Screen3::titles), kEffects, kExamples, kScreen2, {}},
      FieldSpec{kExamples,
                54,
                1,
                h(&Screen3::examples),
                kEffects,
                kEffects,
                kTitles,
                {key('Y', &Screen3::examples_key)}},
      FieldSpec{kEffects,
                54,
                1,
                h(&Screen3::effects),
                kSample,
                kSample,
                kExamples,
                {key('H', &Screen3::effects_help)}},
      FieldSpec{kSample,
                54,
                1,
                h(&Screen3::sample),
                kExtra1,
                kExtra1,
                kEffects,
                {key('Y', &Screen3::sample_key)}},
      FieldSpec{kExtra1,
                54,
                1,
                [&s3](ParamEditor& e, Trigger) { return s3.extra(e, 1); },
                kExtra2,
                kExtra2,
                kSample,
                {ActionKey{'Y', [&s3](ParamEditor&) { return s3.extra_key(1); }}}},
      FieldSpec{kExtra2,
                54,
                1,
                [&s3](ParamEditor& e, Trigger) { return s3.extra(e, 2); },
                kRearrange,
                kRearrange,
                kExtra1,
                {ActionKey{'Y', [&s3](ParamEditor&) { return s3.extra_key(2); }}}},
      FieldSpec{kRearrange,
                54,
                1,
                h(&Screen3::rearrange),
                kReturnAddress,
                kReturnAddress,
                kExtra2,
                {ActionKey{'H',
                           [&v](ParamEditor&) {
                             // The choice screen replaces this one, hence a full redraw with the
                             // cursor back on the same row.
                             rearrangement_choice(v);
                             return FieldResult::redraw(kRearrange);
                           }}}},
      FieldSpec{kReturnAddress,
                54,
                1,
                h(&Screen3::return_address),
                kRestart,
                kRestart,
                kRearrange,
                {ActionKey{'H',
                           [&v](ParamEditor&) {
                             return_address_editor(v);
                             return FieldResult::redraw(kReturnAddress);
                           }}}},
      FieldSpec{kRestart,
                54,
                6,
                h(&Screen3::restart),
                kLog,
                kLog,
                kReturnAddress,
                {key('H', &Screen3::restart_key)}},
      FieldSpec{kLog,
                54,
                1,
                h(&Screen3::log),
                kScreen1,
                kScreen1,
                kRestart,
                {ActionKey{'Y',
                           [](ParamEditor& e) {
                             e.show_value("Y     ", 0);
                             return FieldResult::leave(core::Next::to("PARMLOG"));
                           }}}},
      FieldSpec{
          kScreen1,
          54,
          1,
          [&s3](ParamEditor& e, Trigger) { return s3.back_answer(e, s3.v.st.date_stamp); },
          kScreen2,
          kScreen2,
          kLog,
          {ActionKey{'Y', [&s3](ParamEditor& e) { return s3.leave_for(e, "LBLSCRN1", true); }}}},
      FieldSpec{
          kScreen2,
          54,
          1,
          [&s3](ParamEditor& e, Trigger) { return s3.back_answer(e, s3.v.st.first_name_length); },
          core::kAcceptScreen,
          kTitles,
          kScreen1,
          {ActionKey{'Y', [&s3](ParamEditor& e) { return s3.leave_for(e, "LBLSCRN2", false); }}}},
  };
  // Has to run before the definition is moved into the editor below.
  for (core::FieldSpec& f : screen_def.fields) f.clears_message = true;
  screen_def.draw = [&v](ParamEditor& e) { draw(v, e); };
  // The flag is what marks acceptance; the empty Next merely ends the editor loop and is discarded
  // by the check after run().
  screen_def.accept = [&s3](ParamEditor&) {
    s3.accepted = true;
    return FieldResult::leave(core::Next{});
  };
  ParamEditor editor(v.s, std::move(screen_def));
  core::Next next = editor.run();
  if (s3.accepted) return std::nullopt;
  return next;
}

}  // namespace quillary::lblscrn3

// Listing run-parameters screen 1: output, format and card size, marking, sub-file and the
// selection criteria; the drawing, the field table and the checks.
#include "programs/lstscrn1/screen1.h"

#include <cmath>

#include "core/records.h"
#include "core/screen_conventions.h"
#include "core/selection_fields.h"
#include "platform/basic_text.h"

namespace quillary::lstscrn1 {

namespace colours = core::colours;
using core::FieldResult;
using core::FieldSpec;
using core::ParamEditor;
using core::Trigger;
using platform::Screen;

namespace {

// Most answers stand here; the format and card size have shorter prompts and use the column below.
constexpr int kAnswerCol = 54;
constexpr int kFormatCol = 41;

// Gives a reference, so what a handler writes goes straight into the session's state.
core::ChainState& state(ParamEditor& ed) { return ed.session().state; }

// A flag that was never set reads "N"; one typed in lower case is kept in upper case.
void normalise_flag(std::string& flag, const char* unset = "N") {
  // Only a lower-case first letter shortens the flag: "yes" becomes "Y" ('y' is 121, less 32 is
  // 89), while a longer text starting with a capital stays whole.
  if (flag.empty() || flag == " ") {
    flag = unset;
  } else if (flag[0] >= 'a' && flag[0] <= 'z') {
    flag = std::string(1, static_cast<char>(flag[0] - 32));
  }
}

// A width of 0 is how output to the screen is recorded.
bool printer(const core::ChainState& st) { return st.printer_width != 0; }
bool cards(const core::ChainState& st) { return st.list_format == "R"; }

// Device and line width are derived from printer_width, so this has to run after each change to
// it, as in output and normalise. Any width other than 0 and 132 gives an 80-column printer.
void set_output(core::ChainState& st) {
  if (st.printer_width == 0) {
    st.output_device = "SCRN:";
    st.device_width = 80;
  } else {
    st.output_device = "LPT1:";
    st.device_width = st.printer_width == 132 ? 132 : 80;
  }
}

// Gives the same three forms that output accepts, so an answer left as shown is read back
// unchanged.
std::string output_shown(const core::ChainState& st) {
  if (st.printer_width == 0) return "S";
  return st.printer_width == 132 ? "132" : "80";
}

// ---- Lines 1 to 7 ------------------------------------------------------------------------

// The format and card size shown again, as the output answer changes what they mean.
void show_format_and_size(ParamEditor& ed) {
  const core::ChainState& st = state(ed);
  ed.show_value(kFormatRow, st.list_format, 5);
  ed.show_value(kCardSizeRow, cards(st) ? st.card_size : " ", 4);
}

// The plain formats pass with any output; R also needs a card size of 1 or 2. Whether R has a
// printer is not tested here, so recheck looks at that first.
bool format_fits_output(const core::ChainState& st) {
  const std::string& f = st.list_format;
  if (f == "S" || f == "1" || f == "2" || f == "3") return true;
  return f == "R" && (st.card_size == "1" || st.card_size == "2");
}

// Stores the width, derives the device from it and shows the dependent answers again. A card size
// survives only when a printer is chosen and the format is R.
FieldResult output(ParamEditor& ed, Trigger trigger) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_trimmed();
  if (a == "S" || a == "s") {
    st.printer_width = 0;
    st.card_size = " ";
  } else {
    const double v = core::basic_val(a);
    // Checked before anything is stored, so a refused width leaves the former output in force.
    if (v != 80 && v != 132) return ed.refuse(6);
    st.printer_width = static_cast<float>(v);
    if (!cards(st)) st.card_size = " ";
  }
  set_output(st);
  // Answer and blanks always make six columns: "S" takes 5 blanks, "80" takes 4 and "132" takes 3.
  // That wipes a longer earlier answer from columns 54 to 59 and stops short of the line number at
  // 60.
  ed.show_value(output_shown(st), 6 - static_cast<int>(output_shown(st).size()));
  show_format_and_size(ed);
  // With a printer, an arrow leaves for the format when it does not say what to print.
  if (trigger != Trigger::kEnter && printer(st) && !format_fits_output(st))
    return FieldResult::move(kFormatRow);
  return FieldResult::accepted();
}

// Stores the format before looking at the printer, so an R typed while output is the screen is
// kept and the cursor is sent to the output row to settle it.
FieldResult list_format(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_back();
  if (a != "R" && a != "3" && a != "2" && a != "1" && a != "S") return ed.refuse(5);
  st.list_format = a;
  ed.wipe(10);
  ed.show_value(a, 0);
  // Rolodex cards need a printer.
  if (a == "R" && !printer(st)) return FieldResult::place(kOutputRow);
  // Only the display is wiped. The stored card size stays, but format_fits_output does not look at
  // it unless the format is R.
  if (a != "R") ed.wipe(kCardSizeRow, 3);
  return FieldResult::accepted();
}

// Does not check the format itself: the field targets and recheck lead to this row only while the
// format is R.
FieldResult card_size(ParamEditor& ed, Trigger) {
  const std::string a = ed.read_back();
  if (a != "1" && a != "2") return ed.refuse(5);
  state(ed).card_size = a;
  ed.wipe(10);
  ed.show_value(a, 0);
  return FieldResult::accepted();
}

// One letter of `allowed`, stored in `field` and shown followed by five blanks.
FieldResult letter(ParamEditor& ed, std::string_view allowed, std::string& field, int blanks) {
  const std::string a = ed.read_back();
  // The empty case must come first, as the other tests read a[0]. Only that character is compared,
  // though the whole answer is stored; the fields using this are one character wide.
  if (a.empty() || a[0] == ' ' || allowed.find(a[0]) == std::string_view::npos)
    return ed.refuse(blanks);
  field = a;
  ed.show_value(a, 5);
  return FieldResult::accepted();
}

// Lines 1 to 7 leave row 25 as it is.
FieldSpec field(int row, int col, int width, core::FieldHandler h, core::Target enter,
                core::Target down, core::Target up) {
  FieldSpec f = core::make_field(row, col, width, std::move(h), std::move(enter), std::move(down),
                                 std::move(up));
  f.clears_message = false;
  return f;
}

}  // namespace

// Brings the stored answers into a consistent form before they are shown. draw_screen1 calls it on
// each drawing, so it must leave valid answers as they are.
void normalise(core::ChainState& st) {
  for (std::string* f : {&st.mark_code, &st.subfile_target, &st.category_selection,
                         &st.acct_range_wanted, &st.zip_range_wanted, &st.user_sets_wanted})
    normalise_flag(*f);
  normalise_flag(st.list_format, "S");
  // Comes before set_output, which derives the device and its width from this value.
  if (st.printer_width != 0 && st.printer_width != 80 && st.printer_width != 132)
    st.printer_width = 80;
  set_output(st);
  st.headings_wanted = "Y";
  // Flag and combination are kept in step, and either one saying "no" wins: Y with combination 0
  // becomes N, and N with combination 5 becomes 0. It relies on the flag having been normalised
  // above.
  if (st.category_selection == "N" || st.category_combination == 0) {
    st.category_selection = "N";
    st.category_combination = 0;
  }
}

// Changes state as well as painting: normalise runs first, and the answers at the end are printed
// from what it leaves.
void draw_screen1(ParamEditor& ed) {
  Screen& sc = ed.screen();
  core::ChainState& st = state(ed);
  const core::FieldNames& names = ed.session().field_names;
  // The fillers are cut to width so that the prompts end before their answers. A ZIP limit takes
  // 22 + 14 + 7 = 43 columns, and its answer starts at 44.
  const std::string f8 = core::fit(st.prompt_filler_1, 8);
  const std::string f14 = core::fit(st.prompt_filler_2, 14);
  normalise(st);

  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_frame_title(sc, "RUN-PARAMETERS SCREEN-#1/OPTIONS 4-7", 38);
  core::print_frame_rule(sc, 59);
  core::print_at(sc, kOutputRow, 1, "OUTPUT..SCREEN-(S) OR PRINTER-(80/132)..(S/80/132)...");
  core::print_hint(sc, 0, 4, 62, 1);
  core::print_at(sc, kFormatRow, 1, "OUTPUT-FRMT:", colours::kHeading);
  sc.print("STNRD(S)");
  core::print_in(sc, "/1/2/3/", colours::kBright);
  sc.print("Rolodex-(R)..");
  core::print_hint(sc, 1, kFormatRow, 62, 1);
  core::print_at(sc, kCardSizeRow, 1, "Rolodex-Size...#1-(3x5)...#2-(2-1/8x4)..");
  core::print_hint(sc, 2, kCardSizeRow, 62, 1);
  core::print_at(sc, kMarkRow, 1, "MARK `Actve/Delt'-Cde on Selectd-Entries?..(A/D/N)...",
                 colours::kHeading);
  core::print_at(sc, kSubfileRow, 1, "SAVE ");
  core::print_in(sc, "`SUBFILE'", colours::kReverse);
  sc.print(" on Disk");
  core::print_in(sc, "(H)", colours::kBright);
  sc.print("/Diskettes");
  core::print_in(sc, "(D)", colours::kBright);
  sc.print("?....(H/D/N)...");
  core::print_at(sc, 10, 7, "S E L E C T I O N  -  C R I T E R I A", colours::kHeading);
  core::print_at(sc, kCombinationRow, 1, "LOGICAL COMBINATION-CODE..(N/1-15/H).(N=NO",
                 colours::kLightGreen);
  core::print_in(sc, "/H=HELP)", colours::kReverse);
  sc.print("...");
  for (int c = 1; c <= 3; ++c) {
    // The first category row starts at column 2 without the leading blank, the others at column 1
    // with it, so the texts line up. The names come from entries 4, 5 and 6.
    core::print_at(sc, kCat1Row + c - 1, c == 1 ? 2 : 1,
                   std::string(c == 1 ? "" : " ") + "10 Acceptable " +
                       core::fit(names[static_cast<std::size_t>(3 + c)], 20) + f8);
  }
  // The name is used at two lengths. Cut to 14 it gives 8 + 14 + 5 + 17 + 9 = 53 columns, just
  // short of the answer at 54; the limit rows have room for all 20.
  const std::string account = core::fit(names[7], 20);
  core::print_at(sc, kAcctRow, 1, "USE THE " + account.substr(0, 14) + " FOR ",
                 colours::kLightGreen);
  core::print_in(sc, " ENTRY-SELECTION?", colours::kReverse);
  core::print_in(sc, ".(Y/N)...", colours::kLightGreen);
  core::print_at(sc, kAcctLowRow, 1, " " + account + " Lower-Limit...(8A)...");
  core::print_at(sc, kAcctHighRow, 1, " " + account + " Upper-Limit...(8A)...");
  core::print_at(sc, kZipRow, 1, "USE THE ZIP-CODE FOR ");
  core::print_in(sc, " ENTRY-SELECTION?", colours::kReverse);
  sc.print(".......(Y/N)...");
  core::print_at(sc, kZipLowRow, 1, " Zip-Code Lower-Limit." + f14 + "(9A)...");
  core::print_at(sc, kZipHighRow, 1, " Zip-Code Upper-Limit." + f14 + "(9A)...");
  core::print_at(sc, kUserSetsRow, 1, "USER-DEFINED ");
  core::print_in(sc, " SELECTION ", colours::kReverse);
  sc.print(" &/or MODIFICATIONS?.(Y/N)...");

  // Line numbers (the screen's field numbers) and the notes beside the selection rows.
  const std::pair<int, int> lines[] = {
      {kOutputRow, 1},  {kFormatRow, 3},      {kCardSizeRow, 4}, {kMarkRow, 5},
      {kSubfileRow, 7}, {kCombinationRow, 9}, {kCat1Row, 10},    {kCat2Row, 11},
      {kCat3Row, 12},   {kAcctRow, 13},       {kAcctLowRow, 14}, {kAcctHighRow, 15},
      {kZipRow, 16},    {kZipLowRow, 17},     {kZipHighRow, 18}, {kUserSetsRow, 19}};
  // The numbers come from the pairs because they skip 2, 6 and 8. Rows down to the combination
  // show theirs at column 60, the rows below at 59.
  for (const auto& [row, n] : lines)
    core::print_at(sc, row, row <= kCombinationRow ? 60 : 59, std::to_string(n));
  core::print_at(sc, kCombinationRow, 63, "<----- N=NO ENTRY", colours::kHeading);
  core::print_at(sc, kCat1Row, 68, "SELECTION BY", colours::kHeading);
  core::print_at(sc, kCat2Row, 66, "CATEGORY-CODES", colours::kHeading);
  core::print_at(sc, kCat3Row, 66, " N=ALL CHOSEN ", colours::kReverse);

  // The answers.
  core::print_at(sc, kOutputRow, kAnswerCol, output_shown(st), colours::kBright);
  core::print_at(sc, kFormatRow, kFormatCol, core::fit(st.list_format, 1), colours::kBright);
  if (cards(st))
    core::print_at(sc, kCardSizeRow, kFormatCol, core::fit(st.card_size, 1), colours::kBright);
  core::print_at(sc, kMarkRow, kAnswerCol, st.mark_code, colours::kBright);
  core::print_at(sc, kSubfileRow, kAnswerCol, st.subfile_target, colours::kBright);
  // Combination 0 means no category selection and is shown as the "N" that would be typed for it.
  core::print_at(
      sc, kCombinationRow, kAnswerCol,
      st.category_combination == 0 ? "N" : platform::number_text(st.category_combination),
      colours::kBright);
  if (st.category_combination != 0) {
    for (int c = 1; c <= 3; ++c)
      core::print_at(sc, kCat1Row + c - 1, 44, core::rtrim(core::category_code_list(st, c)),
                     colours::kBright);
  }
  core::print_at(sc, kAcctRow, kAnswerCol, st.acct_range_wanted, colours::kBright);
  // The limits are shown only while the range is in use; values left from an earlier answer stay
  // hidden.
  if (st.acct_range_wanted == "Y") {
    core::print_at(sc, kAcctLowRow, 44, core::fit(st.acct_low, 8), colours::kBright);
    core::print_at(sc, kAcctHighRow, 44, core::fit(st.acct_high, 8), colours::kBright);
  }
  core::print_at(sc, kZipRow, kAnswerCol, st.zip_range_wanted, colours::kBright);
  if (st.zip_range_wanted == "Y") {
    core::print_at(sc, kZipLowRow, 44, core::fit(st.zip_low, 9), colours::kBright);
    core::print_at(sc, kZipHighRow, 44, core::fit(st.zip_high, 9), colours::kBright);
  }
  core::print_at(sc, kUserSetsRow, kAnswerCol, st.user_sets_wanted, colours::kBright);
}

// What the Enter cascade may have passed by (up from line 1 wraps to line 19, whose Enter
// accepts the screen): the stored answers are checked again as their fields check them.
std::optional<FieldResult> recheck(ParamEditor& ed) {
  // Runs through the answers in order and stops at the first that fails, giving the row to return
  // to. An empty result means the screen may be accepted.
  const core::ChainState& st = state(ed);
  if (st.list_format == "R" && !printer(st)) return FieldResult::place(kOutputRow);
  if (!format_fits_output(st)) {
    // With R the only thing left to fail is the card size; with any other letter the format itself
    // is wrong.
    return FieldResult::place(st.list_format == "R" ? kCardSizeRow : kFormatRow);
  }
  const std::string_view marks = "NDA", targets = "NDH";
  // Fitting to one character makes reading [0] possible on an empty flag, which then counts as a
  // blank and is refused.
  if (marks.find(core::fit(st.mark_code, 1)[0]) == std::string_view::npos)
    return FieldResult::place(kMarkRow);
  if (targets.find(core::fit(st.subfile_target, 1)[0]) == std::string_view::npos)
    return FieldResult::place(kSubfileRow);
  const float c = st.category_combination;
  // Only whole numbers from 0 to 15 pass: 7.5 has a floor of 7 and is sent back.
  if (c < 0 || c > 15 || std::floor(c) != c) return FieldResult::place(kCombinationRow);
  // The limits are compared as text of equal length, not as numbers: "9" against "10" counts as
  // inverted because '9' sorts after '1'. Equal limits pass.
  if (st.acct_range_wanted == "Y" && core::fit(st.acct_low, 8) > core::fit(st.acct_high, 8)) {
    ed.message(kLimitsInverted.text, kLimitsInverted.col);
    return FieldResult::place(kAcctRow);
  }
  // Same rule at nine characters. The cursor goes to the Y/N row, from where the range can be
  // dropped or its limits entered again.
  if (st.zip_range_wanted == "Y" && core::fit(st.zip_low, 9) > core::fit(st.zip_high, 9)) {
    ed.message(kLimitsInverted.text, kLimitsInverted.col);
    return FieldResult::place(kZipRow);
  }
  return std::nullopt;
}

core::ScreenSpec screen1_spec(core::Session& s, std::function<FieldResult(ParamEditor&)> accept) {
  core::ScreenSpec screen_def;
  screen_def.options.last_col = 57;
  screen_def.options.keep_last_key_on_enter = true;
  screen_def.draw = draw_screen1;
  // The caller's accept is moved into the handler, which outlives this function. It runs only when
  // recheck finds nothing; otherwise the editor gets the row to go back to.
  screen_def.accept = [accept = std::move(accept)](ParamEditor& ed) {
    if (std::optional<FieldResult> stop = recheck(ed)) return *stop;
    return accept(ed);
  };
  core::ChainState& st = s.state;
  // Worked out when the target is used, not now: the format can change while the screen is open,
  // and a row fixed here would follow the format at opening.
  const core::Target after_format([&st] { return cards(st) ? kCardSizeRow : kMarkRow; });
  const core::Target above_format([&st] { return cards(st) ? kCardSizeRow : kOutputRow; });
  std::vector<FieldSpec>& f = screen_def.fields;
  // The up target is the last row, and below_user_sets leads from there back to this one, so the
  // arrows run in a ring.
  f.push_back(field(kOutputRow, kAnswerCol, 3, output, kFormatRow, kFormatRow, kUserSetsRow));
  f.push_back(
      field(kFormatRow, kFormatCol, 1, list_format, after_format, after_format, above_format));
  f.push_back(field(kCardSizeRow, kFormatCol, 1, card_size, kMarkRow, kMarkRow, kFormatRow));
  f.push_back(field(
      kMarkRow, kAnswerCol, 1,
      [&st](ParamEditor& ed, Trigger) { return letter(ed, "NDA", st.mark_code, 5); }, kSubfileRow,
      kSubfileRow, kOutputRow));
  f.push_back(field(
      kSubfileRow, kAnswerCol, 1,
      [&st](ParamEditor& ed, Trigger) { return letter(ed, "NDH", st.subfile_target, 4); },
      kCombinationRow, kCombinationRow, kMarkRow));

  core::SelectionRows rows;
  rows.combination = kCombinationRow;
  rows.cat1 = kCat1Row;
  rows.acct = kAcctRow, rows.acct_low = kAcctLowRow, rows.acct_high = kAcctHighRow;
  rows.zip = kZipRow, rows.zip_low = kZipLowRow, rows.zip_high = kZipHighRow;
  rows.user_sets = kUserSetsRow;
  rows.above_combination = kSubfileRow;
  rows.below_user_sets = kOutputRow;
  rows.combination_range = {kCombinationRange.text, kCombinationRange.col};
  rows.combination_refused_blanks = 4;
  rows.refusal_clears_combination = false;
  rows.combination_shown_blanks = 6;
  rows.combination_trailing = 3;
  rows.acct_flag_blanks = 4;
  rows.acct_flag_trailing = 3;
  rows.limits_inverted = {kLimitsInverted.text, kLimitsInverted.col};
  rows.user_sets_blanks = 5;
  for (FieldSpec& sel : core::selection_fields(rows, st)) f.push_back(std::move(sel));
  return screen_def;
}

}  // namespace quillary::lstscrn1

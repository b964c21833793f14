// Label run-parameters screen 1: the drawing and the acceptance.
#include "programs/lblscrn1/screen1.h"

#include <cmath>

#include "core/records.h"
#include "core/screen_conventions.h"
#include "core/selection_fields.h"
#include "core/selection_sets.h"
#include "platform/basic_text.h"
#include "programs/lblscrn1/steps.h"

namespace quillary::lblscrn1 {

namespace colours = core::colours;
using core::FieldResult;
using core::ParamEditor;
using platform::Screen;

std::string shown_number(double value) { return platform::number_text(value); }

std::string code_list(const core::ChainState& st, int category) {
  return core::category_code_list(st, category);
}

namespace {

constexpr core::Colour kBlinkingBright{31, 0};

// A flag that was never set reads "N"; one typed in lower case is kept in upper case.
void normalise_flag(std::string& flag) {
  // Empty text and a single blank both count as never set. The empty case has to be tested first,
  // because the other branch reads flag[0].
  if (flag.empty() || flag == " ") {
    flag = "N";
  } else if (flag[0] == 'y' || flag[0] == 'n') {
    // Lower-case ASCII letters lie 32 above their capitals: 'y' is 121 and becomes 89, 'Y'.
    flag[0] = static_cast<char>(flag[0] - 32);
  }
}

// Brings answers left in the chain state into the form the screen relies on. The drawing and the
// field checks compare flags with exactly "Y" or "N", so a blank or lower-case flag would match
// neither.
void normalise(core::ChainState& st) {
  for (std::string* f :
       {&st.wp_file_wanted, &st.wp_listing_wanted, &st.labels_wanted, &st.envelopes_wanted,
        &st.category_selection, &st.acct_range_wanted, &st.zip_range_wanted, &st.user_sets_wanted})
    normalise_flag(*f);
  // The system number and the file flag have to agree. System 5 with flag "N" becomes 0 and "N",
  // and so does system 0 with flag "Y".
  if (st.wp_system == 0 || st.wp_file_wanted == "N") {
    st.wp_system = 0;
    st.wp_file_wanted = "N";
  }
  // Category selection cannot stay on without a combination code to apply it with.
  if (st.category_combination == 0) st.category_selection = "N";
  // No run makes fewer than one copy.
  if (st.copies < 1) st.copies = 1;
}

void prompt(Screen& sc, int row, int col, std::string_view text,
            core::Colour c = colours::kNormal) {
  core::print_at(sc, row, col, text, c);
}
void more(Screen& sc, std::string_view text, core::Colour c = colours::kNormal) {
  core::print_in(sc, text, c);
}

void answer(Screen& sc, int row, int col, const std::string& value) {
  core::print_at(sc, row, col, value, colours::kBright);
}

}  // namespace

// Normalises the stored answers, draws the fixed texts and then writes the answers at columns 54
// and 44. It reads everything from the chain state, so it can also redraw the screen after the
// help of the word-processing field.
void draw_screen1(ParamEditor& ed) {
  Screen& sc = ed.screen();
  core::ChainState& st = ed.session().state;
  const core::FieldNames& names = ed.session().field_names;
  // The fillers are brought to fixed widths because they stand inside prompts; a longer or shorter
  // one would shift the text behind it away from the answer columns.
  const std::string f8 = core::fit(st.prompt_filler_1, 8);
  const std::string f14 = core::fit(st.prompt_filler_2, 14);
  // Has to come before the answers are shown, since the tests further down rely on clean flags.
  normalise(st);

  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_frame_title(sc, "RUN-PARAMETERS SCREEN-#1/OPTIONS 8-9");
  core::print_frame_rule(sc);

  prompt(sc, kPrinterRow, 1, "PRINTER LINE-WIDTH...(N/80/132).......(N=NO-PRINTER).");
  prompt(sc, kWpSystemRow, 1, " WORD-PROCESSING SYSTEM.", colours::kReverse);
  more(sc, "..(N/1-15/H).(N=NO).", colours::kLightRed);
  more(sc, "(H=HELP)", colours::kReverse);
  more(sc, ".");
  prompt(sc, kWpListingRow, 1, "Print W/P Interface-File Names?.." + f8 + "......(Y/N).");
  prompt(sc, kLabelsRow, 1, "NO. OF LABELS ", colours::kLightGreen);
  more(sc, " ACROSS ", colours::kReverse);
  more(sc, " PAGE...(N/1-8)..(N=NO-LABELS).", colours::kLightGreen);
  prompt(sc, kCopiesRow, 1, "NO.COPIES-LABEL/ENVELOPE PER SELECTED-ENTRY..(1-999).",
         colours::kLightGreen);
  prompt(sc, kEnvelopesRow, 1, "PRINT ADDRESS DIRECTLY ON ENVELOPES?.." + f8 + ".(Y/N).");
  prompt(sc, kMarginRow, 1, "Spaces From Left-Margin ", colours::kLightRed);
  more(sc, "BEFORE", colours::kReverse);
  more(sc, " Label/Address.(0-100).", colours::kLightRed);
  prompt(sc, kSpacingRow, 1, " ADDITIONAL ", colours::kReverse);
  more(sc, " VERTICAL SPACING @ 6-LNS/INCH.(");
  more(sc, "-", kBlinkingBright);
  more(sc, "1 ");
  more(sc, "\x1A", colours::kBright);
  more(sc, " 66).");
  prompt(sc, 13, 7, "S E L E C T I O N  -  C R I T E R I A", colours::kHeading);
  prompt(sc, kCombinationRow, 1, "LOGICAL COMBINATION-CODE..(N/1-15/H).(N=NO./",
         colours::kLightCyan);
  more(sc, " H=HELP)", colours::kReverse);
  more(sc, ".");
  // Categories 1 to 3 take field names 4 to 6 and consecutive rows: for c = 2 the name is names[5]
  // and the row is 16.
  for (int c = 1; c <= 3; ++c) {
    prompt(sc, kCat1Row + c - 1, 1,
           " 10 Acceptable " + core::fit(names[static_cast<std::size_t>(3 + c)], 20) + f8);
  }
  // The first account row has room for only 14 characters of the name; the two limit rows show all
  // 20.
  const std::string account = core::fit(names[7], 20);
  prompt(sc, kAcctRow, 1, "USE THE " + account.substr(0, 14) + " FOR ", colours::kLightCyan);
  more(sc, " ENTRY-SELECTION?", colours::kReverse);
  more(sc, ".(Y/N)...", colours::kLightCyan);
  prompt(sc, kAcctLowRow, 1, " " + account + " Lower-Limit...(8A)...");
  prompt(sc, kAcctHighRow, 1, " " + account + " Upper-Limit...(8A)...");
  prompt(sc, kZipRow, 1, "USE THE ZIP-CODE FOR ", colours::kLightCyan);
  more(sc, " ENTRY-SELECTION?", colours::kReverse);
  more(sc, ".......(Y/N)...", colours::kLightCyan);
  prompt(sc, kZipLowRow, 1, " Zip-Code Lower-Limit." + f14 + "(9A)...");
  prompt(sc, kZipHighRow, 1, " Zip-Code Upper-Limit." + f14 + "(9A)...");
  prompt(sc, kUserSetsRow, 1, "USER-DEFINED ", colours::kLightCyan);
  more(sc, " SELECTION ", colours::kReverse);
  more(sc, " OF ENTRIES?.........(Y/N)...", colours::kLightCyan);

  // Line numbers, the hint block and the notes beside the selection rows.
  const int rows[] = {kPrinterRow,   kWpSystemRow, kWpListingRow, kLabelsRow,      kCopiesRow,
                      kEnvelopesRow, kMarginRow,   kSpacingRow,   kCombinationRow, kCat1Row,
                      kCat2Row,      kCat3Row,     kAcctRow,      kAcctLowRow,     kAcctHighRow,
                      kZipRow,       kZipLowRow,   kZipHighRow,   kUserSetsRow};
  // The position in rows[] gives the line number. Numbers 1 to 9 start in column 61 and 10 to 19
  // in column 60, so their last digits line up: "9" stands at 61 on the combination row and "10"
  // at 60 to 61 just below. A row added or moved has to keep this order and the count of 19.
  for (int i = 0; i < 19; ++i) {
    const int row = rows[i];
    prompt(sc, row, row <= kCombinationRow ? 61 : 60, std::to_string(i + 1));
  }
  core::print_hint_block(sc, 4, 63);
  prompt(sc, kCombinationRow, 63, "<----- N=NO ENTRY", colours::kHeading);
  prompt(sc, kCat1Row, 68, "SELECTION BY", colours::kHeading);
  prompt(sc, kCat2Row, 66, "CATEGORY-CODES", colours::kHeading);
  prompt(sc, kCat3Row, 66, " N=ALL CHOSEN ", colours::kReverse);

  // The answers.
  answer(sc, kPrinterRow, 54, st.printer_width == 0 ? "N" : shown_number(st.printer_width));
  answer(sc, kWpSystemRow, 54, st.wp_system == 0 ? "N" : shown_number(st.wp_system));
  answer(sc, kWpListingRow, 54, st.wp_listing_wanted);
  // The number across stays stored while labels are off, so the flag decides what is shown.
  answer(sc, kLabelsRow, 54, st.labels_wanted == "N" ? "N" : shown_number(st.labels_across));
  // Copies count only for printed labels or envelopes. Otherwise 1 is shown, while the stored
  // count is kept for when printing is chosen again.
  const bool prints = st.labels_wanted == "Y" || st.envelopes_wanted == "Y";
  answer(sc, kCopiesRow, 54, prints ? shown_number(st.copies) : "1");
  answer(sc, kEnvelopesRow, 54, st.envelopes_wanted);
  answer(sc, kMarginRow, 54, shown_number(st.left_margin));
  answer(sc, kSpacingRow, 54, shown_number(st.vertical_spacing));
  answer(sc, kCombinationRow, 54,
         st.category_combination == 0 ? "N" : shown_number(st.category_combination));
  // The codes are shown only with a combination code, and the account and ZIP limits below only
  // while their range is on. Stored values that do not apply stay in the state but off the screen.
  if (st.category_combination != 0) {
    for (int c = 1; c <= 3; ++c) answer(sc, kCat1Row + c - 1, 44, core::rtrim(code_list(st, c)));
  }
  answer(sc, kAcctRow, 54, st.acct_range_wanted);
  if (st.acct_range_wanted == "Y") {
    answer(sc, kAcctLowRow, 44, core::fit(st.acct_low, 8));
    answer(sc, kAcctHighRow, 44, core::fit(st.acct_high, 8));
  }
  answer(sc, kZipRow, 54, st.zip_range_wanted);
  if (st.zip_range_wanted == "Y") {
    answer(sc, kZipLowRow, 44, core::fit(st.zip_low, 9));
    answer(sc, kZipHighRow, 44, core::fit(st.zip_high, 9));
  }
  answer(sc, kUserSetsRow, 54, st.user_sets_wanted);
}

namespace {

// Both ends are included, and a fraction such as 2.5 fails because floor gives 2. The numbers are
// stored as floating point, so the range alone would let it through.
bool whole_in(double v, double lo, double hi) { return v >= lo && v <= hi && std::floor(v) == v; }

// Shows the message and sends the cursor to the field to be changed.
FieldResult stop_at(ParamEditor& ed, int row, const Message& m) {
  ed.message(m.text, m.col);
  return FieldResult::place(row);
}

// What the Enter cascade may have passed by: Up from line 1 wraps to line 19, whose Enter
// accepts the screen, and a run's earlier answers may come from another program. The stored
// answers are checked again here as their fields check them.
std::optional<FieldResult> recheck(ParamEditor& ed) {
  // The first failing check decides the row, so the order matters: widths and systems come before
  // the combinations built on them. Nothing is changed here; an empty result means that all checks
  // passed.
  const core::ChainState& st = ed.session().state;
  const bool labels = st.labels_wanted == "Y", envelopes = st.envelopes_wanted == "Y";
  const bool listing = st.wp_listing_wanted == "Y";
  if (st.printer_width != 0 && st.printer_width != 80 && st.printer_width != 132)
    return FieldResult::place(kPrinterRow);
  if (!whole_in(st.wp_system, 0, 15)) return FieldResult::place(kWpSystemRow);
  // Only printed output needs a width. A run that just writes the interface file passes with width
  // 0.
  if ((labels || envelopes || listing) && st.printer_width == 0)
    return stop_at(ed, kPrinterRow, kWidthNeeded);
  // Labels, envelopes and the name listing exclude one another, so these three pair checks let at
  // most one of them through.
  if (labels && listing) return stop_at(ed, kWpListingRow, kLabelsAndNames);
  if (envelopes && listing) return stop_at(ed, kWpListingRow, kEnvelopesAndNames);
  if (labels && envelopes) return stop_at(ed, kLabelsRow, kEnvelopesAndLabels);
  if (labels && !whole_in(st.labels_across, 1, 8)) return FieldResult::place(kLabelsRow);
  if ((labels || envelopes) && !whole_in(st.copies, 1, 999)) return FieldResult::place(kCopiesRow);
  if (!whole_in(st.left_margin, 0, 100)) return stop_at(ed, kMarginRow, kMarginRange);
  // The spacing matters only for printed addresses. Within that, -1 passes the range check but is
  // accepted for envelopes alone: with labels the next line stops it.
  if (labels || envelopes) {
    if (!whole_in(st.vertical_spacing, -1, 66)) return stop_at(ed, kSpacingRow, kSpacingRange);
    if (labels && st.vertical_spacing == -1) return stop_at(ed, kLabelsRow, kNegativeSpacing);
  }
  if (!whole_in(st.category_combination, 0, 15))
    return stop_at(ed, kCombinationRow, kCombinationRange);
  // Limits are compared as text, each pair at its own fixed width of 8 or 9 characters. Equal
  // limits pass and select a single value.
  if (st.acct_range_wanted == "Y" && core::fit(st.acct_low, 8) > core::fit(st.acct_high, 8))
    return stop_at(ed, kAcctRow, kLimitsInverted);
  if (st.zip_range_wanted == "Y" && core::fit(st.zip_low, 9) > core::fit(st.zip_high, 9))
    return stop_at(ed, kZipRow, kLimitsInverted);
  return std::nullopt;
}

}  // namespace

// Turns the finished screen into a run: it checks the answers, settles where the entries come
// from, asks for the user-defined sets if wanted and leaves for LBLSCRN2. The chain state is not
// changed before both checks have passed, so a stopped Enter leaves the answers as they were.
FieldResult accept_screen1(ParamEditor& ed) {
  core::Session& s = ed.session();
  core::ChainState& st = s.state;
  // At least one output is required. The interface file counts only with its flag on and a system
  // number other than 0.
  if (st.envelopes_wanted != "Y" && st.labels_wanted != "Y" &&
      (st.wp_file_wanted != "Y" || st.wp_system == 0)) {
    return stop_at(ed, kPrinterRow, kNoOutput);
  }
  if (std::optional<FieldResult> stop = recheck(ed)) return *stop;

  // Taken before the branches below can clear the flag; the comparison after them tells whether
  // this acceptance ended a single entry.
  const bool was_single = yes(st.single_entry);
  // User-defined sets always mean a new selection, so neither a single entry nor an old index may
  // be used with them.
  if (st.user_sets_wanted == "Y") {
    st.single_entry = "N";
    st.index_reuse = "N";
  } else {
    // Without user-defined sets the run has one set. Any ZIP, account or category criterion also
    // drops the single entry and the old index, because neither was chosen by these criteria.
    st.set_count = 1;
    if (st.zip_range_wanted == "Y" || st.acct_range_wanted == "Y" || st.category_selection == "Y" ||
        st.category_combination != 0) {
      st.index_reuse = "N";
      // Reached only when no criterion is set and neither flag says yes; an unset reuse flag
      // becomes a plain "N".
      st.single_entry = "N";
    } else if (!yes(st.single_entry) && !yes(st.index_reuse)) {
      st.index_reuse = "N";
    }
  }
  if (was_single && !yes(st.single_entry)) {
    // The entry chosen before is no longer the run: a selection of the master file follows.
    st.as_is_run = 0;
    st.entry_position = 0;
  }
  // Comes after the flags are settled and before the program is left.
  if (st.user_sets_wanted == "Y") core::user_sets_screen(s, core::ParamScreens::kLabels);
  // A negative count goes on as its positive value, -25 as 25.
  st.entry_count = std::fabs(st.entry_count);
  return FieldResult::leave(core::Next::to("LBLSCRN2"));
}

// The field table refers to the session's chain state, so the session has to outlive the editor's
// run.
core::Next screen1(core::Session& s, int start_row) {
  core::ParamEditor editor(s, screen1_spec(s));
  return editor.run(start_row);
}

}  // namespace quillary::lblscrn1

// Label run-parameters screen 1: the field table and the check of each field. An answer is
// stored only once it has passed its check; a conflict with another answer is settled in
// favour of the field just answered, and the cursor goes where the conflict is.
#include <cmath>
#include <optional>

#include "core/combination_help.h"
#include "core/records.h"
#include "core/screen_conventions.h"
#include "core/selection_fields.h"
#include "programs/lblscrn1/screen1.h"
#include "programs/lblscrn1/steps.h"

namespace quillary::lblscrn1 {

namespace colours = core::colours;
using core::FieldResult;
using core::FieldSpec;
using core::ParamEditor;
using core::Trigger;

namespace {

// Scan code of the Down key. The labels field compares it with the last key to choose where the
// cursor goes after a conflict.
constexpr std::uint8_t kScanDown = 80;

core::ChainState& state(ParamEditor& ed) { return ed.session().state; }

// Only reports and moves the cursor. The callers settle the stored answers and the shown values
// first, so the screen already agrees with the state when the message appears.
FieldResult conflict(ParamEditor& ed, const Message& m, int row) {
  ed.message(m.text, m.col);
  return FieldResult::place(row);
}

// The no-output test: nothing to produce sends the cursor to the word-processing system.
std::optional<FieldResult> no_output(ParamEditor& ed) {
  // The file counts as absent when either its flag or its system number says so. The fields call
  // this after an answer that may have switched the last output off.
  const core::ChainState& st = state(ed);
  if (st.envelopes_wanted == "N" && st.labels_wanted == "N" &&
      (st.wp_file_wanted == "N" || st.wp_system == 0)) {
    return conflict(ed, kNoOutput, kWpSystemRow);
  }
  return std::nullopt;
}

// A typed number with an optional minus sign; a 0 only when typed as exactly "0".
std::optional<long> typed_number(const std::string& text, bool allow_minus) {
  // The minus is taken off before the conversion and put back at the end: "-1" becomes 1 and then
  // -1. Where no minus is allowed, the text goes to the conversion as typed.
  std::string digits = text;
  bool negative = false;
  if (allow_minus && !digits.empty() && digits[0] == '-') {
    negative = true;
    digits = digits.substr(1);
  }
  const std::optional<long> v = core::whole_number(digits);
  // A blank between digits, as in "1 2", is refused here whatever the conversion makes of it.
  if (!v || digits.find(' ') != std::string::npos) return std::nullopt;
  // Compares the text as typed, not the stripped digits, so "00" and "-0" are both refused.
  if (*v == 0 && text != "0") return std::nullopt;
  return negative ? -*v : *v;
}

// ---- 1 to 8: what to produce and how -------------------------------------------------

FieldResult printer_width(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_trimmed();
  if (a == "N" || a == "n") {
    st.printer_width = 0;
    // Without a printer, labels, envelopes and the name listing cannot stay on. Their rows are
    // rewritten as well, so that the screen does not show answers the state no longer holds.
    st.labels_wanted = st.envelopes_wanted = st.wp_listing_wanted = "N";
    ed.show_value("N", 4);
    for (int row : {kWpListingRow, kLabelsRow, kEnvelopesRow}) ed.show_value(row, "N", 4);
    ed.show_value(kCopiesRow, "1", 4);
  } else {
    const std::optional<long> v = core::whole_number(a);
    if (!v || (*v != 80 && *v != 132)) return ed.refuse(4);
    st.printer_width = static_cast<float>(*v);
    ed.show_value(shown_number(st.printer_width), 4);
  }
  if (std::optional<FieldResult> stop = no_output(ed)) return *stop;
  return FieldResult::accepted();
}

// Stores the system number and the file flag together, so that they agree: N gives 0 and "N", 1 to
// 15 give the number and "Y". A typed 0 is refused.
FieldResult wp_system(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_trimmed();
  long v = 0;
  if (a != "N" && a != "n") {
    const std::optional<long> n = core::whole_number(a);
    if (!n || *n < 1 || *n > 15) return ed.refuse(4);
    v = *n;
  }
  st.wp_system = static_cast<float>(v);
  if (v == 0) {
    // The listing prints names belonging to the interface file, so it goes off along with the
    // file.
    st.wp_file_wanted = st.wp_listing_wanted = "N";
    ed.show_value("N", 4);
    ed.show_value(kWpListingRow, "N", 4);
  } else {
    st.wp_file_wanted = "Y";
    ed.show_value(shown_number(v), 4);
  }
  return FieldResult::accepted();
}

FieldResult wp_listing(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  // Without an interface file the field answers itself with N, whatever was typed.
  if (st.wp_file_wanted == "N") {
    st.wp_listing_wanted = "N";
    ed.show_value("N", 4);
    return FieldResult::accepted();
  }
  const std::string a = ed.read_back();
  if (a != "Y" && a != "N") return ed.refuse(4);
  st.wp_listing_wanted = a;
  ed.show_value(a, 4);
  // Each conflict returns at once, so one pass settles one of them. The cursor comes back to this
  // row after labels or envelopes are switched off, and the next pass runs the remaining checks.
  if (a == "Y") {
    if (st.labels_wanted == "Y") {
      st.labels_wanted = "N";
      ed.show_value(kLabelsRow, "N", 4);
      return conflict(ed, kLabelsAndNames, kWpListingRow);
    }
    if (st.envelopes_wanted == "Y") {
      st.envelopes_wanted = "N";
      ed.show_value(kEnvelopesRow, "N", 4);
      return conflict(ed, kEnvelopesAndNames, kWpListingRow);
    }
    // Unlike the conflicts above, a missing width takes back the answer just given, since there is
    // no other output to give way.
    if (st.printer_width == 0) {
      st.wp_listing_wanted = "N";
      ed.show_value("N", 4);
      return conflict(ed, kWidthNeeded, kPrinterRow);
    }
  }
  return FieldResult::accepted();
}

FieldResult labels_across(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_back();
  if (a == "N") {
    st.labels_wanted = "N";
    ed.show_value("N", 4);
    return FieldResult::accepted();
  }
  const std::optional<long> v = core::whole_number(a);
  if (!v || *v < 1 || *v > 8) return ed.refuse(4);
  // The count and the flag are stored before the conflicts are looked at, so labels win over the
  // listing and envelopes. Only a missing printer width switches them off again, and then the
  // count stays.
  st.labels_across = static_cast<float>(*v);
  st.labels_wanted = "Y";
  ed.show_value(shown_number(*v), 4);
  // Gives up the word-processing system along with the listing and puts the cursor on its row,
  // where it can be chosen again without the listing.
  if (st.wp_listing_wanted == "Y") {
    st.wp_listing_wanted = "N";
    st.wp_system = 0;
    st.wp_file_wanted = "N";
    ed.show_value(kWpSystemRow, "N", 4);
    ed.show_value(kWpListingRow, "N", 4);
    return conflict(ed, kLabelsAndNames, kWpSystemRow);
  }
  // Down continues to the copies row, as it would without a conflict; any other key leads back to
  // the word-processing row.
  if (st.envelopes_wanted == "Y") {
    st.envelopes_wanted = "N";
    ed.show_value(kEnvelopesRow, "N", 4);
    return conflict(ed, kEnvelopesAndLabels,
                    ed.last_key() == kScanDown ? kCopiesRow : kWpSystemRow);
  }
  if (st.printer_width == 0) {
    st.labels_wanted = "N";
    ed.show_value("N", 4);
    return conflict(ed, kWidthNeeded, kPrinterRow);
  }
  return FieldResult::accepted();
}

FieldResult copies(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  // With nothing to print the typed text is ignored and 1 is shown. The stored count is left
  // alone.
  if (st.envelopes_wanted != "Y" && st.labels_wanted != "Y") {
    ed.show_value("1", 4);
    return FieldResult::accepted();
  }
  const std::optional<long> v = core::whole_number(ed.read_trimmed());
  if (!v || *v < 1 || *v > 999) return ed.refuse(4);
  st.copies = static_cast<float>(*v);
  ed.show_value(shown_number(*v), 4);
  return FieldResult::accepted();
}

FieldResult envelopes(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_back();
  if (a != "Y" && a != "N") return ed.refuse(4);
  st.envelopes_wanted = a;
  ed.show_value(a, 4);
  if (a == "Y") {
    // Envelopes are addressed one across. This overwrites the number of labels across, and a later
    // N does not bring the old number back.
    st.labels_across = 1;
    if (st.labels_wanted == "Y") {
      st.labels_wanted = "N";
      ed.show_value(kLabelsRow, "N", 4);
      return conflict(ed, kEnvelopesAndLabels, kLabelsRow);
    }
    if (st.wp_listing_wanted == "Y") {
      st.wp_listing_wanted = "N";
      ed.show_value(kWpListingRow, "N", 4);
      return conflict(ed, kEnvelopesAndNames, kWpListingRow);
    }
    // Without a width the Y is taken back and the margin returns to 0, both in the state and on
    // the screen.
    if (st.printer_width == 0) {
      st.envelopes_wanted = "N";
      st.left_margin = 0;
      ed.show_value("N", 4);
      ed.show_value(kMarginRow, "0", 4);
      return conflict(ed, kWidthNeeded, kPrinterRow);
    }
    // The stored margin may not have been typed on this screen. One outside 0 to 100 sends the
    // cursor to its field instead of being shown as accepted.
    if (st.left_margin < 0 || st.left_margin > 100) return FieldResult::place(kMarginRow);
    ed.show_value(kMarginRow, shown_number(st.left_margin), 4);
  }
  // Needed above all for N, which can switch off the last output; after a Y that got this far
  // there is something to print.
  if (std::optional<FieldResult> stop = no_output(ed)) return *stop;
  return FieldResult::accepted();
}

FieldResult left_margin(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  // No minus is allowed, so a negative margin never gets past the conversion and only the upper
  // limit needs a test.
  const std::optional<long> v = typed_number(ed.read_trimmed(), false);
  if (!v || *v > 100) return ed.refuse(5, kMarginRange.text, kMarginRange.col);
  st.left_margin = static_cast<float>(*v);
  // half_margin follows the margin, as it does when the run starts.
  st.half_margin = st.left_margin;
  ed.show_value(shown_number(*v), 4);
  return FieldResult::accepted();
}

FieldResult vertical_spacing(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  // Spacing has no use without labels or envelopes, so it is set back to 0, and a -1 left from
  // envelopes does not linger.
  if (st.envelopes_wanted != "Y" && st.labels_wanted != "Y") {
    st.vertical_spacing = 0;
    ed.show_value("0", 4);
    return FieldResult::accepted();
  }
  // The minus is allowed because -1 is a valid spacing for envelopes; -2 and 67 are refused.
  const std::optional<long> v = typed_number(ed.read_trimmed(), true);
  if (!v || *v < -1 || *v > 66) return ed.refuse(5, kSpacingRange.text, kSpacingRange.col);
  if (*v == -1 && st.labels_wanted == "Y") {
    // The flyer's -1 is refused with labels and not stored: the labels field is the one to
    // change. The -1 stays on the screen, so that every pass through this field meets it
    // until it is typed over.
    return conflict(ed, kNegativeSpacing, kLabelsRow);
  }
  st.vertical_spacing = static_cast<float>(*v);
  ed.show_value(shown_number(*v), 4);
  return FieldResult::accepted();
}

// Binds both cases of the letter, so help opens with or without Shift.
std::vector<core::ActionKey> help_keys(const core::KeyAction& action) {
  return {{'H', action}, {'h', action}};
}

}  // namespace

// Builds the table the editor works from: eight fields handled in this file, then the shared
// selection fields. The targets keep a reference to the session's chain state, so the table must
// not outlive the session.
core::ScreenSpec screen1_spec(core::Session& s) {
  core::ScreenSpec screen_def;
  screen_def.options.last_col = 57;
  screen_def.options.keep_last_key_on_enter = true;
  screen_def.draw = draw_screen1;
  screen_def.accept = accept_screen1;

  // Targets that depend on the answers read the chain state when they are needed.
  const core::ChainState& st = s.state;
  // Worked out when the cursor moves, not when the table is built. After N for the system it gives
  // the labels row and passes over the listing, which has no use without a file.
  const core::Target after_wp_system(
      [&st] { return st.wp_file_wanted != "N" ? kWpListingRow : kLabelsRow; });
  std::vector<FieldSpec>& f = screen_def.fields;
  f.push_back(core::make_field(kPrinterRow, 54, 3, printer_width, kWpSystemRow, kWpSystemRow,
                               kUserSetsRow));
  f.push_back(core::make_field(kWpSystemRow, 54, 2, wp_system, kWpListingRow, after_wp_system,
                               kPrinterRow));
  // Applies to the field added last, so it has to stay directly behind the word-processing entry.
  // Help covers the screen, hence the redraw that returns to the same row.
  f.back().keys = help_keys([](ParamEditor& ed) {
    wp_help(ed.session());
    return FieldResult::redraw(kWpSystemRow);
  });
  f.push_back(
      core::make_field(kWpListingRow, 54, 1, wp_listing, kLabelsRow, kLabelsRow, kWpSystemRow));
  f.push_back(
      core::make_field(kLabelsRow, 54, 1, labels_across, kCopiesRow, kCopiesRow, kWpSystemRow));
  f.push_back(
      core::make_field(kCopiesRow, 54, 3, copies, kEnvelopesRow, kEnvelopesRow, kLabelsRow));
  f.push_back(
      core::make_field(kEnvelopesRow, 54, 1, envelopes, kMarginRow, kMarginRow, kCopiesRow));
  f.push_back(
      core::make_field(kMarginRow, 54, 5, left_margin, kSpacingRow, kSpacingRow, kEnvelopesRow));
  f.push_back(core::make_field(kSpacingRow, 54, 5, vertical_spacing, kCombinationRow,
                               kCombinationRow, kMarginRow));
  // Tells the shared selection fields where they stand on this screen. above_combination and
  // below_user_sets join them to the fields above: spacing comes before them, and the printer row
  // follows the last one.
  core::SelectionRows rows;
  rows.combination = kCombinationRow;
  rows.cat1 = kCat1Row;
  rows.acct = kAcctRow, rows.acct_low = kAcctLowRow, rows.acct_high = kAcctHighRow;
  rows.zip = kZipRow, rows.zip_low = kZipLowRow, rows.zip_high = kZipHighRow;
  rows.user_sets = kUserSetsRow;
  rows.above_combination = kSpacingRow;
  rows.below_user_sets = kPrinterRow;
  rows.combination_range = {kCombinationRange.text, kCombinationRange.col};
  // A refused code leaves the stored one (and its selection) as it was.
  rows.refusal_clears_combination = false;
  rows.limits_inverted = {kLimitsInverted.text, kLimitsInverted.col};
  // Appended behind the fields above, so that one table serves the whole screen.
  for (FieldSpec& field_spec : core::selection_fields(rows, st)) f.push_back(std::move(field_spec));
  return screen_def;
}

}  // namespace quillary::lblscrn1

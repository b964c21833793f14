// Label run-parameters screen 1: its rows, texts and pieces shared by the drawing and the
// field handlers. Internal to LBLSCRN1.
#pragma once

#include <string>
#include <string_view>

#include "core/param_editor.h"
#include "core/session.h"

namespace quillary::lblscrn1 {

// The screen row of each field (its "Line" number in the comment).
enum Row : int {
  kPrinterRow = 3,       // 1 printer line width
  kWpSystemRow = 4,      // 2 word-processing system
  kWpListingRow = 5,     // 3 list of interface-file names
  kLabelsRow = 7,        // 4 labels across
  kCopiesRow = 8,        // 5 copies
  kEnvelopesRow = 10,    // 6 envelopes
  kMarginRow = 11,       // 7 left margin
  kSpacingRow = 12,      // 8 additional vertical spacing
  kCombinationRow = 14,  // 9 combination code
  kCat1Row = 15,         // 10..12 acceptable category codes
  kCat2Row = 16,
  kCat3Row = 17,
  kAcctRow = 18,  // 13 account selection
  kAcctLowRow = 19,
  kAcctHighRow = 20,
  kZipRow = 21,  // 16 ZIP-code selection
  kZipLowRow = 22,
  kZipHighRow = 23,
  kUserSetsRow = 24,  // 19 user-defined selection
};

struct Message {
  std::string_view text;
  int col;
};
inline constexpr Message kNoOutput{
    " SELECT EITHER W/P-INTERFACE-FILE, LABELS, ENVELOPES OR RETURN-MAIN-MENU.", 3};
inline constexpr Message kLabelsAndNames{" CANNOT PRINT LABELS & LIST W/P-NAMES, SIMULTANEOUSLY.",
                                         26};
inline constexpr Message kEnvelopesAndNames{
    " CANNOT PRINT ENVELOPES & LIST W/P-NAMES, SIMULTANEOUSLY.", 23};
inline constexpr Message kWidthNeeded{
    " PRINTER-WIDTH SELECTION (80/132) NEEDED FOR W/P-LISTING, LABELS OR ENVELOPES.", 2};
inline constexpr Message kEnvelopesAndLabels{" CANNOT PRINT ENVELOPES & LABELS, SIMULTANEOUSLY.",
                                             31};
inline constexpr Message kMarginRange{" SPACES FROM LEFT-MARGIN BEFORE ADDRESS NOT (0-100).", 15};
inline constexpr Message kSpacingRange{
    " VERTICAL-SPACING(LINES) FROM PRECEDING ENVELOPE AT 6-LINES/INCH NOT (-1 \x1A 66).", 1};
inline constexpr Message kNegativeSpacing{
    " Cannot have a NEGATIVE (VS= -1) Additional-Spacing for Labels.", 17};
inline constexpr Message kCombinationRange{" ERROR. COMBINATION-CODE NOT BETWEEN 1 & 15.", 36};
inline constexpr Message kLimitsInverted{" ERROR. UPPER-LIMIT LESS-THAN LOWER-LIMIT.", 38};

// The screen's field table, drawing and acceptance.
core::ScreenSpec screen1_spec(core::Session& session);
void draw_screen1(core::ParamEditor& ed);
core::FieldResult accept_screen1(core::ParamEditor& ed);

// The ten codes of a category list as shown (each element one character, blank when unset).
std::string code_list(const core::ChainState& st, int category);
// A number as the screen shows it: no leading blank, a minus sign when negative.
std::string shown_number(double value);

}  // namespace quillary::lblscrn1

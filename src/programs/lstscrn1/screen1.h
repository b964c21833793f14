// Listing run-parameters screen 1: its rows and messages, the field table, the drawing.
// Internal to LSTSCRN1.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/param_editor.h"
#include "core/session.h"

namespace quillary::lstscrn1 {

// The screen row of each field (its "Line" number in the comment).
enum Row : int {
  kOutputRow = 3,        // 1 screen or printer width
  kFormatRow = 5,        // 3 output format
  kCardSizeRow = 6,      // 4 Rolodex card size
  kMarkRow = 7,          // 5 active/delete mark of the selected entries
  kSubfileRow = 9,       // 7 sub-file
  kCombinationRow = 11,  // 9 combination code
  kCat1Row = 12,         // 10..12 acceptable category codes
  kCat2Row = 13,
  kCat3Row = 14,
  kAcctRow = 16,  // 13 account selection
  kAcctLowRow = 17,
  kAcctHighRow = 18,
  kZipRow = 20,  // 16 ZIP-code selection
  kZipLowRow = 21,
  kZipHighRow = 22,
  kUserSetsRow = 24,  // 19 user-defined selection and modification sets
};

struct Message {
  std::string_view text;
  int col;
};
inline constexpr Message kCombinationRange{" ERROR. COMBINATION-CODE NOT BETWEEN 1 & 15.", 36};
inline constexpr Message kLimitsInverted{" ERROR. UPPER-LIMIT LESS-THAN LOWER-LIMIT. ", 37};

// The screen; `accept` is the routing that follows when every answer holds.
core::ScreenSpec screen1_spec(core::Session& session,
                              std::function<core::FieldResult(core::ParamEditor&)> accept);
void draw_screen1(core::ParamEditor& ed);
// What drawing the screen sets: the output device from the width, headings on, flags that
// were never set as "N", no combination without a code.
void normalise(core::ChainState& st);

}  // namespace quillary::lstscrn1

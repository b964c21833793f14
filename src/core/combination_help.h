// The combination-code help of the label and listing screens: the fifteen ways of combining
// the three category codes, and the code typed there (0 to 15, or N for none).
//
// Call it from the "H" key of the combination-code row, then draw the screen again with the
// cursor back on that row:
//
//   {'H', [](core::ParamEditor& e) {
//      core::combination_code_help(e.session());
//      return core::FieldResult::redraw(kCombinationRow);
//    }}
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"

namespace quillary::core {

// Shows the help and asks for the code until it is a whole number 0..15 (an empty answer or
// "N" is 0); stores `category_combination` and `category_selection` ("N" for 0, else "Y").
void combination_code_help(Session& session);

// A typed whole number: digits only, without blanks around them; nothing otherwise.
std::optional<long> whole_number(std::string_view text);

}  // namespace quillary::core

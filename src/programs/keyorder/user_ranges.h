// The user-defined sort: up to five stretches of the 253-byte entry image, each with its own
// ascending or descending order, typed as FROM and TO positions (or "Fxx" for an entry
// field's place).
#pragma once

#include <string>

#include "core/session.h"

namespace quillary::keyorder {

// The refusal of a FROM position, a TO position and the stretch they make, or "" when it
// is taken. Ranges are 1..253 and at most 50 bytes long.
std::string from_refusal(int from);
std::string to_refusal(int to);
std::string stretch_refusal(int from, int to);

// The user-defined screen. Returns true when at least one stretch was defined: the ranges
// are then moved to the front in their order, the empty ones cleared, and sort_key_count
// set. Returns false when the user ended without any.
bool ask_user_ranges(core::Session& session);

// Empties the five stretches.
void clear_ranges(core::ChainState& state);

}  // namespace quillary::keyorder

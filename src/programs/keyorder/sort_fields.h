// The standard sort: up to five entry-field numbers typed on one line, separated by commas,
// most important first.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/session.h"

namespace quillary::keyorder {

// Fields 1..5 (slot 0 unused) as typed; a blank or missing field is 0.
using FieldList = std::array<int, 6>;

// Splits the line at its commas into at most five numbers: a comma at the front gives 0 for
// that field; the text after the fifth field's comma is not read. Each number is the
// whole-number part of the value typed (text that is no number counts as 0).
FieldList parse_field_list(std::string_view line);

// The refusal of a field list, in the order the checks are made, or "" when it is taken.
std::string field_list_refusal(const FieldList& fields);

// The field-list screen and its line, then the ascending/descending question. Fills
// sort_field, sort_key_count and sort_direction. Returns false when the line is left empty
// (the user goes back to the main question).
bool ask_standard_fields(core::Session& session);

}  // namespace quillary::keyorder

// The two screens of FLDNAMES.
#pragma once

#include <string>
#include <string_view>

#include "core/program.h"
#include "core/records.h"
#include "core/session.h"

namespace quillary::fldnames {

// The field-names screen: edits the seven names over the screen and saves them; F1 saves
// them too before the return to the main menu.
core::Next field_names_screen(core::Session& session);
// The titles table and its command line; ends with the return to the main menu.
core::Next titles_screen(core::Session& session);

// The names as FLDNAMES reads the field-names file: the seven quoted items of its line, each
// made 20 characters; a file whose line holds fewer than seven items (cut short, damaged) is
// read as the other programs read it, the names it holds whole and the defaults for the rest.
core::FieldNames read_field_names_file(std::string_view content);

}  // namespace quillary::fldnames

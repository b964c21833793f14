// The field-definitions screen (F6 on the user-defined sets screens and on the additional-
// data screen of label screen 3): where each entry field lies in the 253-byte record image,
// under the user's own names for the seven user fields.
//
//   core::field_definitions_screen(session);  // shows it and waits for any key
//   ... then draw the calling screen again and go on with what was under way ...
#pragma once

#include "core/session.h"

namespace quillary::core {

// Uses session.field_names (read at start-up) and `data_set_name`.
void field_definitions_screen(Session& session);

// The form the listing printer's page-control field screen shows: fields 5 to 22 one to a
// row under their short labels (the user's own labels for the user fields), with their
// positions at column 45 and lengths at column 65, and " PRESS ANY KEY TO RETURN TO
// CALLING-SCREEN" on row 25.
void field_positions_screen(Session& session);

}  // namespace quillary::core

// SECONDOP, Option 2 of the main menu: look through the entries of the data set in an order
// of the user's choice, change them, mark them deleted or active again, free them for re-use,
// and copy one into data entry. Also the place data entry sends a reported duplicate to.
#pragma once

#include "core/program.h"

namespace quillary::secondop {

core::Next run_secondop(core::Session& session);

}  // namespace quillary::secondop

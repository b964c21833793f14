// FLDNAMES (Option 13): renames the seven user fields in the data set's field-names file
// and sets the fifteen user addressee titles of codes "L" to "Z" in the chain state.
#pragma once

#include "core/program.h"
#include "core/session.h"

namespace quillary::fldnames {

core::Next run_fldnames(core::Session& session);

}  // namespace quillary::fldnames

// NUMINDEX: sorts the account-number key file that NAMEINDX has just written into account-
// number order and runs NAMEINDX again to finish the option.
#pragma once

#include "core/program.h"
#include "core/session.h"

namespace quillary::numindex {

core::Next run_numindex(core::Session& session);

}  // namespace quillary::numindex

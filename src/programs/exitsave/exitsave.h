// EXITSAVE (Option 14): back to the main menu, or the end of the system with an optional
// save of the run parameters, the clean-up of empty data-set files and an optional backup
// of the data set, which the procedure that started the system makes from ZOKZOK.BAT.
#pragma once

#include "core/program.h"
#include "core/session.h"

namespace quillary::exitsave {

core::Next run_exitsave(core::Session& session);

}  // namespace quillary::exitsave

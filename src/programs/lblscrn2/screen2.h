// Label run-parameters screen 2: the field table, drawing and checks. Internal to LBLSCRN2.
#pragma once

#include "core/param_editor.h"
#include "core/session.h"

namespace quillary::lblscrn2 {

core::ScreenSpec screen2_spec(core::Session& session);

}  // namespace quillary::lblscrn2

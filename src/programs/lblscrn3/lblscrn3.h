// LBLSCRN3: the third label run-parameters screen (titles, special effects, additional data
// items, rearranged lines, return address, restart point, the run-parameters log), then the
// envelope questions, the printer-ready prompt and the alignment menu before LBLPRINT.
#pragma once

#include "core/program.h"

namespace quillary::lblscrn3 {

core::Next run_lblscrn3(core::Session& session);

}  // namespace quillary::lblscrn3

// LBLPRINT: the label printer. Labels up to eight across, envelopes with a return address
// and indicia, bulk-mail flyers and the word-processor interface file, from the run
// parameters the label screens leave in the chain state.
#pragma once

#include "core/program.h"

namespace quillary::lblprint {

core::Next run_lblprint(core::Session& session);

}  // namespace quillary::lblprint

// KEYORDER, Option 10: the order of a custom run (the master file as it is, a sort by up to
// five entry fields, or by up to five stretches of the entry image) and the side of the
// system it is for (labels or listings). It only records the order in the chain state; the
// selection and sorting happen later in the chain.
#pragma once

#include "core/program.h"

namespace quillary::keyorder {

core::Next run_keyorder(core::Session& session);

}  // namespace quillary::keyorder

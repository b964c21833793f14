// SELECT's short screens: what it is doing, what it found, and why it cannot go on.
#pragma once

#include <cstdint>
#include <string>

#include "core/session.h"

namespace quillary::select {

// The heading while SELECT works: the data set and the kind of run.
void show_working(core::Session& session, bool name_index);
// The number of entries selected, under the heading.
void show_selected(core::Session& session, std::uint64_t count);
// A message of up to two lines in bright white, then a key pause.
void show_stop(core::Session& session, const std::string& line1, const std::string& line2 = "");

}  // namespace quillary::select

/*
 * Reads a typed line at the screen's current cursor position and in its current colours, so
 * callers set both first.
 */
#include "core/screen_conventions.h"
#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

std::string read_line(Session& s, int max_len) {
  platform::Screen& sc = s.screen;
  return core::read_typed_line(s, sc.row(), sc.col(), static_cast<std::size_t>(max_len),
                               platform::make_attr(sc.fg(), sc.bg()));
}

}  // namespace quillary::entryed

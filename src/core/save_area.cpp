/*
 * Maps entry-screen field numbers to label_layout cells, so that clearing goes through the same
 * mapping as any other access to a saved field.
 */
#include "core/save_area.h"

namespace quillary::core {

Text* saved_entry_slot(ChainState& state, int field) {
  auto& ll = state.label_layout;
  if (field == 19) return &ll[2][4];
  if (field == 20) return &ll[3][4];
  if (field == 22) return &ll[1][4];
  if (field < 1 || field > 18) return nullptr;
  // Field 8 gives i = 7 / 3 + 1 = 3 and j = 7 % 3 + 1 = 2.
  const int i = (field - 1) / 3 + 1, j = (field - 1) % 3 + 1;
  return &ll[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

bool holds_saved_entry(const ChainState& state) {
  const Text& code = state.label_layout[1][1];
  return code == "L" || code == "F";
}

void clear_saved_entry(ChainState& state) {
  for (int f = 1; f <= 22; ++f)
    if (Text* slot = saved_entry_slot(state, f)) slot->clear();
}

}  // namespace quillary::core

// The one-line editor inside the field under the cursor: the shared field editor on the
// field's row and input columns, with the cursor position written after "COL.".
#include "core/field_editor.h"

#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

std::string upper_az(std::string_view s) { return core::upper_az(s); }

EditResult edit_field(Run& r, int f, int start_position) {
  core::LineField field;
  field.row = r.field_row(f);
  field.col = 21;
  field.width = r.widths[f];
  field.upper_letters = f == 1;
  field.position_row = 24;
  field.position_col = 47;
  const core::LineEdit e = core::edit_line_field(r.s, field, start_position, r.carry);
  EditResult res;
  res.value = (f == 2 || f == 3) ? core::rtrim(e.value) : e.value;
  res.fkey = e.fkey;
  res.scan = e.scan;
  res.enter_or_down = e.enter_or_down;
  res.up = e.up;
  res.overflow = e.overflow;
  res.position = e.position;
  return res;
}

}  // namespace quillary::entryed

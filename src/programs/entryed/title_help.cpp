// F3 and F6 on the entry screen: the help screens, then the entry screen again.
#include "core/title_help.h"

#include "core/code_tables.h"
#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

void state_code_help(Run& r) {
  core::state_code_help(r.s);
  draw_entry_screen(r, true);
}

void title_help(Run& r) {
  platform::Screen& sc = r.s.screen;
  const char old_code = r.cur[20].empty() ? ' ' : r.cur[20][0];
  const char code = core::title_code_help(r.s, old_code, {r.pal.dup_question, r.pal.upper_case});
  r.cur[20] = std::string(1, code);
  draw_entry_screen(r, true);
  core::print_at(sc, 22, 21, r.cur[20]);
  core::print_at(sc, 24, 21, core::fit(r.cur[22], 8), r.pal.yellow);
}

}  // namespace quillary::entryed

/*
 * Runs the second label-parameters screen and picks the program that follows it. run_lblscrn2
 * gives a ParamEditor the description built by screen2_spec, whose accept action calls hand_over.
 * Both sides work on the session's ChainState: the screen's checks store the answers there, and
 * hand_over reads them, settles sort keys and counts, and names the next program.
 */
#include "programs/lblscrn2/lblscrn2.h"

#include <cmath>
#include <exception>

#include "core/index_dialogues.h"
#include "core/interface_file.h"
#include "programs/lblscrn2/screen2.h"

namespace quillary::lblscrn2 {

using core::Next;

namespace {

bool yes(const std::string& flag) { return !flag.empty() && (flag[0] == 'Y' || flag[0] == 'y'); }

constexpr int kOptionByZip = 9;
constexpr int kFullNameField = 23, kZipField = 10;
constexpr float kMasterOrderRun = 17;

void default_sort_keys(core::ChainState& st) {
  // Slots count from 1. All five are zeroed first, so no key of a longer earlier sort remains
  // behind the one or two set here.
  for (int i = 1; i <= 5; ++i) st.sort_field[i] = 0;
  if (static_cast<int>(st.option_number) == kOptionByZip) {
    st.sort_field[1] = kZipField;
    st.sort_field[2] = kFullNameField;
    st.sort_key_count = 2;
  } else {
    st.sort_field[1] = kFullNameField;
    st.sort_key_count = 1;
  }
  st.sort_direction = "A";
}

}  // namespace

Next hand_over(core::Session& s) {
  core::ChainState& st = s.state;
  if (yes(st.single_entry)) {
    st.entry_count = std::fabs(st.entry_count);
    return Next::to("LBLSCRN3");
  }
  if (yes(st.user_sets_wanted)) {
    st.index_reuse = "N";
  } else {
    st.set_count = 1;
    if (yes(st.acct_range_wanted) || yes(st.zip_range_wanted) || yes(st.category_selection) ||
        st.category_combination != 0) {
      // Any criterion rules out the old index. This has to be settled before `reuse` is read
      // below.
      st.index_reuse = "N";
    }
  }
  if (st.order_product != "L" && st.order_product != "l") default_sort_keys(st);
  st.entry_count = std::fabs(st.entry_count);
  const bool reuse = yes(st.index_reuse);
  const std::string target = st.subfile_target;
  if (reuse && target == "N") return Next::to("LBLSCRN3");
  if (reuse && (target == "H" || target == "D")) return Next::to("SUBSAVE");

  // A new selection.
  const bool criteria = yes(st.user_sets_wanted) || yes(st.acct_range_wanted) ||
                        yes(st.zip_range_wanted) || yes(st.category_selection);
  if (!criteria && (st.order_source == "M" || st.order_source == "m")) {
    st.as_is_run = kMasterOrderRun;
    // Without criteria in master order, the count is that of the whole file.
    st.entry_count = st.master_entries;
  }
  core::delete_quietly(s, "PRSRTF");
  return Next::to("SELECT");
}

Next run_lblscrn2(core::Session& session) {
  core::start_program(session, {.f1_trap = true, .reads_field_names = true});
  session.state.back_to_screen1 = "N";
  // F1 during a series of single entries ends the series, as on screen 1.
  return core::run_with_f1_cleanup(
      session,
      [&session] {
        core::ParamEditor editor(session, screen2_spec(session));
        return editor.run();
      },
      [&session] {
        if (session.state.entry_found == 1 && yes(session.state.single_entry))
          core::end_single_entry_series(session);
      });
}

}  // namespace quillary::lblscrn2

#include "programs/lblscrn1/lblscrn1.h"

#include <exception>

#include "core/data_sets.h"
#include "core/index_dialogues.h"
#include "core/interface_file.h"
#include "core/records.h"
#include "core/screen_conventions.h"
#include "platform/basic_text.h"
#include "programs/lblscrn1/steps.h"

namespace quillary::lblscrn1 {

using core::Next;
namespace colours = core::colours;

bool yes(const std::string& flag) { return !flag.empty() && (flag[0] == 'Y' || flag[0] == 'y'); }

namespace {

constexpr int kOptionCustomOrder = 10;

bool option_is(const core::ChainState& st, int option) {
  return static_cast<int>(st.option_number) == option;
}

char order_source(const core::ChainState& st) {
  if (st.order_source.empty()) return ' ';
  const char c = st.order_source[0];
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

void banner(core::Session& s) {
  platform::Screen& sc = s.screen;
  const core::ChainState& st = s.state;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  sc.locate(13, 31);
  core::set_colour(sc, colours::kBright);
  sc.print("Option-#");
  sc.print_number(st.option_number);
  sc.print("Executing");
  core::set_colour(sc, colours::kNormal);
  sc.newline();
  sc.newline();
  if (option_is(st, kOptionCustomOrder)) {
    sc.tab(32);
    sc.print("(User-Defined Sort)");
  } else {
    sc.tab(37);
    sc.print("sort by");
    sc.newline();
    sc.newline();
    const bool by_zip = option_is(st, 9);
    sc.tab(by_zip ? 31 : 38);
    core::print_in(sc, by_zip ? "NAME within ZIP-CODE" : "NAME", colours::kHeading);
  }
  s.pause_ms(500);
}

// The index check of Options 8 and 9 (and of a run started with the go flag).
Then index_check(core::Session& s) {
  const core::IndexCheck check = core::index_check(s, core::ParamScreens::kLabels);
  switch (check.choice) {
    case core::IndexChoice::kUse:
      zipcount_question(s);
      return Then::kScreen1;
    case core::IndexChoice::kReturn:
      return Then::kMenu;
    case core::IndexChoice::kNone:
    case core::IndexChoice::kSort:
      break;
  }
  return Then::kSingleEntry;
}

// Routing, first match wins. The master-order and custom-order rules belong to Option 10's
// runs only: in Options 8 and 9 an order left by another run is cleared.
Then route(core::Session& s) {
  core::ChainState& st = s.state;
  const bool custom = option_is(st, kOptionCustomOrder);
  if (!custom) {
    st.order_source = " ";
    if (st.order_product == "L" || st.order_product == "l") st.order_product = " ";
  }
  // The ZIP-count filter belongs to a reused index: every other way clears it.
  const bool back_to_screen1 = st.date_stamp == "Y" || st.date_stamp == "y";
  if (!(back_to_screen1 && yes(st.index_reuse))) st.zipcount_filter = 0;

  if (back_to_screen1) return Then::kScreen1;
  if (st.go_flag == "G" || st.go_flag == "g") {
    st.index_reuse = "N";
    st.entry_found = 0;
    return index_check(s);
  }
  if (custom && (order_source(st) == 'M' || order_source(st) == 'S')) {
    st.index_reuse = "N";
    if (!core::index_warning(s, core::ParamScreens::kLabels)) return Then::kMenu;
    return order_source(st) == 'M' ? Then::kSingleEntry : Then::kScreen1;
  }
  if (!yes(st.single_entry)) return index_check(s);
  return Then::kSingleEntry;
}

Next run(core::Session& s) {
  core::ChainState& st = s.state;
  st.lbl_start_flag = "N";
  st.half_margin = st.left_margin;
  const long entries = core::master_file_entries(s.files, s.state.master_file);
  st.master_entries = static_cast<float>(entries);
  if (entries == 0) {
    no_entries_screen(s);
    return core::return_to_menu(s);
  }
  // A printed entry counts towards a series only while single entries are being printed;
  // one left by a run over an index would offer ANOTHER entry of a series that is not.
  if (!yes(st.single_entry)) st.entry_found = 0;
  banner(s);
  Then then = route(s);
  if (then == Then::kSingleEntry) then = single_entry_question(s);
  switch (then) {
    case Then::kScreen1:
      return screen1(s);
    case Then::kMenuWithReset:
      reset_printer(s);
      return core::return_to_menu(s);
    case Then::kMenu:
    case Then::kSingleEntry:
      break;
  }
  return core::return_to_menu(s);
}

}  // namespace

Next run_lblscrn1(core::Session& session) {
  core::start_program(session, {.f1_trap = true, .reads_field_names = true});
  // F1 during a series of single entries ends the series first, as "N" does, so that the
  // interface file is complete and the next run starts a new one.
  return core::run_with_f1_cleanup(
      session, [&session] { return run(session); },
      [&session] {
        if (session.state.entry_found == 1 && yes(session.state.single_entry))
          core::end_single_entry_series(session);
      });
}

}  // namespace quillary::lblscrn1

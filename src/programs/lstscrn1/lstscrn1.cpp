#include "programs/lstscrn1/lstscrn1.h"

#include <cmath>
#include <exception>

#include "core/data_sets.h"
#include "core/index_dialogues.h"
#include "core/printer_error.h"
#include "core/records.h"
#include "core/screen_conventions.h"
#include "core/selection_sets.h"
#include "platform/files.h"
#include "programs/lstscrn1/screen1.h"

namespace quillary::lstscrn1 {

using core::FieldResult;
using core::Next;
namespace colours = core::colours;

namespace {

constexpr int kOptionCustomOrder = 10;

char upper_first(const std::string& s) {
  return s.empty() ? ' ' : static_cast<char>(core::upper_letter(static_cast<std::uint8_t>(s[0])));
}
bool yes(const std::string& s) { return upper_first(s) == 'Y'; }

void banner(core::Session& s) {
  platform::Screen& sc = s.screen;
  const int option = static_cast<int>(s.state.option_number);
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  sc.locate(13, 31);
  core::set_colour(sc, colours::kBright);
  sc.print("Option-#");
  sc.print_number(option);
  sc.print("Executing");
  core::set_colour(sc, colours::kNormal);
  sc.newline();
  sc.newline();
  if (option == kOptionCustomOrder) {
    sc.tab(32);
    sc.print("(User-Defined Sort)");
  } else {
    sc.tab(37);
    sc.print("sort by");
    sc.newline();
    sc.newline();
    struct Order {
      int col;
      const char* text;
    };
    static constexpr Order kOrders[] = {{38, "NAME"},
                                        {31, "NAME within ZIP-CODE"},
                                        {33, "NAME within CITY"},
                                        {25, "NAME within ZIP-CODE within STATE"}};
    const Order& o = kOrders[option >= 4 && option <= 7 ? option - 4 : 0];
    sc.tab(o.col);
    core::print_in(sc, o.text, colours::kHeading);
  }
  s.pause_ms(500);
}

// Back to the main menu from the warning or the index check: a printer in use gets a form
// feed first (through the printer-error handler).
Next to_menu(core::Session& s) {
  core::set_colour(s.screen, colours::kNormal);
  s.screen.cls();
  if (s.state.printer_width != 0) {
    core::Output printer = core::open_output(s, "LPT1:", 80);
    printer.form_feed();
    printer.close();
  }
  return core::return_to_menu(s);
}

enum class Then { kScreen1, kMenu };

Then route(core::Session& s) {
  core::ChainState& st = s.state;
  const char source = upper_first(st.order_source);
  if (source == 'S' || source == 'M') {
    st.index_reuse = "N";
    return core::index_warning(s, core::ParamScreens::kListings) ? Then::kScreen1 : Then::kMenu;
  }
  if (static_cast<int>(st.option_number) == kOptionCustomOrder) {
    st.index_reuse = "N";
    return Then::kScreen1;
  }
  const core::IndexCheck check = core::index_check(s, core::ParamScreens::kListings);
  switch (check.choice) {
    case core::IndexChoice::kReturn:
      return Then::kMenu;
    case core::IndexChoice::kSort:
      st.index_reuse = "S";
      break;
    case core::IndexChoice::kUse:
    case core::IndexChoice::kNone:
      break;
  }
  return Then::kScreen1;
}

// The sort keys of Options 4 to 7 (KEYORDER sets its own for Option 10).
void default_sort_keys(core::ChainState& st) {
  struct Keys {
    float fields[5];
    float count;
  };
  static constexpr Keys kKeys[] = {
      {{23, 0, 0, 0, 0}, 1}, {{10, 23, 0, 0, 0}, 2}, {{8, 23, 0, 0, 0}, 2}, {{9, 10, 23, 0, 0}, 3}};
  const int option = static_cast<int>(st.option_number);
  if (option < 4 || option > 7) return;
  const Keys& k = kKeys[option - 4];
  st.sort_direction = "A";
  for (int i = 1; i <= 5; ++i) st.sort_field[i] = k.fields[i - 1];
  st.sort_key_count = k.count;
}

FieldResult accept(core::ParamEditor& ed) {
  core::Session& s = ed.session();
  core::ChainState& st = s.state;
  if (st.user_sets_wanted == "Y") {
    st.index_reuse = "N";
    core::user_sets_screen(s, core::ParamScreens::kListings);
  } else {
    st.set_count = 1;
    if (st.zip_range_wanted == "Y" || st.acct_range_wanted == "Y" || st.category_selection == "Y" ||
        st.category_combination != 0) {
      st.index_reuse = "N";
    }
  }
  if (upper_first(st.order_product) != 'P') default_sort_keys(st);
  // A reused index is counted negative while screen 1 is up; every hand-over counts it
  // positive, also when a selection on the screen turned the reuse off.
  st.entry_count = std::fabs(st.entry_count);
  if (yes(st.index_reuse)) {
    // The run reads the index: a master-order run left from before does not apply.
    st.as_is_run = 0;
    return FieldResult::leave(Next::to(st.subfile_target == "N" ? "LSTPRINT" : "SUBSAVE"));
  }
  const bool no_selection = st.user_sets_wanted == "N" && st.acct_range_wanted == "N" &&
                            st.zip_range_wanted == "N" && st.category_selection == "N";
  if (no_selection && upper_first(st.order_source) == 'M') {
    st.as_is_run = 17;
    st.entry_count = st.master_entries;
  } else {
    st.as_is_run = 0;
  }
  s.files.remove("PRSRTF");  // SELECT writes its work file afresh
  return FieldResult::leave(Next::to("SELECT"));
}

Next run(core::Session& s) {
  core::ChainState& st = s.state;
  st.master_entries = static_cast<float>(core::master_file_entries(s.files, s.state.master_file));
  banner(s);
  if (route(s) == Then::kMenu) return to_menu(s);
  core::ParamEditor editor(s, screen1_spec(s, accept));
  return editor.run();
}

}  // namespace

Next run_lstscrn1(core::Session& session) {
  // F1 returns to the main menu here too, as on every other screen of a run.
  core::start_program(session, {.f1_trap = true, .reads_field_names = true});
  try {
    return run(session);
  } catch (const platform::FileError& e) {
    // A data-set file that cannot be read or removed ends the option, not the system.
    platform::Screen& sc = session.screen;
    core::set_colour(sc, colours::kNormal);
    sc.cls();
    core::print_at(sc, 10, 1, "ERROR. " + std::string(e.what()), colours::kBright);
    core::print_at(sc, 14, 27, " PRESS ANY KEY TO CONTINUE. ", colours::kReverse);
    session.keyboard.wait_key();
    return core::return_to_menu(session);
  }
}

}  // namespace quillary::lstscrn1

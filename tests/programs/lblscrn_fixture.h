// The label screens run from the main menu in one process: a small data set CLUB, the
// chain MENU, LBLSCRN1, LBLSCRN2, SELECT (and LBLPRINT), and what the run left behind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program.h"
#include "core/records.h"
#include "platform/console.h"
#include "programs/lblprint/lblprint.h"
#include "programs/lblscrn1/lblscrn1.h"
#include "programs/lblscrn2/lblscrn2.h"
#include "programs/lblscrn3/lblscrn3.h"
#include "programs/menu/menu.h"
#include "programs/select/select.h"
#include "support/test_session.h"

namespace quillary::tests {

inline std::string club_entry(const std::string& last, const std::string& first,
                              const std::string& zip, char cat1 = 'A') {
  core::MasterRecord r;
  r.set(core::master::kFormat, "L");
  r.set(core::master::kName, core::pack_name_key({last, first, ""}));
  r.set(core::master::kStreet, "1 Main St");
  r.set(core::master::kCity, "Dayton");
  r.set(core::master::kState, "OH");
  r.set(core::master::kZip, zip);
  r.set(core::master::kCat1, std::string(1, cat1));
  r.set(core::master::kActive, "A");
  return r.format();
}

// The chain of the label options as far as this side of the label screens reaches; the
// programs after it (LBLSCRN3, SUBSAVE) end the chain by name.
inline const core::ProgramRegistry& label_chain() {
  static const core::ProgramRegistry chain{{"MENU", &menu::run_menu},
                                           {"LBLSCRN1", &lblscrn1::run_lblscrn1},
                                           {"LBLSCRN2", &lblscrn2::run_lblscrn2},
                                           {"SELECT", &select::run_select},
                                           {"LBLPRINT", &lblprint::run_lblprint}};
  return chain;
}
// The whole chain of the label options, to the label printer and back.
inline const core::ProgramRegistry& full_label_chain() {
  static const core::ProgramRegistry chain = [] {
    core::ProgramRegistry c = label_chain();
    c.emplace("LBLSCRN3", &lblscrn3::run_lblscrn3);
    return c;
  }();
  return chain;
}
// The same without MENU: a run started at a label screen ends when it returns to the menu.
inline const core::ProgramRegistry& label_screens() {
  static const core::ProgramRegistry chain = [] {
    core::ProgramRegistry c = label_chain();
    c.erase("MENU");
    return c;
  }();
  return chain;
}

// The keys from the main menu to screen 1 of Option 8 on a data set without an index:
// the data set of the last run, Option 8, no single entry.
inline const std::string kToScreen1 = "<Enter>8<Enter>N";

struct LabelRun {
  explicit LabelRun(const std::string& keys, int printer_type = 18) : t(keys) {
    t.write_file("CLUB.1", club_entry("SMITH", "JOHN", "45402", 'A') +
                               club_entry("AMES", "ANN", "43201", 'B') +
                               club_entry("BAKER", "BOB", "45402", 'A'));
    t.write_file("MENU.SET", "PRINTER-TYPE=" + std::to_string(printer_type) +
                                 "\r\nDISPLAY-TYPE=7\r\nDATA-SET=CLUB\r\n");
  }
  // Runs the chain from `start` until it ends by name or the keys are used up.
  std::string run(const std::string& start = "MENU") {
    try {
      return core::run_chain(t.session(), start == "MENU" ? label_chain() : label_screens(), start)
          .program;
    } catch (const platform::ScriptExhausted&) {
      return "";
    }
  }
  // The same through screen 3 and the label printer.
  std::string run_full() {
    try {
      return core::run_chain(t.session(), full_label_chain(), "MENU").program;
    } catch (const platform::ScriptExhausted&) {
      return "";
    }
  }
  // Prepares a direct start of LBLSCRN1 as MENU would for `option`.
  void as_menu_would(int option) {
    core::ChainState& st = t.state();
    st.display_type = 7;
    st.option_number = static_cast<float>(option);
    st.printer_type = 18;
    st.rule_line = std::string(79, '-');
    st.prompt_filler_1 = std::string(8, '.');
    st.prompt_filler_2 = std::string(14, '.');
    core::set_data_set_files(st, "CLUB");
    core::standard_field_positions(st);
  }
  bool dumped(const std::string& text) const {
    for (const std::string& d : t.dumps())
      if (d.find(text) != std::string::npos) return true;
    return false;
  }
  // On a screen dumped so far or on the screen now.
  bool shows(const std::string& text) const {
    if (dumped(text)) return true;
    for (int row = 1; row <= 25; ++row)
      if (t.row(row).find(text) != std::string::npos) return true;
    return false;
  }
  core::ChainState& st() { return t.state(); }
  TestSession t;
};

inline std::string index_with(int entries) {
  std::string bytes;
  for (int i = 1; i <= entries; ++i)
    bytes += core::SelectionRecord{static_cast<std::uint16_t>(i)}.format();
  return bytes + core::SelectionRecord::end_record();
}

}  // namespace quillary::tests

// A data set and a headless ENTRYED run for the entry tests: the run starts at the entry
// screen (as after Option 2) unless a test asks for the opening questions, and ends when
// the key script is used up, with the screen as it was while ENTRYED waited for a key.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/program.h"
#include "core/records.h"
#include "programs/entryed/entryed.h"
#include "support/test_session.h"

namespace quillary::tests {

struct EntryedRun {
  explicit EntryedRun(const std::string& keys, TestSessionOptions options = {}) : t(keys, options) {
    core::ChainState& st = t.state();
    core::set_data_set_files(st, "LIST");
    st.display_type = 7;
    st.option_number = 1;
    st.capacity = 100;
    st.resume_entry = 1;  // straight to the entry screen
    st.dup_check_wanted = "N";
    st.print_additions = "N";
    st.date_stamp = "N";
  }

  // Runs ENTRYED; "<exhausted>" when the key script ran out while it waited for a key.
  std::string run() {
    try {
      return core::run_chain(t.session(), {{"ENTRYED", &entryed::run_entryed}}, "ENTRYED").program;
    } catch (const platform::ScriptExhausted&) {
      return "<exhausted>";
    }
  }

  // The field whose row the cursor is on (the field being edited).
  int field() const {
    const int row = const_cast<TestSession&>(t).screen().row();
    if (row == 24) return 22;
    if (row >= 3 && row <= 22) return row - 2;
    return 0;
  }
  int tones(const std::string& tone) const {
    int n = 0;
    for (const auto& s : const_cast<TestSession&>(t).sounds()) n += s == tone;
    return n;
  }
  std::string cols(int row, int col, int width) { return t.screen().read_back(row, col, width); }
  std::string master() const { return t.read_file("LIST.1"); }
  std::string record(int n) const {
    const std::string m = master();
    return m.size() >= static_cast<std::size_t>(255 * n)
               ? m.substr(static_cast<std::size_t>(255 * (n - 1)), 255)
               : "";
  }

  TestSession t;
};

// A 29-byte name-index record.
inline std::string index_record(const std::string& key, int record) {
  return core::NameIndexRecord{core::fit(key, 25), static_cast<std::uint16_t>(record)}.format();
}

}  // namespace quillary::tests

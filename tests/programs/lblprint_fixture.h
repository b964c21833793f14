// A small data set for the label printer's tests and the run parameters they share.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"
#include "programs/lblprint/lblprint.h"
#include "support/test_session.h"

namespace quillary::tests {

struct EntrySpec {
  char format = 'L';
  std::string last, first, middle, name;  // name: the full name of an F entry
  std::string line2, line3, street, city, state, zip, area, phone, user1, user2, user3, date,
      account;
  char title = ' ';
  char active = 'A';
};

inline std::string master_record(const EntrySpec& e) {
  core::MasterRecord r;
  r.set({1, 1}, std::string(1, e.format));
  if (e.format == 'L') {
    r.set(core::master::kName, core::pack_name_key({e.last, e.first, e.middle}));
  } else {
    r.set(core::master::kName, e.name);
  }
  r.set(core::master::kLine2, e.line2);
  r.set(core::master::kLine3, e.line3);
  r.set(core::master::kStreet, e.street);
  r.set(core::master::kCity, e.city);
  r.set(core::master::kState, e.state);
  r.set(core::master::kZip, e.zip);
  r.set(core::master::kArea, e.area);
  r.set(core::master::kPhone, e.phone);
  r.set(core::master::kUser1, e.user1);
  r.set(core::master::kUser2, e.user2);
  r.set(core::master::kUser3, e.user3);
  r.set(core::master::kDate, e.date);
  r.set(core::master::kTitle, std::string(1, e.title));
  r.set(core::master::kActive, std::string(1, e.active));
  r.set(core::master::kAccount, e.account);
  return r.format();
}

// Entry 1: JOHN Q. SMITH, 12 Oak St, Millstone CA 98765.
inline EntrySpec smith() {
  EntrySpec e;
  e.last = "SMITH", e.first = "JOHN", e.middle = "Q";
  e.street = "12 Oak St", e.city = "Millstone", e.state = "CA", e.zip = "98765";
  return e;
}
// Entry 2: the company ACME TOOLS with Mary A. Brown, Ph.D. on its 2nd line, in Toronto.
inline EntrySpec acme() {
  EntrySpec e;
  e.format = 'F';
  e.name = "ACME TOOLS", e.line2 = "Mary A. Brown, Ph.D.";
  e.street = "9 Elm Rd", e.city = "Toronto", e.state = "ON", e.zip = "M5V2T6";
  return e;
}

inline void write_master(TestSession& t, const std::vector<EntrySpec>& entries) {
  std::string bytes;
  for (const EntrySpec& e : entries) bytes += master_record(e);
  t.write_file("T.1", bytes);
}

// A label run of the master file in its own order (an as-is run) on printer type 18, 18 characters
// wide, one across, reusing the existing index (so the run ends without its last key wait).
inline void base_state(core::ChainState& st, int entries) {
  st.display_type = 7;
  st.option_number = 8;
  st.master_file = "T.1";
  st.data_set_name = "T";
  st.selection_index_file = "T.7";
  st.printer_width = 80;
  st.printer_type = 18;
  st.labels_wanted = "Y";
  st.envelopes_wanted = "N";
  st.label_width = 18;
  st.labels_across = 1;
  st.copies = 1;
  st.vertical_spacing = 0;
  st.left_margin = 0;
  st.label_gap = 0;
  st.effects_wanted = "N";
  for (int i = 1; i <= 6; ++i) st.line_effects[i] = "N";
  st.titles_wanted = "N";
  st.wildcard_wanted = "N";
  st.skip_line_wanted = "N";
  st.extra1_spec = "N";
  st.extra2_spec = "N";
  st.rearrange_wanted = "N";
  st.wp_file_wanted = "N";
  st.order_source = "M";
  st.as_is_run = 17;
  st.index_reuse = "Y";
  st.single_entry = "N";
  st.entry_count = static_cast<float>(entries);
  st.entry_position = 0;
  st.order_product = " ";
}

}  // namespace quillary::tests

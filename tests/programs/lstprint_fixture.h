// A small data set for the listing printer's tests: two entries, the installation's region
// table, a selection index, and the chain state a listing run starts with.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/records.h"
#include "programs/lblprint_fixture.h"
#include "support/test_session.h"

namespace quillary::tests {

inline std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
inline std::string L(const std::string& s) { return s + "\r\n"; }

struct ListingEntry {
  EntrySpec e;
  char cat1 = ' ', cat2 = ' ', cat3 = ' ';
};

inline std::string listing_record(const ListingEntry& le) {
  core::MasterRecord r = core::MasterRecord::parse(master_record(le.e));
  r.set(core::master::kCat1, std::string(1, le.cat1));
  r.set(core::master::kCat2, std::string(1, le.cat2));
  r.set(core::master::kCat3, std::string(1, le.cat3));
  return r.format();
}

// JOHN Q SMITH of Acme Corp, Millstone CA, with phone, user fields, date and codes.
inline ListingEntry smith_entry() {
  ListingEntry le;
  EntrySpec& e = le.e;
  e.last = "SMITH", e.first = "JOHN", e.middle = "Q";
  e.line2 = "Acme Corp", e.street = "12 Oak St", e.city = "Millstone", e.state = "CA";
  e.zip = "98765", e.area = "555", e.phone = "1234567", e.user1 = "Note one";
  e.user2 = "Misc a", e.user3 = "Misc b", e.date = "900615", e.title = 'A';
  e.account = "ACC00001";
  le.cat1 = 'A', le.cat2 = 'B', le.cat3 = 'C';
  return le;
}

// The company ACME TOOLS in Toronto (a Canadian province), without phone or codes.
inline ListingEntry acme_entry() {
  ListingEntry le;
  EntrySpec& e = le.e;
  e.format = 'F';
  e.name = "ACME TOOLS", e.line2 = "Mary Brown", e.street = "9 Elm Rd", e.city = "Toronto";
  e.state = "ON", e.zip = "M5V2T6";
  return le;
}

inline std::string installed_file(const std::string& name) {
  std::ifstream in(std::string(QUILLARY_SOURCE_DIR) + "/data/" + name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Writes T.1 (the entries), RGNCODES.TXT and the selection index T.7 naming records 1..n.
inline void write_listing_data(TestSession& t, const std::vector<ListingEntry>& entries) {
  std::string master, index;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    master += listing_record(entries[i]);
    index += core::record_number_bytes(static_cast<std::uint16_t>(i + 1)) + "\r\n";
  }
  t.write_file("T.1", master);
  t.write_file("T.7", index + "**\r\n");
  t.write_file("RGNCODES.TXT", installed_file("RGNCODES.TXT"));
}

// An option-4 index run of `entries` entries on an 80-column printer, format `format`.
inline void listing_state(core::ChainState& st, int entries, const std::string& format = "S") {
  st.display_type = 7;
  st.option_number = 4;
  st.master_file = "T.1";
  st.data_set_name = "T";
  st.selection_index_file = "T.7";
  st.printer_width = 80;
  st.printer_type = 18;
  st.list_format = format;
  st.sort_direction = "A";
  st.index_reuse = "N";
  st.order_source = " ";
  st.order_product = " ";
  st.entry_count = static_cast<float>(entries);
  st.rule_line = std::string(79, '-');
  st.prompt_filler_1 = std::string(8, '.');
  st.prompt_filler_2 = std::string(14, '.');
}

}  // namespace quillary::tests

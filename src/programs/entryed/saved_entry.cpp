// Entries that come from Option 2: an entry to duplicate, and the entry that was on the
// screen when the user went to Option 2 and is put back on return. Also the hand-over.
#include "core/entry_fields.h"
#include "core/save_area.h"
#include "platform/basic_text.h"
#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

namespace {

using core::MasterRecord;
namespace m = core::master;

// The save area's slot of field `field` (1 to 22 but 21).
std::string& slot(Run& r, int field) { return *core::saved_entry_slot(r.s.state, field); }

// Reads a number from a fixed place, counted from 0. A start at or beyond the end gives 0, where
// substr could throw.
int number_at(const std::string& s, std::size_t from, std::size_t len) {
  if (from >= s.size()) return 0;
  return static_cast<int>(core::basic_val(s.substr(from, len)));
}

// Shows an entry that arrived from Option 2 with every value in yellow.
void show_arrived_entry(Run& r) {
  platform::Screen& sc = r.s.screen;
  const Colour y = r.pal.yellow;
  draw_entry_screen(r, false);
  core::print_at(sc, 3, 21, r.cur[1].substr(0, 1), y);
  if (r.block) {
    for (int f = 2; f <= 6; ++f) core::print_at(sc, r.field_row(f), 1, r.names[f]);
    for (int row = 9; row <= 14; ++row) blank_columns(r, row, 1, 57);
    blank_columns(r, 22, 1, 57);
    core::print_at(sc, 12, 1, "  BLOCK-FORMAT", core::colours::kBright);
  } else if (r.cur[1] == "L") {
    const std::string last = core::rtrim(r.cur[2]), first = core::rtrim(r.cur[3]);
    core::print_at(sc, 4, 1,
                   "LAST-NAME.(" + two_columns(static_cast<long>(last.size())) + ")......");
    core::print_at(sc, 5, 1,
                   "First-Name(" + two_columns(static_cast<long>(first.size())) + ")......");
    core::print_at(sc, 6, 1, "Middle-Initial..(1).");
  } else {
    core::print_at(sc, 4, 1, "FULL-NAME( 25)......");
    blank_columns(r, 5, 1, 57);
    blank_columns(r, 6, 1, 57);
  }
  for (int f = 2; f <= kFieldCount; ++f) {
    if (f == 21) continue;
    if (r.block && ((f >= 7 && f <= 12) || f == 20)) continue;
    if (!r.block && r.cur[1] == "F" && (f == 3 || f == 4)) continue;
    if (f == 20 && r.cur[20].empty()) continue;
    show_value(r, f, y);
  }
}

// Makes entry_loop take the entry as it stands: the waiting format triggers setup_format, and the
// untouched flag keeps that call from clearing fields. With r.prev filled, F4 and F5 copy the
// arrived values. Field 1 must not be empty here; both callers see to that.
void arrived(Run& r) {
  r.prev = r.cur;
  r.setup_code = r.block ? 'B' : r.cur[1][0];
  r.waiting_format = r.setup_code;
  r.untouched_setup = true;
}

}  // namespace

// Takes the master record that Option 2 left in st.sort_direction apart into the entry fields.
// Fields 13 to 20 and 22 are read alike for each format; the name and address part depends on the
// format.
void load_entry_to_duplicate(Run& r) {
  auto& st = r.s.state;
  const std::string raw = core::fit(st.sort_direction, 255);
  const MasterRecord rec = MasterRecord::parse(raw);
  for (auto& v : r.cur) v.clear();
  std::string code(1, rec.format_code());
  if (code != "L" && code != "F") code = "L";  // an entry always arrives with a format
  r.cur[1] = code;
  for (int f = 13; f <= 20; ++f) r.cur[f] = rec.get(core::entry_field(f).at);
  r.cur[21] = "A";
  r.cur[22] = rec.get(core::entry_field(22).at);
  r.block = rec.is_block();
  standard_names(r);
  if (r.block) {
    block_names(r);
    for (int i = 1; i <= 5; ++i) r.cur[1 + i] = rec.get(m::block_line(i));
    for (int f = 7; f <= 12; ++f)
      r.cur[f] = std::string(static_cast<std::size_t>(r.widths[f]), ' ');
  } else {
    const std::string name = rec.get(m::kName);
    if (code == "L") {
      int l = number_at(raw, 253, 2), n = static_cast<int>(core::basic_val(st.first_name_length));
      // Both lengths are clamped so that together they stay within the 25 characters of the name.
      // Stored lengths 9 and 5 give the last name from offsets 0 to 8, the first name from 9 to 13
      // and the initial at 14; a length of 30 becomes 25 and leaves no room for the others.
      l = l < 0 ? 0 : (l > 25 ? 25 : l);
      n = n < 0 ? 0 : (n > 25 - l ? 25 - l : n);
      r.cur[2] = core::rtrim(name.substr(0, static_cast<std::size_t>(l)));
      r.cur[3] = core::rtrim(name.substr(static_cast<std::size_t>(l), static_cast<std::size_t>(n)));
      r.cur[4] = l + n < 25 ? name.substr(static_cast<std::size_t>(l + n), 1) : std::string();
      if (r.cur[4] == " ") r.cur[4].clear();
    } else {
      r.cur[2] = core::rtrim(name);
    }
    for (int f = 5; f <= 12; ++f) r.cur[f] = rec.get(core::entry_field(f).at);
  }
  show_arrived_entry(r);
  arrived(r);
}

// Puts back the entry held in the save area. A first slot without L or F means nothing is saved;
// false is then returned with r untouched, and entry_loop starts a new entry.
bool restore_saved_entry(Run& r) {
  const std::string code = slot(r, 1);
  if (code != "L" && code != "F") return false;
  for (auto& v : r.cur) v.clear();
  for (int f = 1; f <= kFieldCount; ++f)
    if (f != 21) r.cur[f] = slot(r, f);
  r.block = r.cur[1] == "F" && r.cur[20] == std::string(1, core::kBlockTitleCode);
  standard_names(r);
  if (r.block) block_names(r);
  if (r.cur[1] == "L") {
    r.cur[2] = core::rtrim(r.cur[2]);
    r.cur[3] = core::rtrim(r.cur[3]);
  }
  // start_new_entry is not run on this path, so the full-file flag has to be set here.
  r.file_full = r.s.state.entry_count >= (r.s.state.capacity > 0 ? r.s.state.capacity : 65535.0f);
  show_arrived_entry(r);
  arrived(r);
  // Emptied after use, so that the same entry is not restored a second time.
  for (int f = 1; f <= kFieldCount; ++f)
    if (f != 21) slot(r, f).clear();
  return true;
}

void save_entry_for_option_2(Run& r) {
  for (int f = 1; f <= kFieldCount; ++f)
    if (f != 21) slot(r, f) = r.cur[f];
}

// Saves the entry where restore_saved_entry looks for it and closes the open files before Option 2
// takes over.
Next hand_over_to_option_2(Run& r) {
  auto& st = r.s.state;
  core::message_line(r.s, " Transferring to OPTION-2. ", 1, core::colours::kBanner);
  r.s.pause_ms(3000);
  save_entry_for_option_2(r);
  st.from_option_1 = 1;
  // Page 3 with 4 entries travels as 34, which can be split again only while a page holds fewer
  // than 10 entries.
  st.sort_field[0] = static_cast<float>(r.page * 10 + r.page_entries);
  core::set_colour(r.s.screen, core::colours::kNormal);
  if (r.master) r.master->close();
  if (r.index) r.index->close();
  if (r.adds) r.adds->close();
  return Next::to("SECONDOP");
}

}  // namespace quillary::entryed

// F10: the last checks of an entry, the duplicate search, and storing the entry in the
// master file and its name in the name-additions file.
#include "core/entry_fields.h"
#include "core/name_rules.h"
#include "platform/basic_text.h"
#include "programs/entryed/duplicate_search.h"
#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

namespace {

using core::MasterRecord;
namespace m = core::master;

bool blank(std::string_view s) { return core::rtrim(s).empty(); }

MasterRecord build_record(const Run& r) {
  MasterRecord rec;
  rec.set(m::kFormat, r.cur[1]);
  if (r.block) {
    for (int i = 1; i <= 5; ++i) rec.set(m::block_line(i), r.cur[1 + i]);
  } else {
    if (r.format() == 'L') {
      rec.set(m::kName, core::pack_name_key(core::PersonName{r.cur[2], r.cur[3], r.cur[4]}));
    } else {
      rec.set(m::kName, r.cur[2]);
    }
    for (int f = 5; f <= 12; ++f) rec.set(core::entry_field(f).at, r.cur[f]);
  }
  for (int f = 13; f <= 19; ++f) rec.set(core::entry_field(f).at, r.cur[f]);
  rec.set(m::kTitle, r.block ? std::string(1, core::kBlockTitleCode) : r.cur[20]);
  rec.set(m::kActive, "A");
  rec.set(core::entry_field(22).at, r.cur[22]);
  return rec;
}

// The checks before an entry is stored; nothing when it may be stored.
std::optional<Goto> take_fields(Run& r) {
  platform::Screen& sc = r.s.screen;
  for (int f = 5; f <= kFieldCount; ++f) {
    if (f == 21) continue;
    if (r.cur[f].empty()) r.cur[f] = std::string(static_cast<std::size_t>(r.widths[f]), ' ');
  }
  if (!r.block) {
    r.cur[9] = upper_az(r.cur[9]);
    show_value(r, 9, core::colours::kReverse);
  }
  r.cur[21] = "A";
  const char code = r.format();
  if (!r.block && code == 'B') {
    setup_format(r, 'B');
    return Goto::field_(2);
  }
  if (!r.block && code != 'L' && code != 'F') {
    core::message_line(r.s, "Format-code NOT an `L',`F' nor `B'. Re-enter.", 1,
                       core::colours::kUrgent);
    return Goto::field_(1);
  }
  std::optional<core::LastNameCheck> name_check;
  if (r.last_name_format()) {
    r.cur[2] = core::rtrim(sc.read_back(4, 21, 25));
    r.cur[3] = core::rtrim(sc.read_back(5, 21, 25));
    r.cur[4] = sc.read_back(6, 21, 1);
    if (blank(r.cur[4])) r.cur[4].clear();
    name_check = core::check_last_name(r.cur[2], r.cur[3], r.cur[4]);
    if (name_check == core::LastNameCheck::kTooLong) {
      core::message_line(r.s, "Last-Name + First-Name GREATER THAN 25. RE-ENTER.");
      return Goto::field_(2);
    }
    if (name_check == core::LastNameCheck::kNoRoomForInitial) {
      core::message_line(r.s, "WARNING. Last-Name + First-Name = 25. NO ROOM FOR MIDDLE-INITIAL.",
                         1, core::colours::kBright, false);
      blank_columns(r, 6, 1, 57);
      core::print_at(sc, 6, 1, "Middle-Initial..(1).");
      r.cur[4].clear();
      return Goto::field_(5);
    }
    if (r.cur[2].size() + r.cur[3].size() == core::kNameKeyLength) r.cur[4].clear();
  } else if (r.block) {
    for (int f = 2; f <= 4; ++f) r.cur[f] = core::fit(r.cur[f], 31);
  } else {
    r.cur[2] = core::fit(r.cur[2], 25);
  }
  if (!r.block && blank(r.cur[2])) {
    core::message_line(r.s, "LAST-NAME OR FULL-NAME ALL BLANKS. RE-ENTER.");
    return Goto::field_(2);
  }
  if (name_check == core::LastNameCheck::kBecomesFullName) {
    // A name without first name or initial is kept as a full name.
    r.cur[1] = "F";
    r.cur[2] = core::fit(r.cur[2], 25);
    r.cur[3].clear();
    r.cur[4].clear();
    r.setup_code = 'F';
    standard_names(r);
    core::print_at(sc, 4, 1, "FULL-NAME(25).......");
    blank_columns(r, 5, 1, 57);
    blank_columns(r, 6, 1, 57);
    core::print_at(sc, 3, 21, "F", core::colours::kReverse);
    core::print_at(sc, 4, 21, r.cur[2], core::colours::kReverse);
    core::message_line(r.s, " NOTICE THE CHANGE IN THE FORMAT-CODE AND THE LAST-NAME. ", 1,
                       core::colours::kBanner);
    return Goto::field_(1);
  }
  return std::nullopt;
}

Goto file_full_screen(Run& r) {
  platform::Screen& sc = r.s.screen;
  core::set_colour(sc, core::colours::kNormal);
  sc.cls();
  sc.tab(25);
  sc.print("CANNOT ADD ENTRY. DATA-FILE FULL.");
  sc.newline();
  sc.newline();
  r.s.speaker.beep();
  r.s.speaker.beep();
  sc.newline();
  sc.tab(17);
  core::print_in(sc,
                 " Available Space in LIST Exhausted =" +
                     platform::number_item(r.s.state.capacity) + "Entries.",
                 core::colours::kReverse);
  for (int i = 0; i < 4; ++i) sc.newline();
  sc.tab(29);
  sc.print("Please Reorganize LIST.");
  for (int i = 0; i < 5; ++i) sc.newline();
  sc.tab(28);
  sc.print("Press ANY Key to Continue.");
  r.s.keyboard.wait_key();
  return Goto::leave(core::return_to_menu(r.s));
}

Goto store(Run& r) {
  auto& st = r.s.state;
  const MasterRecord rec = build_record(r);
  long number = 0;
  if (!r.file_full) {
    number = r.entry_count() + 1;
  } else {
    const long count = static_cast<long>(r.master->count());
    for (long i = 1; i <= count; ++i) {
      if (MasterRecord::parse(r.master->read(static_cast<std::uint64_t>(i))).is_free()) {
        number = i;
        break;
      }
    }
    if (number == 0) return file_full_screen(r);
  }
  // The master record and its name key are one unit: both on disk, or neither and the
  // typed entry left on the screen. An entry in the master without its key would escape
  // the duplicate check until the index is built again.
  const std::uint64_t master_before = r.master->count();
  const std::uint64_t at = static_cast<std::uint64_t>(number);
  const std::string old_record = at <= master_before ? r.master->read(at) : std::string();
  auto undo_master = [&] {
    try {
      if (at <= master_before) r.master->write(at, old_record);
      r.master->truncate(master_before);
      r.master->flush();
    } catch (const platform::FileError&) {
      // Writing back the old bytes of a record needs no new space; should it fail all the
      // same, the record stays as written and is still named by the message below.
    }
  };
  try {
    r.master->write(at, rec.format());
    r.master->flush();
  } catch (const platform::FileError& e) {
    undo_master();
    core::message_line(r.s, std::string("Error. Entry NOT Added: ") + e.what());
    return Goto::field_(2);
  }
  try {
    core::NameIndexRecord add{core::plain_name_key(rec), static_cast<std::uint16_t>(number)};
    r.adds->write(static_cast<std::uint64_t>(r.additions + 1), add.format());
    r.adds->flush();
  } catch (const platform::FileError& e) {
    try {
      r.adds->truncate(static_cast<std::uint64_t>(r.additions));
    } catch (const platform::FileError&) {
      // A cut-off key after the whole ones is never read: the count below stays.
    }
    undo_master();
    core::message_line(r.s, std::string("Error. Entry NOT Added: ") + e.what());
    return Goto::field_(2);
  }
  ++r.additions;
  if (!r.file_full) st.entry_count = static_cast<float>(number);
  r.f10_used = true;
  list_entry(r, rec, number);
  r.dup_reported = false;
  r.prev = r.cur;
  start_new_entry(r);
  r.s.speaker.beep();
  core::print_at(r.s.screen, 25, 1, " Previous Entry ADDED To Master-Data-File. ",
                 core::colours::kReverse);
  return Goto::new_entry();
}

// The report of a duplicate and its keys. Only function keys answer it: an ordinary
// character typed by mistake does nothing.
Goto report_duplicate(Run& r, const DuplicateHit& hit) {
  auto& st = r.s.state;
  if (st.option_number == 1) {
    st.opt2_order = "S";
    st.opt2_access = "S";
  }
  core::message_line(r.s,
                     "Entry#" + platform::number_item(hit.record) +
                         "Exists w/ SAME `Name/Key'.`F10'=Accept Duplicate.`F4' to Correct.",
                     1, core::colours::kReverse);
  r.dup_reported = true;
  for (;;) {
    const platform::Key k = r.s.keyboard.wait_key();
    if (!k.extended()) continue;
    switch (k.scan) {
      case platform::scan::kF2:
        if (!r.duplicating) {
          st.opt2_entry_number =
              static_cast<float>(st.opt2_access == "N" && hit.in_index ? hit.position : hit.record);
          st.dup_handover_flag = 0;
        }
        return Goto::leave(hand_over_to_option_2(r));
      case platform::scan::kF9:
        give_up_entry(r);
        return Goto::new_entry();
      case platform::scan::kF4:
        return Goto::field_(1);
      case platform::scan::kF10:
        if (std::optional<Goto> g = take_fields(r)) return *g;
        return store(r);
      default:
        break;
    }
  }
}

}  // namespace

std::string duplicate_key(const Run& r) { return core::plain_name_key(build_record(r)); }

Goto accept_entry(Run& r, bool search) {
  platform::Screen& sc = r.s.screen;
  if (!r.block) r.cur[20] = std::string(1, static_cast<char>(sc.char_at(22, 21)));
  r.cur[22] = sc.read_back(24, 21, 8);
  // Nothing typed: the block-format marker in the title code and the automatic date stamp
  // are not the user's, so an entry holding only them is given up, not stored.
  bool all_empty = true;
  for (int f = 2; f <= kFieldCount && all_empty; ++f) {
    if (f == 21 || blank(r.cur[f])) continue;
    if (f == 20 && r.block) continue;
    if (f == 16 && r.date_on && r.cur[f] == r.date_value) continue;
    all_empty = false;
  }
  if (all_empty) {
    give_up_entry(r);
    return Goto::new_entry();
  }
  if (std::optional<Goto> g = take_fields(r)) return *g;
  if (search && r.s.state.dup_check_wanted == "Y") {
    auto& st = r.s.state;
    const long index_count = static_cast<long>(st.index_count);
    const std::size_t key_length =
        static_cast<std::size_t>(st.name_key_length > 0 ? st.name_key_length : 25);
    const DuplicateHit hit = find_duplicate(
        duplicate_key(r), index_count, r.additions,
        [&](long n) { return r.index->read(static_cast<std::uint64_t>(n)); },
        [&](long n) { return r.adds->read(static_cast<std::uint64_t>(n)); }, key_length);
    if (hit.found) return report_duplicate(r, hit);
  }
  return store(r);
}

}  // namespace quillary::entryed

// The run of Option 2: where it was reached from (the main menu, data entry's duplicate
// report, or back from copying an entry), the entry display and its keys, and the hand-overs
// to data entry.
#include "programs/secondop/secondop.h"

#include "core/save_area.h"
#include "platform/basic_text.h"
#include "platform/files.h"
#include "programs/secondop/browse.h"
#include "programs/secondop/name_files.h"

namespace quillary::secondop {

namespace {

namespace colours = core::colours;
namespace scan = platform::scan;

char order_from_state(const std::string& opt2_order) {
  if (opt2_order == "N") return kByName;
  if (opt2_order == "A") return kByAccount;
  if (opt2_order == "C") return kByCategory;
  return kPhysical;
}

void show(Browse& b) { draw_entry(b, values_of(b.master.record(b.current())), false); }

void notice(Browse& b, const std::string& text) {
  core::message_line(b.s, text, 1, colours::kReverse);
}

std::string entry_number_item(long n) { return platform::number_item(static_cast<double>(n)); }

// D and U: the active/delete code alone changes.
void set_active_code(Browse& b, char code) {
  const long n = b.current();
  if (!mark_entry(b, n, code)) return;
  show(b);
  notice(b,
         " Entry-#" + entry_number_item(n) +
             (code == 'D' ? "MARKED DELETED. `U' makes it active again. " : "is ACTIVE again. "));
}

// P: the record becomes free (all blank), after a second confirmation; its keys leave the
// name files and the account index.
void purge(Browse& b) {
  const long n = b.current();
  core::MasterRecord rec = b.master.record(n);
  if (rec.is_free()) {
    core::message_line(b.s, "This record is FREE already.");
    return;
  }
  if (!confirm(b, "PURGE Entry-#" + entry_number_item(n) + "- blank it for re-use?")) {
    show(b);
    return;
  }
  if (!confirm(b, "The entry is LOST for good. Are you SURE?")) {
    show(b);
    return;
  }
  core::MasterRecord blank;
  // The line end stays as the record had it.
  blank.bytes.replace(core::kMasterDataLength, 2, rec.bytes.substr(core::kMasterDataLength, 2));
  if (!write_record(b, n, blank)) return;
  std::string note;
  try {
    update_name_files(b.s, n, std::nullopt);
  } catch (const platform::FileError& e) {
    note = std::string(" Name-index NOT updated: ") + e.what();
  }
  try {
    update_account_index(b.s, n, std::nullopt);
  } catch (const platform::FileError& e) {
    note += std::string(" Account-index NOT updated: ") + e.what();
  }
  show(b);
  notice(b, note.empty()
                ? " Entry-#" + entry_number_item(n) + "PURGED: data entry re-uses the record. "
                : " Entry PURGED." + note);
}

void go_to_number(Browse& b) {
  const std::string typed = ask_on_row_25(b, "Go to Entry-# (Enter alone: stay): ", 5);
  if (typed.empty()) return;
  const double n = core::basic_val(typed);
  if (n < 1 || n > b.master.count()) {
    core::message_line(b.s, "ERROR. NO Entry-# " + typed + " in this Data-Set.");
    return;
  }
  if (const auto at = position_of(b.order, static_cast<long>(n))) {
    b.pos = *at;
    show(b);
  } else {
    core::message_line(b.s, "Entry-# " + typed + " is a FREE record, not in this order.");
  }
}

void find_a_name(Browse& b) {
  const std::string typed =
      ask_on_row_25(b, "First letters of the LAST-NAME (Enter alone: stay): ", 25);
  if (typed.empty()) return;
  if (const auto at = find_name(b.master, b.order, b.pos, typed)) {
    b.pos = *at;
    show(b);
  } else {
    core::message_line(b.s, "NO Entry's name begins with `" + typed + "'.");
  }
}

// F2: the entry goes to data entry as the entry to copy; data entry's F2 comes back here.
Next duplicate(Browse& b) {
  auto& st = b.s.state;
  const long n = b.current();
  const core::MasterRecord rec = b.master.record(n);
  if (rec.is_free()) {
    core::message_line(b.s, "A FREE record holds no entry to copy.");
    return Next{};
  }
  std::string first_length;
  st.sort_direction = duplicate_image(rec, first_length);
  st.first_name_length = first_length;
  st.duplicating_mode = 1;
  st.opt2_entry_number = static_cast<float>(n);
  st.opt2_order = std::string(1, b.order_code);
  st.option_number = 2;
  // Duplicate checking needs the name index; without one, data entry would leave to build
  // it and the copy would be lost, so the copy goes unchecked instead.
  if (st.dup_check_wanted == "Y" &&
      (b.s.files.size(st.name_index_file) < core::kNameIndexRecordLength ||
       b.s.files.size(st.index_info_file) == 0))
    st.dup_check_wanted = "N";
  core::message_line(b.s, " Transferring to OPTION-1 (Duplicating). ", 1, colours::kBanner);
  core::set_colour(b.s.screen, colours::kNormal);
  return Next::to("ENTRYED");
}

// Back to data entry with the entry typed there, which it takes from the save area.
Next back_to_option_1(Browse& b) {
  auto& st = b.s.state;
  st.resume_entry = 1;
  st.option_number = 1;
  core::message_line(b.s, " Transferring to OPTION-1. ", 1, colours::kBanner);
  core::set_colour(b.s.screen, colours::kNormal);
  return Next::to("ENTRYED");
}

// F1: to the main menu; the entry typed in data entry is given up only when the user says so.
bool leave_for_menu(Browse& b) {
  if (!b.from_option_1) return true;
  if (!confirm(b, "The entry typed in OPTION-1 is LOST. Return to the Main-Menu?")) {
    show(b);
    notice(b, " F10 goes back to OPTION-1 with the typed entry. ");
    return false;
  }
  core::clear_saved_entry(b.s.state);
  b.s.state.from_option_1 = 0;
  return true;
}

Next browse(Browse& b) {
  show(b);
  if (b.from_option_1) notice(b, " The entry typed in OPTION-1 is kept: F10 goes back to it. ");
  for (;;) {
    b.s.screen.locate(2, 1);
    b.s.screen.show_cursor(false);
    const platform::Key k = b.s.keyboard.wait_key();
    core::clear_message_line(b.s);
    const std::size_t count = b.order.size();
    if (k.extended()) {
      switch (k.scan) {
        case scan::kPgDn:
        case scan::kDown:
          b.pos = (b.pos + 1) % count;
          show(b);
          continue;
        case scan::kPgUp:
        case scan::kUp:
          b.pos = (b.pos + count - 1) % count;
          show(b);
          continue;
        case scan::kHome:
          b.pos = 0;
          show(b);
          continue;
        case scan::kEnd:
          b.pos = count - 1;
          show(b);
          continue;
        case scan::kF1:
          if (leave_for_menu(b)) return core::return_to_menu(b.s);
          continue;
        case scan::kF2:
          if (!b.from_option_1) {
            Next next = duplicate(b);
            if (!next.program.empty()) return next;
            continue;
          }
          break;
        case scan::kF10:
          if (b.from_option_1) return back_to_option_1(b);
          break;
        default:
          break;
      }
      core::tone_key_refused(b.s);
      continue;
    }
    switch (core::upper_letter(k.code)) {
      case 'G':
        go_to_number(b);
        break;
      case 'N':
        find_a_name(b);
        break;
      case 'C':
        if (!change_entry(b)) {
          if (leave_for_menu(b)) return core::return_to_menu(b.s);
        }
        break;
      case 'D':
        set_active_code(b, 'D');
        break;
      case 'U':
        set_active_code(b, 'A');
        break;
      case 'P':
        purge(b);
        break;
      case 'R':
        if (review_near_duplicates(b) == ReviewEnd::kMenu) {
          if (leave_for_menu(b)) return core::return_to_menu(b.s);
        }
        show(b);
        break;
      default:
        core::tone_key_refused(b.s);
        break;
    }
  }
}

Next run(Browse& b) {
  Session& s = b.s;
  auto& st = s.state;
  if (st.master_file.empty()) return core::return_to_menu(s);
  load_master(b);

  long start_record = 0;
  char order = kPhysical;
  if (st.duplicating_mode == 1) {
    // Back from copying an entry: what was typed in the copy is given up.
    st.duplicating_mode = 0;
    st.from_option_1 = 0;
    core::clear_saved_entry(st);
    order = order_from_state(st.opt2_order);
    start_record = static_cast<long>(st.opt2_entry_number);
  } else if (st.from_option_1 == 1 && core::holds_saved_entry(st)) {
    b.from_option_1 = true;
    order = order_from_state(st.opt2_order);
    start_record = static_cast<long>(st.opt2_entry_number);
    // By name, data entry hands over the position in the sorted name index.
    if (st.opt2_access == "N") start_record = record_at_index_position(s, start_record);
  } else {
    st.from_option_1 = 0;
    st.sort_field[0] = 0;  // a new run of data entry's listing when an entry is copied
  }

  if (b.master.count() == 0) {
    if (b.from_option_1) return back_to_option_1(b);
    core::set_colour(s.screen, colours::kNormal);
    s.screen.cls();
    core::print_at(s.screen, 12, 20, "The Data-Set `" + st.data_set_name + "' holds NO Entries.",
                   colours::kBright);
    core::key_pause(s, core::kPressAnyKey, 15, 26);
    return core::return_to_menu(s);
  }

  if (start_record > 0) {
    choose_order(b, order, start_record);
    if (b.order.empty()) choose_order(b, kPhysical, start_record);
  } else if (!opening_questions(b)) {
    return core::return_to_menu(s);
  } else if (b.review_first) {
    if (review_near_duplicates(b) == ReviewEnd::kMenu) return core::return_to_menu(s);
  }
  return browse(b);
}

}  // namespace

bool mark_entry(Browse& b, long n, char code) {
  core::MasterRecord rec = b.master.record(n);
  if (rec.is_free()) {
    core::message_line(b.s, "A FREE record holds no entry to mark.");
    return false;
  }
  if (rec.active_code() == code) {
    core::message_line(b.s, code == 'D' ? "This entry is MARKED DELETED already."
                                        : "This entry is ACTIVE already.");
    return false;
  }
  rec.set(core::master::kActive, std::string(1, code));
  return write_record(b, n, rec);
}

void load_master(Browse& b) {
  auto& st = b.s.state;
  std::string content;
  if (b.s.files.exists(st.master_file))
    content = platform::TextReader::read_all(b.s.files.resolve(st.master_file));
  b.master = master_image(std::move(content));
  st.entry_count = static_cast<float>(b.master.count());
}

void choose_order(Browse& b, char code, long record) {
  b.order_code = code;
  b.order = build_order(b.master, code);
  b.pos = 0;
  if (record > 0)
    if (const auto at = position_of(b.order, record)) b.pos = *at;
}

Next run_secondop(Session& s) {
  s.program_name = "SECONDOP";
  // F1 is a key of this program's own: from data entry's path it first asks about the
  // entry typed there.
  core::start_program(s, {.f1_trap = false, .reads_field_names = true});
  Browse b(s);
  return run(b);
}

}  // namespace quillary::secondop

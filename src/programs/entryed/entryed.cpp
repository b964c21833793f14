// The run of Option 1: start-up, the paths into the entry screen, the set-up of the
// name-index files and the end of the run.
#include "programs/entryed/entryed.h"

#include "core/printer_error.h"
#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

namespace {

void take_listing_counters(Run& r) {
  const long packed = static_cast<long>(r.s.state.sort_field[0]);
  r.page = static_cast<int>(packed / 10);
  r.page_entries = static_cast<int>(packed % 10);
  if (r.page < 0 || r.page_entries < 0 || r.page_entries > 7) r.page = r.page_entries = 0;
}

bool index_info_empty(Run& r) {
  return r.s.state.index_info_file.empty() || r.s.files.size(r.s.state.index_info_file) == 0;
}

// Missing index files while entries exist: they are built by the selection program, which
// brings the user back here through the index builder.
Next missing_index_warning(Run& r) {
  platform::Screen& sc = r.s.screen;
  const Palette& p = r.pal;
  core::set_colour(sc, core::colours::kNormal);
  sc.cls();
  core::print_in(sc,
                 "NECESSARY INDEX-FILES DO NOT EXIST WHICH ARE USED FOR DUPLICATE-ENTRY CHECKING.",
                 p.yellow);
  for (int i = 0; i < 5; ++i) sc.newline();
  sc.tab(13);
  if (p.index_warning) core::set_colour(sc, *p.index_warning);
  sc.print(" WILL CREATE THESE FILES NOW AND RETURN TO THIS OPTION. ");
  core::set_colour(sc, core::colours::kNormal);
  for (int i = 0; i < 7; ++i) sc.newline();
  sc.tab(27);
  core::print_in(sc, "PRESS ", p.press);
  core::print_in(sc, " ANY ", p.any);
  core::print_in(sc, " KEY WHEN READY.", p.press);
  r.s.keyboard.wait_key();
  // The run comes back through the index builder and takes its listing counters from the
  // save slot: they must be this run's, not those of an earlier hand-over to Option 2.
  r.s.state.sort_field[0] = static_cast<float>(r.page * 10 + r.page_entries);
  r.s.files.remove(r.s.state.index_info_file);
  r.s.files.remove(r.s.state.name_index_file);
  r.s.files.remove(r.s.state.name_additions_file);
  return Next::to("SELECT");
}

// A data set without entries, or no duplicate checking and no usable index: the index
// files start empty, the index-info line counting no indexed entries.
void fresh_index_files(Run& r) {
  auto& st = r.s.state;
  r.s.files.remove(st.name_index_file);
  platform::write_file_atomic(r.s.files.resolve(st.index_info_file), core::index_info_line(0));
  r.s.files.remove(st.name_additions_file);
  st.index_count = 0;
  r.additions = 0;
}

void open_run_files(Run& r) {
  auto& st = r.s.state;
  using platform::RecordFile;
  r.master = std::make_unique<RecordFile>(r.s.files.resolve(st.master_file),
                                          core::kMasterRecordLength, RecordFile::Mode::kReadWrite);
  r.index = std::make_unique<RecordFile>(r.s.files.resolve(st.name_index_file),
                                         static_cast<std::size_t>(st.name_key_length) + 4,
                                         RecordFile::Mode::kRead);
  r.adds = std::make_unique<RecordFile>(r.s.files.resolve(st.name_additions_file),
                                        core::kNameIndexRecordLength, RecordFile::Mode::kReadWrite);
  // The name-additions file holds one record per entry added since the index was sorted;
  // searching all of them keeps entries stored in reused records findable.
  r.additions = static_cast<long>(r.adds->count());
}

// The index set-up (index files, additions, index-info line); returns SELECT when the
// index must be built first. `after_questions`: the run began with its opening questions
// (or a duplicated entry), not resumed at the entry screen.
std::optional<Next> index_setup(Run& r, bool after_questions) {
  auto& st = r.s.state;
  const bool dup = st.dup_check_wanted == "Y";
  const long entries = r.entry_count();
  bool fresh = false;
  if (after_questions) {
    bool go_on = true;
    if (dup && r.s.files.size(st.name_index_file) < core::kNameIndexRecordLength) {
      if (entries == 0) {
        fresh = true;
      } else {
        r.s.files.remove(st.name_index_file);
        return missing_index_warning(r);
      }
      go_on = false;
    }
    if (go_on) {
      if (index_info_empty(r)) {
        r.additions = 0;
        if (entries == 0) {
          fresh = true;
        } else {
          r.s.files.remove(st.index_info_file);
          if (dup) return missing_index_warning(r);
          fresh = true;
        }
      } else {
        std::string line;
        platform::TextReader reader(r.s.files.resolve(st.index_info_file));
        reader.next_line(line);
        st.index_count =
            static_cast<float>(core::basic_val(line.size() > 6 ? line.substr(6, 6) : ""));
      }
    }
  }
  if (fresh) fresh_index_files(r);
  open_run_files(r);
  return std::nullopt;
}

// "N", or "Y" and the six digits of the date: the answers of the date-stamp question.
bool holds_date_stamp_answer(const std::string& v) {
  if (v == "N") return true;
  if (v.size() != 7 || v[0] != 'Y') return false;
  for (std::size_t i = 1; i < 7; ++i)
    if (v[i] < '0' || v[i] > '9') return false;
  return true;
}

// A close that fails (bytes the system could not write) is said on row 25: the run is
// over either way, and the user must know that the last entry may not be on disk.
void close_run_files(Run& r) {
  for (auto* file : {&r.master, &r.index, &r.adds}) {
    try {
      if (*file) (*file)->close();
    } catch (const platform::FileError& e) {
      core::message_line(r.s, std::string("Error. ") + e.what());
      r.s.pause_ms(3000);
    }
    file->reset();
  }
}

Next run(Run& r) {
  Session& s = r.s;
  auto& st = s.state;
  st.name_key_length = 25;
  if (st.master_file.empty() || st.name_index_file.empty() || st.index_info_file.empty() ||
      st.name_additions_file.empty()) {
    // Started without a data set: the main menu chooses one.
    return core::return_to_menu(s);
  }
  st.entry_count = static_cast<float>(s.files.size(st.master_file) / core::kMasterRecordLength);
  if (st.date_stamp.size() == 7 && st.date_stamp[0] == 'Y') {
    r.date_on = true;
    r.date_value = st.date_stamp.substr(1);
  }

  bool after_questions = true;
  if (st.duplicating_mode == 1) {
    r.duplicating = true;
    take_listing_counters(r);
    load_entry_to_duplicate(r);
  } else if (st.resume_entry == 1) {
    // The run continues at the entry screen; the flag has served its purpose. Back from
    // Option 2, the additions listing goes on where the hand-over left it.
    st.resume_entry = 0;
    if (st.from_option_1 == 1) {
      st.from_option_1 = 0;
      take_listing_counters(r);
    }
    after_questions = false;
  } else if (st.index_reuse == "S" || st.index_reuse == "s") {
    st.index_reuse = "N";
    r.resumed = true;
    if (st.option_number == 1 && st.dup_check_wanted == "Y" && st.print_additions == "Y")
      take_listing_counters(r);
    // The index builder keeps its index status in the same field: when the date-stamp
    // answer given before the index was built is gone, the question is asked again rather
    // than entries going unstamped without a word.
    if (!holds_date_stamp_answer(st.date_stamp)) date_stamp_question(r);
    after_questions = false;
  } else {
    opening_questions(r);
  }

  try {
    if (std::optional<Next> next = index_setup(r, after_questions)) {
      close_run_files(r);
      return *next;
    }
  } catch (const platform::FileError& e) {
    // A data file that cannot be opened for writing (a link planted in its place, a file
    // the user may not write): nothing can be stored, and the user is told which.
    close_run_files(r);
    core::message_line(s, std::string("Error. ") + e.what());
    core::key_pause(s, core::kPressAnyKey, 24, 1);
    return core::return_to_menu(s);
  }
  Next next = entry_loop(r);
  close_run_files(r);
  core::set_colour(s.screen, core::colours::kNormal);
  return next;
}

}  // namespace

Next run_entryed(Session& s) {
  s.program_name = "ENTRYED";
  core::start_program(s, {.f1_trap = true, .reads_field_names = true});
  Run r(s);
  return core::run_with_f1_cleanup(
      s,
      [&] {
        Next next = run(r);
        if (next.program == "MENU") s.state.duplicating_mode = 0;
        return next;
      },
      [&] {
        core::set_colour(s.screen, core::colours::kNormal);
        s.screen.cls();
        // Leaving Option 1 ends the copy work for Option 2 as well.
        s.state.duplicating_mode = 0;
        listing_form_feed(r);
        close_run_files(r);
      });
}

}  // namespace quillary::entryed

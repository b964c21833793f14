// The sets of a run and the rows of a set: fetching entries in master or index order (with
// the ZIP-count filter), copies and labels across, the keyboard between rows, cancelling
// and the end of a set.
#include <exception>

#include "core/screen_conventions.h"
#include "programs/lblprint/run.h"

namespace quillary::lblprint {

namespace {

using core::ComposedLabel;
using core::MasterRecord;

constexpr int kReadAttempts = 3;

std::unique_ptr<platform::RecordFile> open_records(Run& r, const std::string& name,
                                                   std::size_t length) {
  try {
    if (name.empty()) return nullptr;
    return std::make_unique<platform::RecordFile>(r.s.files.resolve(name), length,
                                                  platform::RecordFile::Mode::kRead);
  } catch (const std::exception&) {
    return nullptr;  // a name that cannot be mapped holds no entries
  }
}

// Reads master record n; a read that keeps failing is given up after a few attempts with a
// message, and the entry is not printed.
bool read_master(Run& r, long n, MasterRecord& rec) {
  if (!r.master) {
    rec = MasterRecord();
    return true;
  }
  for (int attempt = 1;; ++attempt) {
    try {
      rec = MasterRecord::parse(r.master->read(static_cast<std::uint64_t>(n)));
      return true;
    } catch (const platform::FileError&) {
      if (attempt < kReadAttempts) continue;
      ++r.unreadable_records;
      core::print_at(
          r.s.screen, 24, 1,
          "DISK-READ ERROR. ENTRY #" + number_text(n) + "COULD NOT BE READ AND IS NOT PRINTED.",
          core::colours::kBright);
      return false;
    }
  }
}

struct ZipFilter {
  bool on = false;
  double mode = 0;
  std::uint64_t record = 1, records = 0;
  bool in_group = false;
};

void open_set_files(Run& r, ZipFilter& zf) {
  r.master = open_records(r, r.st.master_file, core::kMasterRecordLength);
  r.master_count = r.master ? r.master->count() : 0;
  r.index.reset();
  r.index_count = 0;
  if (!r.master_order) {
    r.index = open_records(r, r.st.selection_index_file, core::kSelectionRecordLength);
    r.index_count = r.index ? r.index->count() : 0;
  }
  r.zipcount.reset();
  zf = ZipFilter{};
  if (!r.master_order && r.zip_filter != 0) {
    const std::string name = r.st.data_set_name + ".9";
    r.zipcount = open_records(r, name, core::kZipCountRecordLength);
    if (!r.zipcount || r.zipcount->count() == 0) {
      // A missing or empty ZIP-count file turns the filter off.
      r.zipcount.reset();
      try {
        r.s.files.remove(name);
      } catch (const std::exception&) {
      }
      r.zip_filter = 0;
      r.st.zipcount_filter = 0;
    } else {
      zf.on = true;
      zf.mode = r.zip_filter;
      zf.records = r.zipcount->count();
    }
  }
}

// The ZIP-count filter over entries that come in ZIP order: true when the entry is taken.
bool zip_filter_takes(Run& r, ZipFilter& zf, const MasterRecord& rec) {
  const std::string z = rec.get(core::master::kZip).substr(0, 5);
  for (;;) {
    if (zf.record > zf.records) return false;
    const core::ZipCountRecord cur = core::ZipCountRecord::parse(r.zipcount->read(zf.record));
    if (z != core::fit(cur.zip, 5)) {
      if (!zf.in_group) return false;
      ++zf.record;
      zf.in_group = false;
      continue;
    }
    zf.in_group = true;
    return (zf.mode == 1 && cur.count >= 10) || (zf.mode == 2 && cur.count < 10);
  }
}

// The next entry of the run, or false at the end of the entries.
bool fetch(Run& r, ZipFilter& zf, MasterRecord& rec, long& record_number) {
  for (;;) {
    if (r.master_order) {
      const long limit = r.entry_count > 0 ? r.entry_count : static_cast<long>(r.master_count);
      if (!r.single && r.position + 1 > limit) return false;
      ++r.position;
      r.st.entry_position = static_cast<float>(r.position);
      record_number = r.position;
      if (!read_master(r, record_number, rec)) continue;
      if (r.single) return true;
      const char a = rec.active_code(), fmt = rec.format_code();
      if ((a == 'A' || a == 'D') && (fmt == 'L' || fmt == 'F')) return true;
      continue;
    }
    if (r.position + 1 > r.entry_count || r.position + 1 > static_cast<long>(r.index_count)) {
      r.st.zipcount_filter = 0;
      return false;
    }
    ++r.position;
    r.st.entry_position = static_cast<float>(r.position);
    const auto sel =
        core::SelectionRecord::parse(r.index->read(static_cast<std::uint64_t>(r.position)));
    if (!sel) {  // the end record of the index
      r.st.zipcount_filter = 0;
      return false;
    }
    record_number = sel->record;
    if (record_number < 1 || static_cast<std::uint64_t>(record_number) > r.master_count) {
      ++r.skipped_records;
      continue;
    }
    if (!read_master(r, record_number, rec)) continue;
    if (!zf.on || zip_filter_takes(r, zf, rec)) return true;
  }
}

ComposedLabel blank_label(const Run& r) {
  ComposedLabel l;
  l.width = r.width;
  for (int i = 1; i <= 6; ++i)
    l.lines[static_cast<std::size_t>(i)] = std::string(static_cast<std::size_t>(r.width), ' ');
  return l;
}

void envelope_insert_pause(Run& r) {
  core::print_at(r.s.screen, 25, 1,
                 "Insert Envelope in Printer. Press ANY Key when Ready to Continue.",
                 core::Colour{31, 0});
  r.s.keyboard.wait_key();
  core::clear_message_line(r.s);
}

void print_the_row(Run& r, std::array<ComposedLabel, 9>& row) {
  for (int c = 1; c <= r.across; ++c) {
    std::string& l6 = row[static_cast<std::size_t>(c)].lines[6];
    const std::size_t w = static_cast<std::size_t>(row[static_cast<std::size_t>(c)].width);
    if (l6.size() > w) l6.resize(w);
  }
  if (r.envelopes && r.envelope_pause && r.on_printer() && (r.labels || r.envelopes))
    envelope_insert_pause(r);
  print_row(r, row);
}

// Rows until the entries end, the one single entry is done, or the run is cancelled.
void produce_rows(Run& r, std::array<ComposedLabel, 9>& row) {
  ZipFilter zf;
  open_set_files(r, zf);
  MasterRecord rec;
  core::UnpackedEntry entry;
  long record_number = 0;
  int copies_made = 0;
  bool have_entry = false, single_done = false;
  for (;;) {
    bool set_ends = false;
    for (int c = 1; c <= r.across; ++c) {
      ComposedLabel& col = row[static_cast<std::size_t>(c)];
      if (have_entry && copies_made < r.copies) {
        if (c == 1) {
          core::compose_label_into(col, rec, entry, record_number, false, r.address, r.numbering);
        } else {
          col = row[static_cast<std::size_t>(c - 1)];
        }
        ++copies_made;
        continue;
      }
      if (r.single && single_done) {
        set_ends = true;
      } else if (!fetch(r, zf, rec, record_number)) {
        r.st.wp_header_flag = 1;
        set_ends = true;
      }
      if (set_ends) {
        // The rest of the row is blank labels.
        for (int rest = c; rest <= r.across; ++rest)
          row[static_cast<std::size_t>(rest)] = blank_label(r);
        break;
      }
      core::unpack_entry_into(rec, r.address.replace_quotes, entry);
      core::compose_label_into(col, rec, entry, record_number, true, r.address, r.numbering);
      have_entry = true;
      copies_made = 1;
      single_done = r.single;
      r.st.entry_found = 1;
      if (r.interface_run) write_interface_record(r, entry, col, record_number);
    }
    if (set_ends) {
      if (!row_blank(r, row)) print_the_row(r, row);
      r.out.flush();
      return;
    }
    print_the_row(r, row);
    r.out.flush(true);
    if (auto key = r.s.keyboard.poll()) {
      const std::uint8_t k = key->code;
      bool cancel = k == 'R' || k == 'r';
      if (k == 'S' || k == 's') cancel = !stopped(r);
      if (cancel) {
        r.cancelled = true;
        r.cancel_from_keys = true;
        return;
      }
    }
    progress_line(r);
  }
}

void end_of_set(Run& r) {
  if (r.interface_run) {
    if (!r.single && (!r.cancelled || r.cancel_from_keys)) close_interface_file(r);
    r.wp_file.reset();
    core::set_colour(r.s.screen, core::colours::kNormal);
    r.s.screen.cls();
  } else {
    r.s.screen.newline();
    r.s.screen.newline();
  }
  if (r.eight_lpi) select_six_lpi(r);
  ++r.sets_done;
  if (r.top_of_form) r.out.form_feed();
  r.numbering.end_of_set(r.address);
  r.out.flush();
  r.master.reset();
  r.index.reset();
  r.zipcount.reset();
}

}  // namespace

void run_sets(Run& r) {
  std::array<ComposedLabel, 9> row;
  for (;;) {
    select_six_lpi(r);
    r.st.wp_header_flag = 0;
    try {
      if (r.interface_run) {
        date_questions(r);
        interface_start_message(r);
      } else {
        if (r.envelopes && r.on_printer() && !r.indicia_asked) {
          r.indicia_asked = true;
          if (!indicia_questions(r)) {
            r.indicia_refused = true;
            return;
          }
        }
        header_screen(r);
        r.s.screen.newline();
        r.s.screen.newline();
        r.s.screen.newline();
      }
      start_screen(r);
      if (!r.second_set) key_wait(r);
      r.position = r.start_position;
      if (r.interface_run && !r.master_order) r.position = 0;
      if (r.interface_run) open_interface_file(r);
      produce_rows(r, row);
    } catch (const platform::ReturnToMenu&) {
      // F1 cancels the run; the key is off from now on.
      r.cancelled = true;
      r.cancel_from_keys = false;
    }
    if (r.cancelled) {
      cancellation_notice(r);
      r.sets_wanted = r.sets_done + 1;
    }
    end_of_set(r);
    if (r.sets_done >= r.sets_wanted) return;
    r.second_set = true;
  }
}

}  // namespace quillary::lblprint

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

void print_the_row(Run& r, run::LabelRow& row) {
  for (int c = 1; c <= r.across; ++c) {
    std::string& l6 = row[static_cast<std::size_t>(c)].lines[6];
    const std::size_t w = static_cast<std::size_t>(row[static_cast<std::size_t>(c)].width);
    if (l6.size() > w) l6.resize(w);
  }
  if (r.envelopes && r.envelope_pause && r.on_printer() && (r.labels || r.envelopes))
    envelope_insert_pause(r);
  print_row(r, row);
}

void print_plain_row(Run& r, const run::PlainRowImage& row) {
  if (row.blank()) return;
  run::print_plain_row(r.out, r.geometry, r.row_state, row);
}

// True when the set's labels are all of the common kind and printed without effects: they
// are composed straight into fixed rows.
bool plain_rows(const Run& r) {
  return r.labels && !r.envelopes && !r.wp_file_set && core::composes_plain_labels(r.address) &&
         r.address.width == r.geometry.width && run::prints_plain_rows(r.geometry);
}

// Rows until the entries end, the one single entry is done, or the run is cancelled.
void produce_rows(Run& r, run::LabelRow& row, run::PlainRowImage& plain_row, long start) {
  // An index names the master records in any order (by name, by ZIP code): the master file
  // is read whole, not a block of it for every entry.
  r.source = std::make_unique<run::EntrySource>(
      r.s, run::EntrySourceSettings{.master_order = r.master_order,
                                    .single = r.single,
                                    .entry_count = r.entry_count,
                                    .zip_filter = r.zip_filter,
                                    .whole_master_in_memory = !r.master_order});
  r.source->open(start);
  // A missing ZIP-count file has turned the filter off for the sets after this one too.
  r.zip_filter = r.source->zip_filter();
  // The stop screen's texts are taken once, not at every poll.
  const run::StopScreen stop = stop_screen(r);
  const bool plain = plain_rows(r);
  if (plain) plain_row.set_up(r.geometry);
  MasterRecord rec;
  core::UnpackedEntry entry;
  core::ComposeScratch scratch;
  long record_number = 0;
  int copies_made = 0;
  bool have_entry = false, single_done = false;
  for (;;) {
    bool set_ends = false;
    for (int c = 1; c <= r.across; ++c) {
      ComposedLabel& col = row[static_cast<std::size_t>(c)];
      if (have_entry && copies_made < r.copies) {
        if (plain) {
          // A copy is the same label again (nothing of a plain label counts labels); the
          // first column of a row copies the last of the row before, the entry's label.
          const int from = c > 1 ? c - 1 : r.across;
          if (from != c) plain_row.copy_column(c, from);
        } else if (c == 1) {
          core::compose_label_into(col, rec, entry, record_number, false, r.address, r.numbering);
        } else {
          col = row[static_cast<std::size_t>(c - 1)];
        }
        ++copies_made;
        continue;
      }
      if (r.single && single_done) {
        set_ends = true;
      } else if (!r.source->next(rec, record_number)) {
        r.st.wp_header_flag = 1;
        set_ends = true;
      }
      if (set_ends) {
        // The rest of the row is blank labels.
        for (int rest = c; rest <= r.across; ++rest) {
          if (plain)
            plain_row.blank_column(rest);
          else
            row[static_cast<std::size_t>(rest)] = blank_label(r);
        }
        break;
      }
      if (plain) {
        plain_row.compose(c, rec, r.address, scratch);
      } else {
        core::unpack_entry_into(
            rec, r.address.replace_quotes, entry,
            r.wp_file_set ? core::EntryFields::kAll : r.address.fields_composed());
        core::compose_label_into(col, rec, entry, record_number, true, r.address, r.numbering);
      }
      have_entry = true;
      copies_made = 1;
      single_done = r.single;
      r.st.entry_found = 1;
      if (r.wp_file_set) write_interface_record(r, entry, col, record_number);
    }
    if (set_ends) {
      if (plain)
        print_plain_row(r, plain_row);
      else if (!run::row_blank(r.geometry, row))
        print_the_row(r, row);
      r.out.flush();
      return;
    }
    if (plain)
      print_plain_row(r, plain_row);
    else
      print_the_row(r, row);
    r.out.flush(true);
    switch (run::poll_stop_keys(r.s, stop)) {
      case run::PollResult::kGoOn:
        break;
      case run::PollResult::kResumed:
        start_screen(r);
        break;
      case run::PollResult::kCancel:
        r.cancelled = true;
        r.cancel_from_keys = true;
        return;
    }
    progress_line(r);
  }
}

void end_of_set(Run& r) {
  if (r.interface_run) {
    if (r.wp_file_set && !r.single && (!r.cancelled || r.cancel_from_keys)) close_interface_file(r);
    r.wp_file.reset();
    core::set_colour(r.s.screen, core::colours::kNormal);
    r.s.screen.cls();
  } else {
    r.s.screen.newline();
    r.s.screen.newline();
  }
  if (r.row_state.eight_lpi) select_six_lpi(r);
  ++r.sets_done;
  if (r.top_of_form) r.out.form_feed();
  r.numbering.end_of_set(r.address);
  r.out.flush();
  close_set_files(r);
}

}  // namespace

void close_set_files(Run& r) {
  if (!r.source) return;
  r.skipped_records += r.source->skipped_records();
  r.source->close();
  r.source.reset();
}

void run_sets(Run& r) {
  run::LabelRow row;
  // The printed row of the common kind of label, its storage kept for the run.
  run::PlainRowImage plain_row;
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
      const long start = r.interface_run && !r.master_order ? 0 : r.start_position;
      // The interface file is written by the first set only: a run's file holds each entry
      // once, whatever number of label sets is printed.
      r.wp_file_set = r.interface_run && r.sets_done == 0;
      if (r.wp_file_set) open_interface_file(r);
      produce_rows(r, row, plain_row, start);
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

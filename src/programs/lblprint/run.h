// One run of the label printer: the settings taken from the chain state at start, the open
// files and output, and the working state of the sets and rows. Internal to LBLPRINT.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/address_block.h"
#include "core/printer_codes.h"
#include "core/printer_error.h"
#include "core/session.h"
#include "platform/files.h"
#include "programs/lblprint/text_tables.h"
#include "run/entry_source.h"
#include "run/label_row.h"
#include "run/print_buffer.h"
#include "run/run_screens.h"

namespace quillary::lblprint {

using run::number_text;

struct Run {
  explicit Run(core::Session& session) : s(session), st(session.state) {}
  core::Session& s;
  core::ChainState& st;
  TextTables tables;

  // ---- Settings of the run ----
  bool labels = false, envelopes = false, flyer = false, interface_run = false;
  bool single = false, master_order = false, existing_index = false;
  bool return_address = false, envelope_pause = false, listing = false;
  int wp_system = 0;
  int printer_type = 18;
  core::PrinterControl codes;
  double f = 12.0 / 7.0;
  bool effects = false, all_condensed = false, any_double = false, any_condensed = false;
  std::array<char, 7> effect{};  // 1..6
  int width = 31, margin = 0, gap = 0, across = 1, copies = 1, vspace = 0, flap = 0;
  int half_margin = 0, gap_even = 0, gap_odd = 0;
  std::array<int, 9> column_gap{};  // 2..8
  int printer_device_width = 80;    // 80 or 132
  run::LabelGeometry geometry;      // the row printer's share of the settings above
  run::LabelRowState row_state;
  core::AddressSettings address;
  core::NumberingState numbering;
  std::string wildcard_text_at_start;

  // ---- Output ----
  std::optional<core::Output> output;
  run::PrintBuffer out;
  bool disk_file = false;
  bool on_printer() const { return !out.screen(); }

  // ---- Sets ----
  int sets_wanted = 1, sets_done = 0;
  bool top_of_form = false, second_set = false;
  long start_position = 0, entry_count = 0;
  double zip_filter = 0;
  bool cancelled = false, cancel_from_keys = false;
  long skipped_records = 0;  // index entries naming no record of the master file, all sets

  // ---- Envelopes ----
  bool first_envelope = true;
  bool indicia = false;
  bool indicia_asked = false;
  bool indicia_refused = false;  // the indicia would not fit: back to the main menu
  long permit = 0;
  std::string post_office;  // 23 characters

  // ---- Interface file ----
  std::unique_ptr<platform::TextWriter> wp_file;
  bool wp_file_set = false;  // the set in hand writes the interface file
  int date_order = 0, date_form = 0;

  // ---- The entries of one set ----
  std::unique_ptr<run::EntrySource> source;
  long position() const { return source ? source->position() : start_position; }
};

// ---- Steps (one file each) ----

// print_run.cpp: the sets, rows and fetching.
void run_sets(Run& r);
// Closes the files of the set in hand, keeping its counts.
void close_set_files(Run& r);
// run_screens.cpp
bool ask_output_device(Run& r);  // the I/F question; false: screen
void ask_sets(Run& r);           // sets and top-of-form
void header_screen(Run& r);
void start_screen(Run& r);
void key_wait(Run& r);
void progress_line(Run& r);
// The stop screen of the S key.
run::StopScreen stop_screen(const Run& r);
void end_of_file_screen(Run& r);
// label_row.cpp
// The row printer's geometry from the run's settings, once they are taken.
void set_geometry(Run& r);
// Prints a row that is not all blank (an entry that composes to a blank label in column 1
// does not keep the other labels of its row from being printed).
void print_row(Run& r, const run::LabelRow& row);
void select_six_lpi(Run& r);
void cancellation_notice(Run& r);
// envelopes.cpp
void envelope_prelude(Run& r);  // vertical set-up, envelope block, lines before
// The indicia questions; false when the run is to go back to the main menu.
bool indicia_questions(Run& r);
std::string indicia_line(const Run& r, int i);  // 1..6
// interface_file.cpp
void date_questions(Run& r);
void interface_start_message(Run& r);
void open_interface_file(Run& r);
void write_interface_record(Run& r, const core::UnpackedEntry& entry,
                            const core::ComposedLabel& label, long record_number);
void close_interface_file(Run& r);
// line_input.cpp
std::string read_typed_line(core::Session& s, int row, int col, std::size_t max_length);
std::string edit_in_place(core::Session& s, int row, int col, int width);

}  // namespace quillary::lblprint

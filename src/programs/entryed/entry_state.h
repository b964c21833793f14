// ENTRYED's own values for one run (none of them survives a transfer except through the
// chain state) and the steps its screens are made of. Shared by the files of this folder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/program.h"
#include "core/records.h"
#include "core/screen_conventions.h"
#include "core/session.h"
#include "platform/files.h"
#include "platform/keys.h"

namespace quillary::entryed {

using core::Colour;
using core::Next;
using core::Session;

constexpr int kFieldCount = 22;

// ENTRYED's colours, chosen by the display type: the colour offsets on a colour display,
// all offsets 0 (every coloured text white) on a monochrome one.
struct Palette {
  bool mono = false;
  Colour title, print_question, dup_question, legend, press, any, upper_case, yellow;
  // The index-warning banner: a pair a monochrome display cannot show, so there the text
  // keeps the colour before it.
  std::optional<Colour> index_warning;
};
Palette make_palette(float display_type);

// What ended a field.
struct EditResult {
  std::string value;      // read back from the screen
  int fkey = 0;           // 1..10, or 0
  std::uint8_t scan = 0;  // the extended key that ended the field (0: none)
  bool enter_or_down = false;
  bool up = false;
  bool overflow = false;  // a key typed past the end moved on to the next field
  int position = 1;       // the cursor position within the field when it ended
};

// The outcome of a step that decides where entry goes on.
struct Goto {
  enum Kind { kField, kSameField, kNewEntry, kLeave } kind = kField;
  int field = 1;
  int position = 1;  // kSameField: continue editing here
  Next next;         // kLeave
  static Goto field_(int f) { return Goto{kField, f, 1, {}}; }
  static Goto same(int f, int pos) { return Goto{kSameField, f, pos, {}}; }
  static Goto new_entry() { return Goto{kNewEntry, 1, 1, {}}; }
  static Goto leave(Next n) { return Goto{kLeave, 0, 1, std::move(n)}; }
};

struct Run {
  explicit Run(Session& session);
  Session& s;
  Palette pal;

  // The field table: names and widths in force (the standard table, or block format's).
  std::array<std::string, kFieldCount + 1> names{};
  std::array<int, kFieldCount + 1> widths{};
  std::array<std::string, 6> block_line_names{};  // 1..5

  // Values of the entry on screen and of the previous entry (1..22).
  std::array<std::string, kFieldCount + 1> cur{}, prev{};
  bool block = false;

  bool date_on = false;
  std::string date_value;  // six digits in the chosen order, or empty

  long additions = 0;     // name-additions records of this data set
  bool resumed = false;   // the run continues after the name index was built
  int page_entries = 0;   // entries on the current listing page (0..7)
  int page = 0;           // listing page number
  bool f10_used = false;  // an entry has been accepted in this run
  bool listing_open = false;

  bool file_full = false;
  bool dup_reported = false;
  bool duplicating = false;
  bool untouched_setup = false;  // the next format set-up leaves the screen as it is
  char waiting_format = 0;       // 'L', 'F' or 'B' proposed by the previous entry
  char setup_code = 0;           // the format the screen is set up for: 'L', 'F', 'B' or 0
  bool show_added_notice = false;
  std::optional<platform::Key> carry;  // a key that overflowed the last field

  std::unique_ptr<platform::RecordFile> master, index, adds;

  char format() const { return cur[1].empty() ? ' ' : cur[1][0]; }
  bool last_name_format() const { return !block && format() == 'L'; }
  bool full_name_format() const { return !block && format() == 'F'; }
  int field_row(int f) const;
  long entry_count() const;
};

// ---- Small helpers (entry_screen.cpp) ---------------------------------------------------
std::string two_columns(long n);  // right-aligned in two columns
void standard_names(Run& r);      // the fixed table with the user field names
void block_names(Run& r);
void draw_entry_screen(Run& r, bool with_values);
void show_value(Run& r, int f, Colour c);  // the field's current value at its input columns
void show_name_rows_last_name(Run& r, Colour value_colour);
void show_duplicating_marks(Run& r);
void blank_columns(Run& r, int row, int from_col, int to_col);

// ---- The field editor (field_editor.cpp) -----------------------------------------------
EditResult edit_field(Run& r, int f, int start_position);
std::string upper_az(std::string_view s);

// ---- Navigation (navigation.cpp) --------------------------------------------------------
Next entry_loop(Run& r);
void setup_format(Run& r, char code);
int next_field(Run& r, int f);
int previous_field(Run& r, int f);
void give_up_entry(Run& r);
void load_entry_to_duplicate(Run& r);
bool restore_saved_entry(Run& r);
void save_entry_for_option_2(Run& r);
Next hand_over_to_option_2(Run& r);

int name_check_last(Run& r);
int name_check_first(Run& r);
void start_new_entry(Run& r);
char proposed_format(const Run& r);
// F4 and F5: the previous entry's column or field; returns where entry goes on.
Goto column_copy(Run& r, int f, int position);
Goto field_copy(Run& r, int f, int position);

// ---- Accepting and storing (store_entry.cpp) --------------------------------------------
Goto accept_entry(Run& r, bool search);
std::string duplicate_key(const Run& r);

// ---- Help screens (code_tables.cpp, title_help.cpp) -------------------------------------
void state_code_help(Run& r);
void title_help(Run& r);

// ---- Opening questions and date stamp ----------------------------------------------------
void opening_questions(Run& r);
void date_stamp_question(Run& r);

// ---- Additions listing (additions_listing.cpp) ------------------------------------------
void list_entry(Run& r, const core::MasterRecord& record, long record_number);
void listing_form_feed(Run& r);
bool listing_to_printer(const Run& r);

// ---- Line input (line_input.cpp) ---------------------------------------------------------
// Reads a typed line at the cursor: characters are echoed, Backspace takes one back, Enter
// ends; at most max_len characters.
std::string read_line(Session& s, int max_len);

}  // namespace quillary::entryed

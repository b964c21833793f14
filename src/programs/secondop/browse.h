// Option 2's own values for one run and the steps its screens are made of. Shared by the
// files of this folder.
#pragma once

#include <string>
#include <vector>

#include "core/program.h"
#include "core/screen_conventions.h"
#include "programs/secondop/entry_fields.h"
#include "programs/secondop/orders.h"

namespace quillary::secondop {

using core::Next;
using core::Session;

// Screen geometry of the entry display: field f on row f + 2, its number in columns 1-2,
// its name from column 4, its value from column 25; the key legend from column 58.
constexpr int kNumberCol = 1, kNameCol = 4, kValueCol = 25, kLegendCol = 58;
constexpr int field_row(int f) { return f + 2; }

struct Browse {
  explicit Browse(Session& session) : s(session) {}
  Session& s;
  MasterImage master;
  char order_code = kPhysical;
  std::vector<long> order;
  std::size_t pos = 0;
  // Option 2 was reached from data entry's duplicate report: the entry typed there waits
  // in the save area, and F10 goes back to it.
  bool from_option_1 = false;
  // The opening question asked for the near-duplicate review before the entry display.
  bool review_first = false;
  // Where the review stood when it opened an entry: it comes back to that group.
  long review_group_entry = 0;

  long current() const { return order.empty() ? 0 : order[pos]; }
};

// ---- Loading and orders (secondop.cpp) ---------------------------------------------------
void load_master(Browse& b);
// Builds the order `code` and stands on record `record` (or the first entry).
void choose_order(Browse& b, char code, long record);

// ---- Opening questions (opening.cpp) -----------------------------------------------------
// Asks for the order and the starting point; false when the user leaves for the main menu.
bool opening_questions(Browse& b);

// ---- The entry display (entry_display.cpp) ---------------------------------------------
void draw_entry(Browse& b, const EntryValues& values, bool changing);
// The status caption of an active/delete code: "ACTIVE", "MARKED DELETED", "FREE RECORD".
std::string status_text(char active_code);
// A typed answer on row 25 after `prompt`; "" for Enter alone (or F1).
std::string ask_on_row_25(Browse& b, const std::string& prompt, std::size_t max_length);
// A Y/N question on row 25: true for Y.
bool confirm(Browse& b, const std::string& question);

// ---- Changing an entry (change.cpp) ------------------------------------------------------
// Edits the entry on the display; writes it when the user saves. Returns false when F1
// asked to leave for the main menu.
bool change_entry(Browse& b);
// Writes record n (one write, flushed to disk) and keeps the in-memory copy the same.
// False, with the error on row 25, when the file cannot be written.
bool write_record(Browse& b, long n, const core::MasterRecord& record);
// D and U for entry n: writes its active/delete code `code` ('D' or 'A') and nothing else.
// False, with the reason on row 25, for a free record, a code it has already, or a failed
// write.
bool mark_entry(Browse& b, long n, char code);

// ---- The near-duplicate review (review.cpp) ----------------------------------------------
enum class ReviewEnd { kBrowse, kMenu };
// The groups of probable duplicates, one at a time; kBrowse leaves for the entry display
// (standing on the entry opened, if any), kMenu for the main menu (F1).
ReviewEnd review_near_duplicates(Browse& b);

}  // namespace quillary::secondop

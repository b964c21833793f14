// Choosing or creating a data set.
#include <cstdio>

#include "programs/menu/contract.h"
#include "programs/menu/screens.h"
#include "programs/menu/ui.h"

namespace quillary::menu {

namespace {

// The list holds 12 rows by 4 columns, 48 names, on rows 6 to 17, with the columns starting at 3,
// 23, 43 and 63. Row 18 is left for the count of names that did not fit.
constexpr int kListTop = 6, kListRows = 12, kListColumns = 4, kColumnWidth = 20;

void draw_chooser(core::Session& s, const std::vector<std::string>& sets,
                  const std::string& current, bool can_leave) {
  ui::text(s);
  s.screen.cls();
  ui::title(s, "CHOOSE or CREATE a DATA-SET", 0);
  if (sets.empty()) {
    ui::at(s, 4, 1, "There is NO Data-Set in the data directory yet.");
  } else {
    ui::at(s, 4, 1, "Data-Sets in the data directory (Entries):");
    std::size_t shown = 0;
    for (; shown < sets.size() && shown < kListRows * kListColumns; ++shown) {
      // Names run down a column before the next one starts: index 13 gives row 6 + 1 = 7 and
      // column 3 + 20 = 23.
      int row = kListTop + static_cast<int>(shown % kListRows);
      int col = 3 + kColumnWidth * static_cast<int>(shown / kListRows);
      ui::bright(s);
      ui::at(s, row, col, sets[shown]);
      ui::text(s);
      char count[24];
      std::snprintf(count, sizeof count, " (%ld)", master_entry_count(s.files, sets[shown]));
      s.screen.print(count);
    }
    // With 50 data sets the loop stops at 48 and this line tells of 2 more. They can still be
    // chosen, since a typed name is checked with data_set_exists, not against the list.
    if (shown < sets.size()) {
      ui::at(s, kListTop + kListRows, 3,
             "... and " + std::to_string(sets.size() - shown) + " more Data-Sets.");
    }
  }
  ui::at(s, 19, 1,
         "A Data-Set name is 1 to 8 letters or digits; a NEW name creates a NEW Data-Set.");
  ui::at(s, 21, 1, "TYPE the NAME of the DATA-SET and press ");
  s.screen.print(ui::enter_symbol());
  s.screen.print(" :");
  if (!current.empty()) {
    ui::at(s, 23, 1, "(");
    s.screen.print(ui::enter_symbol());
    s.screen.print(" alone keeps `");
    ui::bright(s);
    s.screen.print(current);
    ui::text(s);
    s.screen.print(can_leave ? "'; F1 returns without a change.)" : "'.)");
  } else if (can_leave) {
    ui::at(s, 23, 1, "(F1 returns without a change.)");
  }
}

// Asks whether to create a data set that does not exist yet.
bool confirm_create(core::Session& s, const std::string& name) {
  for (;;) {
    ui::clear_rows(s, 23, 24);
    ui::at(s, 23, 1, "Data-Set `");
    ui::bright(s);
    s.screen.print(name);
    ui::text(s);
    s.screen.print("' does NOT exist. CREATE it? (`Y'/`N') ");
    // Taken from the cursor after the question, because the length of the name moves the place of
    // the answer.
    int answer_col = s.screen.col() + 1;
    char c = ui::one_key(s, 23, answer_col, answer_col - 1);
    if (c == 'Y') return true;
    // Esc (27) counts as No; a key other than these gets the error and the question again.
    if (c == 'N' || c == 27) return false;
    ui::error_line(
        s, "ERROR. Answer must be either a `Y'(Yes) OR an `N'(No), Only. Please try again.");
  }
}

}  // namespace

// The outer loop reads the directory and draws the screen, the inner one asks again on the same
// screen. Without `can_leave` every return carries a name, and start_data_set in menu.cpp depends
// on that when it dereferences the result.
std::optional<std::string> choose_data_set(core::Session& s, const std::string& current,
                                           bool can_leave) {
  for (;;) {
    auto sets = list_data_sets(s.files.data_dir());
    draw_chooser(s, sets, current, can_leave);
    for (;;) {
      core::FieldAnswer a = core::read_field_answer(s, 21, 48, static_cast<int>(kMaxDataSetName),
                                                    core::FieldChars::kAny);
      if (a.left) {
        if (can_leave) return std::nullopt;
        s.speaker.beep();
        continue;
      }
      if (a.text.empty()) {
        if (!current.empty()) return can_leave ? std::nullopt : std::optional<std::string>(current);
        ui::error_line(s, "ERROR. Type the NAME of a Data-Set. RE-ENTER.");
        continue;
      }
      std::string name = normalize_data_set_name(a.text);
      if (name.empty()) {
        ui::error_line(s, "ERROR. A Data-Set name is 1 to 8 letters or digits, Only. RE-ENTER.");
        continue;
      }
      if (data_set_exists(s.files, name)) return name;
      if (!confirm_create(s, name)) break;  // redraw and ask again
      try {
        create_data_set(s.files, name);
        return name;
      } catch (const std::exception& e) {
        // The question about creating has overwritten row 23, so the screen is drawn again before
        // the error is shown; the inner loop then asks for another name.
        draw_chooser(s, sets, current, can_leave);
        ui::error_line(s, std::string("ERROR. Cannot create the Data-Set: ") + e.what());
      }
    }
  }
}

}  // namespace quillary::menu

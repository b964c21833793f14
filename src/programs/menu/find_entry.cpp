/*
 * Finds entries of the master file whose name begins with typed letters and shows them with their
 * record numbers, a page at a time. find_entry_screen reads the letters, read_master loads the
 * whole file, find_entries filters it, and draw_entry prints each match. The file is read again
 * for each search. It is opened through s.state.master_file, while the data_set argument appears
 * only in the title, so the caller must have both naming the same data set.
 */
#include "programs/menu/find_entry.h"

#include <cstdio>

#include "core/records.h"
#include "platform/files.h"
#include "programs/menu/screens.h"
#include "programs/menu/ui.h"

namespace quillary::menu {

std::vector<FoundEntry> find_entries(const std::vector<core::MasterRecord>& records,
                                     std::string_view prefix) {
  std::vector<FoundEntry> out;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& r = records[i];
    if (!entry_matches(r, prefix)) continue;
    // The number is the place in the vector plus 1, which is the record number because read_master
    // keeps file order and leaves no record out: a match at index 4 is Entry 5.
    FoundEntry e{static_cast<long>(i + 1), entry_display_name(r), "", "", "", r.active_code()};
    // A block entry keeps city, state and ZIP empty, so its list columns stay blank.
    if (!r.is_block()) {
      e.city = core::rtrim(r.get(core::master::kCity));
      e.state = core::rtrim(r.get(core::master::kState));
      e.zip = core::rtrim(r.get(core::master::kZip));
    }
    out.push_back(std::move(e));
  }
  return out;
}

namespace {

constexpr int kFirstRow = 10, kPageRows = 13;

std::vector<core::MasterRecord> read_master(core::Session& s) {
  std::vector<core::MasterRecord> records;
  try {
    auto path = s.files.resolve(s.state.master_file);
    if (!std::filesystem::exists(path)) return records;
    platform::RecordFile f(path, core::kMasterRecordLength, platform::RecordFile::Mode::kRead);
    auto n = f.count();
    records.reserve(n);
    for (std::uint64_t i = 1; i <= n; ++i) records.push_back(core::MasterRecord::parse(f.read(i)));
  } catch (const std::exception&) {
    // A failure part-way drops the records already read, so the search finds nothing rather than
    // showing a partial list.
    records.clear();
  }
  return records;
}

void draw_prompt(core::Session& s, const std::string& data_set) {
  ui::text(s);
  s.screen.cls();
  ui::title(s, "FIND an ENTRY's NUMBER  -  Data-Set `" + data_set + "'", 11);
  ui::at(s, 4, 1, "Type a LAST-NAME, or its first letters, and press ");
  s.screen.print(ui::enter_symbol());
  s.screen.print(":");
  ui::at(s, 5, 1, "the matching Entries are shown with their ENTRY-NUMBERS.");
  ui::at(s, 6, 1, ui::enter_symbol());
  s.screen.print(" alone (or F1) returns to the MAIN-MENU.");
  ui::at(s, 7, 1, "LAST-NAME:");
}

void draw_heading(core::Session& s) {
  ui::heading(s);
  ui::at(s, 9, 1, "Entry-No. A/D Name                           City             St ZIP-Code");
  ui::text(s);
}

void draw_entry(core::Session& s, int row, const FoundEntry& e) {
  char line[96];
  // Widths with a precision pad short values and cut long ones: a 40-letter name takes 30 columns
  // and the city still starts under its heading.
  std::snprintf(line, sizeof line, "%9ld  %c  %-30.30s %-16.16s %-2.2s %-9.9s", e.number,
                e.active == ' ' ? '-' : e.active, e.name.c_str(), e.city.c_str(), e.state.c_str(),
                e.zip.c_str());
  ui::bright(s);
  ui::at(s, row, 1, std::string(line, 9));
  ui::text(s);
  s.screen.print(std::string_view(line + 9).substr(0, 70));
}

}  // namespace

void find_entry_screen(core::Session& s, const std::string& data_set) {
  for (;;) {
    draw_prompt(s, data_set);
    core::FieldAnswer a = core::read_field_answer(s, 7, 12, 25, core::FieldChars::kAny);
    if (a.left || a.text.empty()) return;
    auto found = find_entries(read_master(s), a.text);
    if (found.empty()) {
      ui::error_line(s, "NO Entry's name begins with `" + a.text + "'. Press ANY Key.");
      s.keyboard.wait_key();
      continue;
    }
    draw_heading(s);
    bool stop = false;
    // With 30 matches the pages are 1-13, 14-26 and 27-30. `R' or Esc ends the paging early;
    // either way the outer loop then draws the prompt for a new search.
    for (std::size_t first = 0; first < found.size() && !stop; first += kPageRows) {
      ui::clear_rows(s, kFirstRow, 24);
      std::size_t last = std::min(found.size(), first + kPageRows);
      for (std::size_t i = first; i < last; ++i)
        draw_entry(s, kFirstRow + static_cast<int>(i - first), found[i]);
      char buf[80];
      std::snprintf(buf, sizeof buf, "Entries %zu to %zu of %zu found.", first + 1, last,
                    found.size());
      ui::at(s, 23, 1, buf);
      if (last < found.size()) {
        char c = ui::key_pause(s, 24, 1, " Press ANY Key for MORE, `R' to Search again. ");
        stop = c == 'R' || c == 27;
      } else {
        ui::key_pause(s, 24, 1, " Press ANY Key to Search again. ");
      }
    }
  }
}

}  // namespace quillary::menu

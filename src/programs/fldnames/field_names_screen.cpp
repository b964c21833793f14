// The field-names screen: the seven names stand at fixed places of rows 12, 14 and 16 and
// are edited by typing over the screen; Enter (or F1) saves what stands there.
#include <exception>
#include <string>
#include <vector>

#include "core/screen_conventions.h"
#include "core/whole_file.h"
#include "platform/files.h"
#include "programs/fldnames/screens.h"

namespace quillary::fldnames {

namespace {

using core::colours::kBright;
using core::colours::kHeading;
using core::colours::kNormal;
using core::colours::kReverse;
using platform::Key;

constexpr std::size_t kNameLength = 20;
// A blank name is shown as bars so that its extent is visible.
constexpr char kBar = 22;
constexpr int kFirstRow = 12, kLastRow = 16, kRowStep = 2, kLastCol = 74, kTabStep = 8;
constexpr int kNameCols[3] = {1, 28, 55};

struct Place {
  int row, col;
};
// Name i (1..7): names 1-3 on row 12, 4-6 on row 14, 7 on row 16.
Place place_of(int i) { return {kFirstRow + kRowStep * ((i - 1) / 3), kNameCols[(i - 1) % 3]}; }

std::string shown(const std::string& name) {
  const std::string n = core::fit(name, kNameLength);
  return n == std::string(kNameLength, ' ') ? std::string(kNameLength, kBar) : n;
}

// The quoted items of one line, read as the system reads comma-separated items: blanks
// before an item are skipped; a quoted item runs to its closing quote (anything up to the
// next comma after it is passed over); an unquoted one runs to the next comma, without its
// trailing blanks.
std::vector<std::string> line_items(std::string_view line) {
  std::vector<std::string> items;
  std::size_t pos = 0;
  for (;;) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    std::string item;
    std::size_t comma;
    if (pos < line.size() && line[pos] == '"') {
      const std::size_t close = line.find('"', pos + 1);
      item = std::string(line.substr(
          pos + 1, close == std::string_view::npos ? std::string_view::npos : close - pos - 1));
      comma = close == std::string_view::npos ? close : line.find(',', close + 1);
    } else {
      comma = line.find(',', pos);
      item = core::rtrim(
          line.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
    }
    items.push_back(item);
    if (comma == std::string_view::npos) return items;
    pos = comma + 1;
  }
}

void draw(core::Session& s, const core::FieldNames& names) {
  platform::Screen& sc = s.screen;
  core::set_colour(sc, kNormal);
  sc.cls();
  sc.print("The following 7 Field-NAMES may be modified to better describe the actual data-");
  sc.newline();
  sc.newline();
  sc.print("contents of these fields.           (Each Field-NAME may be 20-characters long.)");
  sc.newline();
  sc.newline();
  sc.tab(47);
  sc.print("BLANK-FIELD = " + std::string(kNameLength, kBar));
  sc.newline();
  core::set_colour(sc, kReverse);
  sc.print(" Press ENTER-Key (");
  core::print_enter_symbol(sc);
  sc.print(") ONLY after ALL Field-Names have been modified. ");
  core::set_colour(sc, kNormal);
  for (int col : {10, 37, 64}) core::print_at(sc, 9, col, "1    1    2", kHeading);
  for (int col : kNameCols) core::print_at(sc, 10, col, core::ruler_units(20), kHeading);
  for (int i = 1; i <= 7; ++i) {
    const Place p = place_of(i);
    core::print_at(sc, p.row, p.col, shown(names[static_cast<std::size_t>(i)]));
  }
}

// The names as they stand on the screen: bars are blanks again (bars cannot be typed, so a
// bar is always what is left of a blank name).
core::FieldNames names_on_screen(const platform::Screen& sc) {
  core::FieldNames names;
  for (int i = 1; i <= 7; ++i) {
    const Place p = place_of(i);
    std::string n = sc.read_back(p.row, p.col, static_cast<int>(kNameLength));
    for (char& c : n)
      if (c == kBar) c = ' ';
    names[static_cast<std::size_t>(i)] = n;
  }
  return names;
}

// Writes the names; the old file stays whole until the new one replaces it. Returns the
// error text, or "" when they were saved.
std::string save(core::Session& s) {
  return core::write_whole_file(s.files, s.state.field_names_file,
                                core::format_field_names(names_on_screen(s.screen)));
}

std::string failure_text(const core::Session& s, const std::string& reason) {
  return "ERROR. Field-NAMES NOT saved in `" + s.state.field_names_file + "': " + reason + ".";
}

// The cursor's moves over the three name rows; past either end of a row it goes on two
// rows up or down, never above row 12 or below row 16.
void step_right(int& row, int& col, int n) {
  col += n;
  if (col > kLastCol) {
    col = 1;
    if (row < kLastRow) row += kRowStep;
  }
}
void step_left(int& row, int& col, int n) {
  col -= n;
  if (col < 1) {
    col = kLastCol;
    if (row > kFirstRow) row -= kRowStep;
  }
}

}  // namespace

core::FieldNames read_field_names_file(std::string_view content) {
  // A line of seven quoted names is read as its names, however short they are typed. Any
  // other content (a file cut short, a damaged line) is read as every other program reads
  // it: the names it holds whole, the defaults for the rest, so this screen shows the names
  // the entry screens and the printers use.
  std::string_view line = content.substr(0, content.find_first_of("\r\n"));
  std::vector<std::string> items = line_items(line);
  if (items.size() < 7) return core::parse_field_names(content);
  core::FieldNames names;
  for (int i = 1; i <= 7; ++i)
    names[static_cast<std::size_t>(i)] =
        core::fit(items[static_cast<std::size_t>(i - 1)], kNameLength);
  return names;
}

core::Next field_names_screen(core::Session& s) {
  std::string content;
  try {
    if (!s.state.field_names_file.empty() && s.files.exists(s.state.field_names_file))
      content = platform::TextReader::read_all(s.files.resolve(s.state.field_names_file));
  } catch (const std::exception&) {
    content.clear();  // an unreadable file gives the defaults, as a missing one does
  }
  draw(s, read_field_names_file(content));

  platform::Screen& sc = s.screen;
  int row = kFirstRow, col = 1;
  for (;;) {
    sc.locate(row, col);
    sc.show_cursor(true);
    Key k;
    try {
      k = s.keyboard.wait_key();
    } catch (const platform::ReturnToMenu&) {
      // F1 keeps what was typed: the names on the screen are saved first.
      if (std::string error = save(s); !error.empty()) {
        core::message_line(s, failure_text(s, error));
        core::key_pause(s, " The OLD Field-NAMES are kept. Press ANY Key to Continue. ", 24, 1);
      }
      return core::return_to_menu(s);
    }
    if (k == platform::keys::kEnter) {
      const std::string error = save(s);
      if (error.empty()) return core::return_to_menu(s);
      core::message_line(s, failure_text(s, error));
      continue;
    }
    if (k.extended()) {
      switch (k.scan) {
        case platform::scan::kRight:
          step_right(row, col, 1);
          break;
        case platform::scan::kLeft:
          step_left(row, col, 1);
          break;
        case platform::scan::kShiftTab:
          step_left(row, col, kTabStep);
          break;
        case platform::scan::kUp:
          if (row > kFirstRow) row -= kRowStep;
          break;
        case platform::scan::kDown:
          if (row < kLastRow) row += kRowStep;
          break;
        default:
          break;
      }
      continue;
    }
    if (k == platform::keys::kBackspace) {
      step_left(row, col, 1);
      continue;
    }
    if (k == platform::keys::kTab) {
      step_right(row, col, kTabStep);
      continue;
    }
    // Control codes are not characters of a name. A double quote would end the name's
    // quoted item in the file: it is written as an apostrophe.
    if (k.code < 32 || k.code == 127) continue;
    const std::uint8_t ch = k.code == '"' ? static_cast<std::uint8_t>('\'') : k.code;
    sc.put(row, col, platform::Cell{ch, platform::make_attr(kNormal.fg, kNormal.bg)});
    step_right(row, col, 1);
  }
}

}  // namespace quillary::fldnames

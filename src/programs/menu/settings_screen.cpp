// Option 12: the settings a user makes once.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>

#include "core/printer_codes.h"
#include "core/records.h"
#include "programs/menu/contract.h"
#include "programs/menu/screens.h"
#include "programs/menu/ui.h"

namespace quillary::menu {

namespace {

constexpr int kPromptRow = 18, kWorkRow = 20, kNoteCol = 44;
// The printer-type list takes rows 4 to 21: its question is asked below it.
constexpr int kPrinterListRow = 4, kPrinterWorkRow = 23;

// Gives -1 for text that is not wholly a number, such as an empty one, or that overflows a long.
// The ranges asked for here start at 1, so ask_number refuses -1 like other numbers out of range.
long parse_number(const std::string& t) {
  long n = -1;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  return (ec == std::errc() && p == t.data() + t.size()) ? n : -1;
}

std::string display_name(int display_type) {
  return display_type == kMonochromeDisplay ? "MONOCHROME" : "COLOUR";
}

// The longest leading part of a text, up to one of its separators, that fits the note's
// room, so that no note ends in a cut word.
std::string note_part(const std::string& text) {
  // Columns 44 to 80 give 37 characters.
  constexpr std::size_t room = 80 - kNoteCol + 1;
  if (text.size() <= room) return text;
  std::size_t best = 0;
  for (const char* sep : {" | ", " (", ", "}) {
    // A separator at position `at` leaves a part of `at` characters, so 37 still fits. The latest
    // one found wins: in a 50-character text with ", " at 20 and " (" at 33, the first 33
    // characters are kept.
    for (std::size_t at = text.find(sep); at != std::string::npos && at <= room;
         at = text.find(sep, at + 1))
      best = std::max(best, at);
  }
  return text.substr(0, best > 0 ? best : room);
}

void setting_line(core::Session& s, int row, const std::string& label, const std::string& value,
                  const std::string& note) {
  std::string l = label;
  // Pads the label with dots, or cuts it, to 30 characters: from column 3 that ends at 32, and
  // after one blank the value starts at 34 on each row.
  l.resize(30, '.');
  ui::at(s, row, 3, l + " ");
  ui::bright(s);
  s.screen.print(value);
  ui::text(s);
  // Values are up to 8 characters (a data-set name) from column 34: the note begins two
  // blanks after the longest.
  if (!note.empty()) ui::at(s, row, kNoteCol, note.substr(0, 80 - kNoteCol + 1));
}

std::string codes_set(const Settings& st) {
  int n = 0;
  for (const std::string& c : st.user_codes) n += !c.empty();
  return std::to_string(n) + " of 8";
}

void draw_settings(core::Session& s, const Settings& st) {
  ui::text(s);
  s.screen.cls();
  ui::title(s, "SETTINGS", kSettingsOption);
  core::DisketteCapacity d = core::diskette_capacity(st.diskette_type);
  setting_line(s, 4, "1. PRINTER-TYPE", std::to_string(st.printer_type),
               note_part(core::printer_codes_summary(st.printer_type)));
  setting_line(s, 6, "2. DISPLAY-TYPE", display_name(st.display_type), "");
  setting_line(s, 8, "3. DISKETTE-TYPE", st.diskette_type,
               std::string(d.label) + ", " + std::to_string(d.entries) + " Entries");
  setting_line(s, 10, "4. CAPACITY (Entries)", std::to_string(st.capacity), "at most 65535");
  setting_line(s, 12, "5. DATA-SET", st.data_set, "choose another or create one");
  setting_line(s, 14, "6. TYPE-17 PRINTER-CODES", codes_set(st), "your printer's own codes");
  ui::at(s, 16, 1, "The settings are kept in the data directory and used by every option.");
  // The prompt is printed last, because settings_screen takes the column of the answer from where
  // the cursor is left.
  ui::at(s, kPromptRow, 1, "ENTER the NUMBER (1-6) of a SETTING to CHANGE, or ");
  s.screen.print(ui::enter_symbol());
  s.screen.print(" for the MAIN-MENU:");
}

// Reads a number from `low` to `high` at the work row; nothing for Enter alone or F1.
std::optional<long> ask_number(
    core::Session& s, const std::string& prompt, int width, long low, long high,
    const std::string& range_error,
    const std::function<std::optional<std::string>(long)>& extra_check = nullptr,
    int work_row = kWorkRow) {
  ui::clear_rows(s, work_row, 24);
  ui::at(s, work_row, 1, prompt);
  int col = s.screen.col() + 1;
  for (;;) {
    core::FieldAnswer a =
        core::read_field_answer(s, work_row, col, width, core::FieldChars::kDigits);
    if (a.left || a.text.empty()) return std::nullopt;
    long n = parse_number(a.text);
    if (extra_check) {
      // The extra check comes before the range test, so its own message is the one shown when both
      // would refuse the number.
      if (auto e = extra_check(n)) {
        ui::error_line(s, *e);
        continue;
      }
    }
    if (n < low || n > high) {
      ui::error_line(s, range_error);
      continue;
    }
    return n;
  }
}

void change_printer(core::Session& s, Settings& st) {
  ui::clear_rows(s, 3, 24);
  ui::heading(s);
  ui::at(s, 3, 1, "PRINTER-TYPES");
  ui::text(s);
  s.screen.print(" and the control codes each type sends:");
  // One type a row, by what its codes do, so that the type whose codes the printer's
  // manual lists can be found.
  for (int t = core::kFirstPrinterType; t <= core::kLastPrinterType; ++t) {
    char num[8];
    std::snprintf(num, sizeof num, "%2d  ", t);
    ui::bright(s);
    ui::at(s, kPrinterListRow + t - 1, 1, num);
    ui::text(s);
    s.screen.print(core::printer_codes_summary(t));
  }
  auto n =
      ask_number(s, "ENTER the PRINTER-TYPE (1-18):", 2, 1, 18,
                 "ERROR. Printer-Type must be from 1 to 18. RE-ENTER.", nullptr, kPrinterWorkRow);
  // F1 or Enter alone gives no number, and the old type stays.
  if (n) st.printer_type = static_cast<int>(*n);
}

void change_display(core::Session& s, Settings& st) {
  ui::clear_rows(s, kWorkRow, 24);
  ui::at(s, kWorkRow, 1, "Press `C' for a COLOUR display or `M' for a MONOCHROME display: ");
  int col = s.screen.col() + 1;
  for (;;) {
    char c = ui::one_key(s, kWorkRow, col, col - 1);
    if (c == 'C') st.display_type = kColourDisplay;
    if (c == 'M') st.display_type = kMonochromeDisplay;
    if (c == 'C' || c == 'M' || c == 27) return;
    ui::error_line(s, "ERROR. Answer must be either a `C'(Colour) OR an `M'(Monochrome), Only.");
  }
}

void change_diskette(core::Session& s, Settings& st) {
  ui::clear_rows(s, 3, 24);
  ui::heading(s);
  ui::at(s, 3, 1, "DISKETTE-TYPES");
  ui::text(s);
  for (int t = 1; t <= 4; ++t) {
    core::DisketteCapacity d = core::diskette_capacity(std::to_string(t));
    ui::bright(s);
    // Types 1 to 4 go on rows 6, 8, 10 and 12, clear of the question on row 20.
    ui::at(s, 4 + 2 * t, 3, std::to_string(t) + "  ");
    ui::text(s);
    s.screen.print(std::string(d.label) + ", " + std::to_string(d.entries) +
                   " Entries per Diskette");
  }
  auto n = ask_number(s, "ENTER the DISKETTE-TYPE (1-4):", 1, 1, 4,
                      "ERROR. Diskette-Type must be from 1 to 4. RE-ENTER.");
  if (n) st.diskette_type = std::to_string(*n);
}

void change_capacity(core::Session& s, Settings& st) {
  // Data entry refuses a new entry once the data set holds its capacity: a capacity below
  // what it holds already would only fail there, at the first entry stored.
  const long entries = master_entry_count(s.files, st.data_set);
  // Runs inside ask_number for each number typed. With 500 entries stored, 499 is refused and 500
  // is accepted, if capacity_error has no objection.
  auto check = [entries](long n) -> std::optional<std::string> {
    if (auto e = capacity_error(n)) return e;
    if (n < entries)
      return "ERROR. The Data-Set holds " + std::to_string(entries) +
             " Entries: the Capacity may NOT be less. RE-ENTER.";
    return std::nullopt;
  };
  auto n = ask_number(s, "ENTER the CAPACITY of the Data-Set in Entries (1-65535):", 6, 1,
                      kMaxCapacity, "", check);
  if (n) st.capacity = *n;
}

// The type-17 codes screen: one code a row by what it does, in the escaped form, which is
// also how a code is typed.
constexpr int kCodeRow = 4, kCodeCol = 28, kCodePromptRow = 21, kCodeWorkRow = 23;

void draw_codes(core::Session& s, const Settings& st) {
  ui::text(s);
  s.screen.cls();
  ui::title(s, "PRINTER-TYPE 17: YOUR PRINTER'S CONTROL-CODES", kSettingsOption);
  for (int k = 1; k <= core::kPrinterCodeCount; ++k) {
    std::string label = std::to_string(k) + ". " +
                        std::string(core::printer_code_name(static_cast<core::PrinterCode>(k - 1)));
    // 24 characters from column 3 and one blank put the code at column 28. With two rows to a
    // code, the eighth comes on row 18, just above the help text.
    label.resize(kCodeCol - 4, '.');
    ui::at(s, kCodeRow + 2 * (k - 1), 3, label + " ");
    std::string shown = core::escape_printer_code(st.user_codes[static_cast<std::size_t>(k - 1)]);
    // A code too long for its row ends in ">" there; the whole of it is kept.
    constexpr std::size_t room = 80 - kCodeCol + 1;
    // The room is 53 characters: a code of 60 shows its first 52 and the mark. The cut is made in
    // the copy `shown`, not in `st`.
    if (shown.size() > room) shown = shown.substr(0, room - 1) + ">";
    ui::bright(s);
    s.screen.print(shown.empty() ? std::string("(none)") : shown);
    ui::text(s);
  }
  ui::at(s, 19, 1,
         "Codes are typed as text: \\e is ESC, \\xHH the byte of hex HH, \\\\ a backslash.");
  // Printed last, because change_codes takes the answer's column from where the cursor is left.
  ui::at(s, kCodePromptRow, 1, "ENTER the NUMBER (1-8) of a CODE to CHANGE, or ");
  s.screen.print(ui::enter_symbol());
  s.screen.print(" for the SETTINGS:");
}

void change_code(core::Session& s, Settings& st, int k) {
  ui::clear_rows(s, kCodeWorkRow, 24);
  ui::at(s, kCodeWorkRow, 1, "CODE " + std::to_string(k) + " (");
  s.screen.print(ui::enter_symbol());
  s.screen.print(" alone: NO code, Esc: keep):");
  // The answer has row 24 to itself, as a code in escaped form can take up to four typed
  // characters for one byte.
  const int row = kCodeWorkRow + 1, width = 79;
  for (;;) {
    core::FieldAnswer a = core::read_field_answer(s, row, 1, width, core::FieldChars::kAny);
    // F1 or Esc keeps the old code. Enter alone does not: it goes on as empty text through
    // unescape_printer_code, where ask_number would treat it as leaving.
    if (a.left) return;
    // `\x41' is stored as the one byte A, while `\x4' is refused because it lacks a second hex
    // digit.
    auto code = core::unescape_printer_code(a.text);
    if (!code) {
      ui::error_line(
          s, "ERROR. A `\\' must be followed by `e', `\\' or `x' and 2 hex digits. RE-ENTER.");
      continue;
    }
    // `k` must be 1 to 8, which change_codes has checked. The change is held in `st` until
    // change_codes returns and settings_screen saves it.
    st.user_codes[static_cast<std::size_t>(k - 1)] = *code;
    return;
  }
}

// Repeats until F1 or Enter alone, so several codes can be changed before settings_screen writes
// them in one save. Each round draws the codes again, which shows the last change.
void change_codes(core::Session& s, Settings& st) {
  for (;;) {
    draw_codes(s, st);
    const int col = s.screen.col() + 1;
    int k = 0;
    while (k == 0) {
      core::FieldAnswer a =
          core::read_field_answer(s, kCodePromptRow, col, 1, core::FieldChars::kDigits);
      if (a.left || a.text.empty()) return;
      if (a.text[0] >= '1' && a.text[0] <= '8')
        k = a.text[0] - '0';
      else
        ui::error_line(s, "ERROR. Code-Number must be from 1 to 8. RE-ENTER.");
    }
    change_code(s, st, k);
  }
}

}  // namespace

// Each round draws the settings, takes a number, lets one change function edit `st`, and saves.
// The inner loop asks again without drawing when the number is wrong.
void settings_screen(core::Session& s, Settings& st) {
  for (;;) {
    draw_settings(s, st);
    int col = s.screen.col() + 1;
    char choice = 0;
    while (choice == 0) {
      core::FieldAnswer a =
          core::read_field_answer(s, kPromptRow, col, 1, core::FieldChars::kDigits);
      if (a.left || a.text.empty()) return;
      if (a.text[0] >= '1' && a.text[0] <= '6')
        choice = a.text[0];
      else
        ui::error_line(s, "ERROR. Setting-Number must be from 1 to 6. RE-ENTER.");
    }
    // A copy to compare with afterwards: leaving a question without a change writes no file.
    Settings before = st;
    switch (choice) {
      case '1':
        change_printer(s, st);
        break;
      case '2':
        change_display(s, st);
        break;
      case '3':
        change_diskette(s, st);
        break;
      case '4':
        change_capacity(s, st);
        break;
      case '6':
        change_codes(s, st);
        break;
      // Only '5' can reach this: the loop above lets through '1' to '6' and the rest have their
      // own case.
      default:
        if (auto name = choose_data_set(s, st.data_set, true)) st.data_set = *name;
        break;
    }
    // When saving fails, the change stays in `st` and so in use by run_menu; the screen is drawn
    // again because the question has overwritten parts of it.
    if (!(st == before) && !save_settings(s.files, st)) {
      draw_settings(s, st);
      ui::error_line(s, "ERROR. The settings could NOT be saved in the data directory.");
      ui::key_pause(s, 24, 1, " Press ANY Key to Continue. ");
    }
  }
}

}  // namespace quillary::menu

/*
 * Converts the menu settings to KEY=VALUE text and back, stores that text in MENU.SET, and
 * rebuilds settings from a chain state. Reading starts from a default Settings and lets each
 * accepted line overwrite one field, so a refused line costs only its own value. The same line
 * reader serves parse_settings, which wants the values, and settings_text_whole, which wants only
 * the verdict. The file functions turn standard exceptions into defaults or false, so callers must
 * look at the result to learn that something failed.
 */
#include "core/menu_settings.h"

#include <charconv>

namespace quillary::core {

namespace {

// The whole text must be the number: "17" is accepted, while "", "17 " and "17X" give nothing, as
// does a value too large for a long.
std::optional<long> parse_long(std::string_view v) {
  long n = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || p != v.data() + v.size()) return std::nullopt;
  return n;
}

bool valid_diskette_type(std::string_view v) {
  return v == "1" || v == "2" || v == "3" || v == "4";
}

std::string user_code_key(int k) { return "USER-CODE-" + std::to_string(k); }

// The code number 1 to 8 of a USER-CODE-k key; 0 for any other key.
int user_code_number(std::string_view key) {
  // Whole keys are compared, so "USER-CODE-9" and "USER-CODE-01" both give 0.
  for (int k = 1; k <= kPrinterCodeCount; ++k)
    if (key == user_code_key(k)) return k;
  return 0;
}

}  // namespace

std::string format_settings(const Settings& s) {
  std::string out;
  auto line = [&](const char* key, const std::string& value) {
    out += key;
    out += '=';
    out += value;
    out += "\r\n";
  };
  line("PRINTER-TYPE", std::to_string(s.printer_type));
  line("DISPLAY-TYPE", std::to_string(s.display_type));
  line("DISKETTE-TYPE", s.diskette_type);
  line("CAPACITY", std::to_string(s.capacity));
  line("DATA-SET", s.data_set);
  for (int k = 1; k <= kPrinterCodeCount; ++k)
    line(user_code_key(k).c_str(),
         escape_printer_code(s.user_codes[static_cast<std::size_t>(k - 1)]));
  return out;
}

namespace {

// Takes one line of the file into `s`; false when the line is no setting the menu knows.
bool take_setting(Settings& s, std::string_view line) {
  // The text is split at LF alone, so the CR of a CR LF ending is still here and would spoil the
  // number checks.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  auto eq = line.find('=');
  // An empty line counts as taken; text without "=" does not.
  if (eq == std::string_view::npos) return line.empty();
  std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
  auto n = parse_long(value);
  // A known key with a bad value fails its own test and falls through to the final refusal:
  // PRINTER-TYPE=19 leaves the type as it was.
  if (key == "PRINTER-TYPE" && n && *n >= 1 && *n <= 18) {
    s.printer_type = static_cast<int>(*n);
  } else if (key == "DISPLAY-TYPE" && n && (*n == kColourDisplay || *n == kMonochromeDisplay)) {
    s.display_type = static_cast<int>(*n);
  } else if (key == "DISKETTE-TYPE" && valid_diskette_type(value)) {
    s.diskette_type = std::string(value);
  } else if (key == "CAPACITY" && n && !capacity_error(*n)) {
    s.capacity = *n;
  } else if (key == "DATA-SET") {
    s.data_set = std::string(value);
  } else if (const int k = user_code_number(key); k > 0) {
    auto code = unescape_printer_code(value);
    // Refused before the assignment, so the code already in `s` stays.
    if (!code || code->size() > kMaxPrinterCodeBytes) return false;
    s.user_codes[static_cast<std::size_t>(k - 1)] = *code;
  } else {
    return false;
  }
  return true;
}

// Every line of the text through take_setting; false when one of them was not taken.
bool take_settings(Settings& s, std::string_view text) {
  bool whole = true;
  while (!text.empty()) {
    auto end = text.find('\n');
    // take_setting stands first so that it still runs after an earlier refusal; with the operands
    // swapped, one bad line would stop the reading of all later ones.
    whole = take_setting(s, text.substr(0, end)) && whole;
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return whole;
}

}  // namespace

Settings parse_settings(std::string_view text) {
  Settings s;
  // The verdict is dropped on purpose: refused lines simply leave the defaults.
  take_settings(s, text);
  return s;
}

bool settings_text_whole(std::string_view text) {
  Settings s;
  return take_settings(s, text);
}

Settings load_settings(const platform::FileSystem& files) {
  try {
    auto path = files.resolve(kSettingsFile);
    if (!std::filesystem::exists(path)) return Settings{};
    return parse_settings(platform::TextReader::read_all(path));
  } catch (const std::exception&) {
    return Settings{};
  }
}

bool settings_hold_user_codes(const platform::FileSystem& files) {
  try {
    auto path = files.resolve(kSettingsFile);
    if (!std::filesystem::exists(path)) return false;
    const std::string text = platform::TextReader::read_all(path);
    return text.find("USER-CODE-") != std::string::npos;
  } catch (const std::exception&) {
    return false;
  }
}

bool save_settings(const platform::FileSystem& files, const Settings& s) {
  try {
    platform::write_file_atomic(files.resolve(kSettingsFile), format_settings(s));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<std::string> capacity_error(long capacity) {
  if (capacity > kMaxCapacity)
    return "ERROR. Capacity may NOT be more than 65,535 Entries. RE-ENTER.";
  if (capacity < 1) return "ERROR. Capacity must be at least 1 Entry. RE-ENTER.";
  return std::nullopt;
}

Settings settings_from_state(const ChainState& state, const Settings& fallback) {
  Settings s = fallback;
  int printer = static_cast<int>(state.printer_type);
  // The state holds the type as a floating-point number; comparing it with its truncated form
  // refuses fractions, so 17.5 becomes 17, differs, and the fallback stays.
  if (printer >= 1 && printer <= 18 && printer == state.printer_type) s.printer_type = printer;
  int display = static_cast<int>(state.display_type);
  if (display == kColourDisplay || display == kMonochromeDisplay) s.display_type = display;
  if (valid_diskette_type(state.diskette_type)) s.diskette_type = state.diskette_type;
  long capacity = static_cast<long>(state.capacity);
  // The same whole-number test, then the limits of the settings screen: 65535 passes, 0 keeps the
  // fallback.
  if (capacity == state.capacity && !capacity_error(capacity)) s.capacity = capacity;
  if (!state.data_set_name.empty()) s.data_set = state.data_set_name;
  return s;
}

}  // namespace quillary::core

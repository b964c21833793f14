/*
 * Parses a key script completely into a list of items, then plays that list back as a console. One
 * position moves through the list: a read carries out the tokens it passes and hands over the next
 * key. Beeps and tones collect in one list with a mark at the last dump, so a dump reports just
 * what sounded since. A waiting read with no key left ends the run by throwing ScriptExhausted.
 * The handover text moves position, dump number and undumped sounds into another console, which
 * must hold the same script for the position to mean the same key.
 */
#include "platform/headless/headless_console.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/cp437.h"

namespace quillary::platform {

namespace {

struct NamedKey {
  const char* name;
  Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", keys::kEnter},  {"Esc", keys::kEsc},         {"Tab", keys::kTab},
    {"BS", keys::kBackspace}, {"S-Tab", keys::kShiftTab},  {"F1", keys::kF1},
    {"F2", keys::kF2},        {"F3", keys::kF3},           {"F4", keys::kF4},
    {"F5", keys::kF5},        {"F6", keys::kF6},           {"F7", keys::kF7},
    {"F8", keys::kF8},        {"F9", keys::kF9},           {"F10", keys::kF10},
    {"Up", keys::kUp},        {"Down", keys::kDown},       {"Left", keys::kLeft},
    {"Right", keys::kRight},  {"Home", keys::kHome},       {"End", keys::kEnd},
    {"PgUp", keys::kPgUp},    {"PgDn", keys::kPgDn},       {"Ins", keys::kIns},
    {"Del", keys::kDel},      {"C-Left", keys::kCtrlLeft}, {"C-End", keys::kCtrlEnd},
    {"lt", Key::byte('<')},
};

// Folds ASCII letters only, so "<enter>" and "<ENTER>" both match "Enter"; other bytes must be
// equal.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (low(a[i]) != low(b[i])) return false;
  }
  return true;
}

// The offset counts bytes from 0, not characters: in "é<x>" the bad token is at offset 2.
[[noreturn]] void bad(std::size_t offset, const std::string& what) {
  throw std::invalid_argument("key script: " + what + " at offset " + std::to_string(offset));
}

// The number of a <byte:N> or <scan:N> token, or -1 when it is not a decimal 0-255.
int token_number(std::string_view digits) {
  // Three digits at most keep v at 999 or below, so it cannot overflow. "007" gives 7; "256"
  // passes here and fails the range check at the end.
  if (digits.empty() || digits.size() > 3) return -1;
  int v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v <= 255 ? v : -1;
}

std::string sounds_line(const std::vector<std::string>& sounds, std::size_t from) {
  std::string line = "tones: ";
  if (from >= sounds.size()) return line + "none";
  for (std::size_t i = from; i < sounds.size(); ++i) {
    if (i > from) line += ", ";
    line += sounds[i];
  }
  return line;
}

}  // namespace

std::vector<ScriptItem> parse_key_script(const std::string& utf8) {
  std::vector<ScriptItem> items;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const char ch = utf8[pos];
    if (ch == '\n' || ch == '\r') {  // line ends only lay the script out
      ++pos;
      continue;
    }
    if (ch == '<') {
      const std::size_t close = utf8.find('>', pos + 1);
      const std::size_t next_open = utf8.find('<', pos + 1);
      // A second '<' before the '>' means the first was never closed: "<Up<F1>" is refused at
      // offset 0 instead of being read as one token named "Up<F1".
      if (close == std::string::npos || (next_open != std::string::npos && next_open < close))
        bad(start, "'<' without a token (write <lt> for the key '<')");
      const std::string_view name(utf8.data() + pos + 1, close - pos - 1);
      pos = close + 1;
      if (same_ignoring_case(name, "dump")) {
        items.emplace_back(DumpToken{});
        continue;
      }
      if (same_ignoring_case(name, "ahead")) {
        items.emplace_back(AheadToken{});
        continue;
      }
      bool found = false;
      for (const auto& nk : kNamedKeys) {
        if (same_ignoring_case(name, nk.name)) {
          items.emplace_back(nk.key);
          found = true;
          break;
        }
      }
      if (found) continue;
      // The size test wants at least one character after the colon, so "<byte:>" ends as an
      // unknown token.
      if (name.size() > 5 && same_ignoring_case(name.substr(0, 5), "byte:")) {
        const int n = token_number(name.substr(5));
        // Below 1 covers both the -1 of a malformed number and byte 0, which typed characters may
        // not produce either. A scan code may be 0.
        if (n < 1) bad(start, "<" + std::string(name) + "> needs a byte 1-255");
        items.emplace_back(Key::byte(static_cast<std::uint8_t>(n)));
        continue;
      }
      if (name.size() > 5 && same_ignoring_case(name.substr(0, 5), "scan:")) {
        const int n = token_number(name.substr(5));
        if (n < 0) bad(start, "<" + std::string(name) + "> needs a scan code 0-255");
        items.emplace_back(Key::ext(static_cast<std::uint8_t>(n)));
        continue;
      }
      bad(start, "unknown token <" + std::string(name) + ">");
    }
    const char32_t c = next_utf8(utf8, pos);
    // U+FFFD marks bytes that could not be decoded, but a script may also spell that character
    // properly as EF BF BD. Those three bytes are no malformed input and go on to the checks
    // below.
    if (c == 0xFFFD && !(pos - start == 3 && utf8.compare(start, 3, "\xEF\xBF\xBD") == 0))
      bad(start, "malformed UTF-8");
    // Must come before the plain conversion below, which would turn "♪" into byte 13, the same as
    // a real key press.
    if (c >= 0x80 && !typed_text_byte(c) && unicode_to_cp437(c)) {
      items.emplace_back(RefusedCharacter{});
      continue;
    }
    const auto b = unicode_to_cp437(c);
    if (!b || *b == 0) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(c));
      bad(start, std::string("character ") + hex + " has no key");
    }
    items.emplace_back(Key::byte(*b));
  }
  return items;
}

std::string screen_text(const Screen& screen) {
  std::string out;
  // 80 columns and a line feed fit in 82 bytes while the row is ASCII; other glyphs take more and
  // the string grows.
  out.reserve(Screen::kRows * 82);
  for (int r = 1; r <= Screen::kRows; ++r) {
    std::string row = cp437_to_utf8(screen.row_text(r));
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row;
    out += '\n';
  }
  return out;
}

HeadlessConsole::HeadlessConsole(std::vector<ScriptItem> script, std::filesystem::path screens_file)
    : script_(std::move(script)), screens_file_(std::move(screens_file)) {}

HeadlessConsole HeadlessConsole::from_script_text(const std::string& utf8,
                                                  std::filesystem::path screens_file) {
  return HeadlessConsole(parse_key_script(utf8), std::move(screens_file));
}

HeadlessConsole HeadlessConsole::from_script_file(const std::filesystem::path& keys_file,
                                                  std::filesystem::path screens_file) {
  std::ifstream in(keys_file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read the key script " + keys_file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return from_script_text(text.str(), std::move(screens_file));
}

// Nothing is shown between dumps; a screen becomes text only in dump().
void HeadlessConsole::present(const Screen&) {}

// Tokens before the next key take effect in script order: with "♪<dump>a" the beep is recorded
// first, so the dump lists it, and then 'a' is returned. They are used up even when no key
// follows.
std::optional<Key> HeadlessConsole::read_key(const Screen& screen, bool wait) {
  bool dumped = false;
  while (pos_ < script_.size() && !std::holds_alternative<Key>(script_[pos_])) {
    if (std::holds_alternative<DumpToken>(script_[pos_])) {
      dump(screen);
      dumped = true;
    }
    if (std::holds_alternative<RefusedCharacter>(script_[pos_])) beep();
    ++pos_;
  }
  if (pos_ < script_.size()) {
    // Rearms the idle poll, so the keyboard is found empty once more before the following key.
    found_empty_ = false;
    return std::get<Key>(script_[pos_++]);
  }
  if (!wait) return std::nullopt;
  // The run ends on this screen; a <dump> that ended the script has just written it.
  if (!dumped) dump(screen);
  throw ScriptExhausted{};
}

std::optional<Key> HeadlessConsole::read_key_idle(const Screen& screen) {
  bool ahead = false;
  // Looks ahead without moving pos_, so a <dump> before the key stays unwritten until read_key
  // passes it. For the script "ab" successive idle polls give nothing, a, nothing, b; for
  // "a<ahead>b" they give nothing, a, b.
  for (std::size_t i = pos_; i < script_.size() && !std::holds_alternative<Key>(script_[i]); ++i)
    if (std::holds_alternative<AheadToken>(script_[i])) ahead = true;
  if (!ahead && !found_empty_) {
    found_empty_ = true;
    return std::nullopt;
  }
  return read_key(screen, false);
}

void HeadlessConsole::beep() { sounds_.push_back("beep"); }

void HeadlessConsole::tone(int hz, int ticks) {
  sounds_.push_back(std::to_string(hz) + "Hz/" + std::to_string(ticks));
}

// The text is stored in dumps_ and the sound mark moved before the file is touched, so a failed
// write still leaves the dump in memory.
void HeadlessConsole::dump(const Screen& screen) {
  std::string text = "--- screen " + std::to_string(++dump_count_) + " " + program_ + " ---\n";
  text += screen_text(screen);
  text += sounds_line(sounds_, sounds_dumped_);
  text += '\n';
  sounds_dumped_ = sounds_.size();
  dumps_.push_back(text);
  if (screens_file_.empty()) return;
  // Appends, so dumps already in the file stay, including those of a program that handed over to
  // this one.
  std::ofstream out(screens_file_, std::ios::binary | std::ios::app);
  out << text;
  // Flushed before the test, since a full disk may show only when the buffer is written out.
  out.flush();
  if (!out) throw std::runtime_error("Cannot write the screens file " + screens_file_.string());
}

std::string HeadlessConsole::handover_state() const {
  // "HC1 position dumps", then one line per sound not yet dumped.
  std::string out = "HC1 " + std::to_string(pos_) + " " + std::to_string(dump_count_) + "\n";
  // One line per sound works because neither "beep" nor a tone such as "400Hz/4" contains a line
  // end.
  for (std::size_t i = sounds_dumped_; i < sounds_.size(); ++i) out += sounds_[i] + "\n";
  return out;
}

void HeadlessConsole::restore_handover_state(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  unsigned long long pos = 0;
  long dumps = 0;
  // Members are assigned only after the first line has parsed, so text in another form leaves the
  // console as it was.
  if (!(in >> magic >> pos >> dumps) || magic != "HC1" || dumps < 0) return;
  std::string line;
  std::getline(in, line);  // rest of the first line
  std::vector<std::string> carried;
  while (std::getline(in, line))
    if (!line.empty()) carried.push_back(line);
  // A position beyond this script is cut to its end, which leaves the console exhausted rather
  // than out of range.
  pos_ = std::min<std::size_t>(static_cast<std::size_t>(pos), script_.size());
  dump_count_ = static_cast<int>(dumps);
  sounds_ = std::move(carried);
  // The carried sounds are those not yet dumped, so the mark starts at 0 and the next dump lists
  // them all.
  sounds_dumped_ = 0;
}

}  // namespace quillary::platform

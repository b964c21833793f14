#include "platform/terminal/terminal_keys.h"

#include "platform/cp437.h"

namespace quillary::platform::terminal {
namespace {

bool usable(const char* cap) { return cap != nullptr && cap != reinterpret_cast<char*>(-1); }

// Keys curses has no standard code for, by the terminfo name of their capability.
struct NamedKey {
  const char* cap;
  Key key;
};
constexpr NamedKey kNamedKeys[] = {
    {"kLFT5", keys::kCtrlLeft}, {"kEND5", keys::kCtrlEnd}, {"kRIT5", Key::ext(116)},
    {"kHOM5", Key::ext(119)},   {"kNXT5", Key::ext(118)},  {"kPRV5", Key::ext(132)},
};

// What terminals commonly send, bound when the terminal description does not say so
// (under TERM=screen, for instance, the control-modified keys are missing from it).
struct RawKey {
  const char* seq;
  Key key;
};
constexpr RawKey kRawKeys[] = {
    {"\033[1;5D", keys::kCtrlLeft},
    {"\033O5D", keys::kCtrlLeft},
    {"\033[5D", keys::kCtrlLeft},
    {"\033Od", keys::kCtrlLeft},
    {"\033[1;5F", keys::kCtrlEnd},
    {"\033O5F", keys::kCtrlEnd},
    {"\033[4;5~", keys::kCtrlEnd},
    {"\033[8^", keys::kCtrlEnd},
    {"\033[1;5C", Key::ext(116)},
    {"\033O5C", Key::ext(116)},
    {"\033[5C", Key::ext(116)},
    {"\033Oc", Key::ext(116)},
    {"\033[1;5H", Key::ext(119)},
    {"\033O5H", Key::ext(119)},
    {"\033[1;5~", Key::ext(119)},
    {"\033[7^", Key::ext(119)},
    {"\033[6;5~", Key::ext(118)},
    {"\033[6^", Key::ext(118)},
    {"\033[5;5~", Key::ext(132)},
    {"\033[5^", Key::ext(132)},
    {"\033[Z", keys::kShiftTab},
    {"\033OP", keys::kF1},
    {"\033OQ", keys::kF2},
    {"\033OR", keys::kF3},
    {"\033OS", keys::kF4},
    {"\033[11~", keys::kF1},
    {"\033[12~", keys::kF2},
    {"\033[13~", keys::kF3},
    {"\033[14~", keys::kF4},
    {"\033[15~", keys::kF5},
    {"\033[17~", keys::kF6},
    {"\033[18~", keys::kF7},
    {"\033[19~", keys::kF8},
    {"\033[20~", keys::kF9},
    {"\033[21~", keys::kF10},
    {"\033[[A", keys::kF1},
    {"\033[[B", keys::kF2},
    {"\033[[C", keys::kF3},
    {"\033[[D", keys::kF4},
    {"\033[[E", keys::kF5},
    {"\033[A", keys::kUp},
    {"\033OA", keys::kUp},
    {"\033[B", keys::kDown},
    {"\033OB", keys::kDown},
    {"\033[C", keys::kRight},
    {"\033OC", keys::kRight},
    {"\033[D", keys::kLeft},
    {"\033OD", keys::kLeft},
    {"\033[H", keys::kHome},
    {"\033OH", keys::kHome},
    {"\033[1~", keys::kHome},
    {"\033[7~", keys::kHome},
    {"\033[F", keys::kEnd},
    {"\033OF", keys::kEnd},
    {"\033[4~", keys::kEnd},
    {"\033[8~", keys::kEnd},
    {"\033[2~", keys::kIns},
    {"\033[3~", keys::kDel},
    {"\033[5~", keys::kPgUp},
    {"\033[6~", keys::kPgDn},
    // The numeric keypad in application mode, where the terminal description does not
    // give its keys another meaning: the characters on its keys.
    {"\033Op", Key::byte('0')},
    {"\033Oq", Key::byte('1')},
    {"\033Or", Key::byte('2')},
    {"\033Os", Key::byte('3')},
    {"\033Ot", Key::byte('4')},
    {"\033Ou", Key::byte('5')},
    {"\033Ov", Key::byte('6')},
    {"\033Ow", Key::byte('7')},
    {"\033Ox", Key::byte('8')},
    {"\033Oy", Key::byte('9')},
    {"\033On", Key::byte('.')},
    {"\033Ok", Key::byte('+')},
    {"\033Om", Key::byte('-')},
    {"\033Oj", Key::byte('*')},
    {"\033Oo", Key::byte('/')},
    {"\033OM", keys::kEnter},
};

// Codes for sequences bound here; far above the ones curses gives to the terminal's
// extended capabilities.
constexpr int kFirstOwnCode = 0x7000;

std::optional<Key> standard_key(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(10))
    return Key::ext(static_cast<std::uint8_t>(scan::kF1 + (code - KEY_F(1))));
  switch (code) {
    case KEY_UP:
      return keys::kUp;
    case KEY_DOWN:
      return keys::kDown;
    case KEY_LEFT:
      return keys::kLeft;
    case KEY_RIGHT:
      return keys::kRight;
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND:
      return keys::kHome;
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT:
      return keys::kEnd;
    case KEY_PPAGE:
    case KEY_A3:
      return keys::kPgUp;
    case KEY_NPAGE:
    case KEY_C3:
      return keys::kPgDn;
    case KEY_IC:
      return keys::kIns;
    case KEY_DC:
      return keys::kDel;
    case KEY_BTAB:
      return keys::kShiftTab;
    case KEY_BACKSPACE:
      return keys::kBackspace;
    case KEY_ENTER:
      return keys::kEnter;
    default:
      return std::nullopt;
  }
}

}  // namespace

KeyDecoder::KeyDecoder() : next_code_(kFirstOwnCode) {
  for (const NamedKey& k : kNamedKeys) {
    const char* seq = tigetstr(const_cast<char*>(k.cap));
    if (usable(seq)) bind(seq, k.key);
  }
  for (const RawKey& k : kRawKeys) bind(k.seq, k.key);
}

void KeyDecoder::bind(const char* sequence, Key key) {
  int code = key_defined(sequence);
  if (code < 0) return;  // a prefix of a longer bound sequence, or ambiguous: leave it
  if (code == 0) {
    // Keys bound here share one code per key.
    for (const auto& [c, k] : extra_)
      if (k == key && c >= kFirstOwnCode) code = c;
    if (code == 0) code = next_code_++;
    if (define_key(sequence, code) != OK) return;
  }
  // A sequence the terminal description already names keeps that meaning.
  if (standard_key(code)) return;
  extra_.emplace(code, key);
}

std::optional<Key> KeyDecoder::decode(int rc, wint_t wc) const {
  if (rc == KEY_CODE_YES) {
    const auto it = extra_.find(static_cast<int>(wc));
    if (it != extra_.end()) return it->second;
    return standard_key(static_cast<int>(wc));
  }
  switch (wc) {
    case 0:
      return std::nullopt;  // would read as the start of an extended key
    case 10:
    case 13:
      return keys::kEnter;
    case 8:
    case 127:
      return keys::kBackspace;
    default:
      break;
  }
  if (wc < 128) return Key::byte(static_cast<std::uint8_t>(wc));
  if (const auto b = typed_text_byte(static_cast<char32_t>(wc))) return Key::byte(*b);
  return std::nullopt;
}

bool refused_character(int rc, wint_t wc) {
  if (rc != OK || wc < 128) return false;
  const auto c = static_cast<char32_t>(wc);
  return !typed_text_byte(c) && unicode_to_cp437(c).has_value();
}

std::optional<Key> function_key_after_esc(wint_t wc) {
  if (wc == L'0') return keys::kF10;
  if (wc >= L'1' && wc <= L'9') return Key::ext(static_cast<std::uint8_t>(scan::kF1 + (wc - L'1')));
  return std::nullopt;
}

}  // namespace quillary::platform::terminal

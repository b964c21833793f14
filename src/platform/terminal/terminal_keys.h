// Terminal keys to the system's key codes.
//
// Key map (for the README):
//   F1..F10               the function keys, or Esc then a digit 1..9, 0 within half a second
//                         (Alt+digit does the same), for terminals that send no F-keys
//   arrows, Home, End, PgUp, PgDn, Ins, Del, Shift-Tab, Ctrl-Left, Ctrl-End
//                         as labelled (Ctrl-Right, Ctrl-Home, Ctrl-PgUp, Ctrl-PgDn too)
//   Enter                 Enter or Return (13); Backspace 8 (also the terminal's 127)
//   Tab 9, Esc 27         a lone Esc arrives after the half second in which a digit may follow
//   Ctrl-C                leaves the system at once (the terminal is restored first)
//   typed characters      their code-page-437 byte (a letter the set lacks without its mark);
//                         characters outside that set are ignored, and the glyphs of the
//                         control bytes ("♪" of 13, "←" of 27) are refused with a beep
#pragma once

#include <map>
#include <optional>

#include "platform/keys.h"
#include "platform/terminal/curses_include.h"

namespace quillary::platform::terminal {

class KeyDecoder {
 public:
  // Binds the terminal's own sequences for the keys curses has no standard code for (the
  // control-modified cursor keys, looked up by capability name), and the common escape
  // sequences that terminals send whatever their description says. Needs keypad mode on.
  KeyDecoder();
  // The key for one get_wch result (rc OK or KEY_CODE_YES); nothing for keys the system has
  // no code for (mouse, F11, a character outside code page 437, NUL).
  std::optional<Key> decode(int rc, wint_t wc) const;

 private:
  void bind(const char* sequence, Key key);
  std::map<int, Key> extra_;  // curses key code -> key, for codes outside the standard set
  int next_code_;
};

// A typed character that is the glyph of a control byte (1-31, 127): the person means the
// character, which is no text, and never the key of that byte; the console beeps.
bool refused_character(int rc, wint_t wc);

// Esc then this character gives a function key (1..9 F1..F9, 0 F10), or nothing.
std::optional<Key> function_key_after_esc(wint_t wc);

}  // namespace quillary::platform::terminal

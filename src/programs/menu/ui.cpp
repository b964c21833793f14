/*
 * Draws the menu's fixed screen pieces and turns key presses into single characters. Colour is
 * shared state of the screen: at() prints in whatever colour was set last, so a caller picks the
 * colour just before it. title, clear_rows and key_pause set the normal colour again before they
 * end.
 */
#include "programs/menu/ui.h"

#include "core/screen_conventions.h"
#include "platform/keys.h"

namespace quillary::menu::ui {

using platform::Key;
namespace keys = platform::keys;

namespace colours = core::colours;

void text(core::Session& s) { core::set_colour(s.screen, colours::kNormal); }
void bright(core::Session& s) { core::set_colour(s.screen, colours::kBright); }
void reverse(core::Session& s) { core::set_colour(s.screen, colours::kReverse); }
void heading(core::Session& s) { core::set_colour(s.screen, colours::kHeading); }

void at(core::Session& s, int row, int col, std::string_view item) {
  s.screen.locate(row, col);
  s.screen.print(item);
}

std::string enter_symbol() { return core::enter_symbol(); }

void title(core::Session& s, std::string_view t, int option) {
  heading(s);
  at(s, 1, 1, t);
  if (option > 0) {
    text(s);
    at(s, 1, 70, "Option-# " + std::to_string(option));
  }
  heading(s);
  at(s, 2, 1, std::string(80, '-'));
  text(s);
}

void clear_rows(core::Session& s, int from, int to) {
  text(s);
  for (int r = from; r <= to; ++r) {
    s.screen.locate(r, 1);
    // 79 blanks: an 80th would move the cursor on (and scroll from row 24).
    s.screen.print(std::string(79, ' '));
    s.screen.put(r, 80, platform::Cell{});
  }
}

void error_line(core::Session& s, std::string_view message) {
  // Cutting at 79 characters keeps the message out of column 80; a shorter or empty one passes
  // unchanged.
  core::message_line(s, message.substr(0, 79));
}

void clear_error(core::Session& s) { core::clear_message_line(s); }

char one_key(core::Session& s, int row, int col, int echo_col) {
  s.screen.locate(row, col);
  s.screen.show_cursor(true);
  Key k = s.keyboard.wait_key();
  s.screen.show_cursor(false);
  // An old message on row 25 stays readable until a key arrives, and goes before the echo is
  // drawn.
  if (!s.screen.row_text(25).empty()) clear_error(s);
  char c;
  // F1 must be tested before extended(), or it would come back as 0 like the other extended keys.
  if (k == keys::kF1 || k == keys::kEsc)
    c = 27;
  else if (k.extended())
    c = 0;
  else if (k == keys::kEnter)
    c = '\r';
  else
    c = static_cast<char>(k.code >= 'a' && k.code <= 'z' ? k.code - 32 : k.code);
  if (echo_col > 0) {
    // Control codes echo as a blank. The unsigned cast keeps codes above 127 from counting as
    // negative, and so as below 32.
    char shown = (c == '\r' || c == 27 || c == 0 || static_cast<unsigned char>(c) < 32) ? ' ' : c;
    reverse(s);
    at(s, row, echo_col, std::string{' ', shown, ' '});
    text(s);
  }
  return c;
}

char key_pause(core::Session& s, int row, int col, std::string_view caption) {
  reverse(s);
  at(s, row, col, caption);
  text(s);
  s.screen.show_cursor(false);
  Key k = s.keyboard.wait_key();
  // F1 gives 27 as in one_key, but a message on row 25 is left standing here.
  if (k.extended()) return k == keys::kF1 ? 27 : 0;
  return static_cast<char>(k.code >= 'a' && k.code <= 'z' ? k.code - 32 : k.code);
}

}  // namespace quillary::menu::ui

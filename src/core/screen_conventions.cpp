/*
 * Asks questions and reads typed answers through the session's screen, keyboard and speaker.
 * Coloured text goes through print_in, which ends in the normal colours, so a caller names a
 * colour per call. The one-key questions turn a key into an answer byte, fold its case, echo it
 * and loop until the allowed set holds it. The longer readers gather text key by key up to Enter;
 * read_field_answer also wipes a message on row 25 at the next key. The rest draws rulers, shapes
 * the cursor, sounds tones and reads numbers from text.
 */
#include "core/screen_conventions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/keys.h"

namespace quillary::core {

using platform::Screen;

void set_colour(Screen& screen, Colour c) { screen.color(c.fg, c.bg); }

void print_in(Screen& screen, std::string_view text, Colour c) {
  set_colour(screen, c);
  screen.print(text);
  set_colour(screen, colours::kNormal);
}

void print_at(Screen& screen, int row, int col, std::string_view text, Colour c) {
  screen.locate(row, col);
  print_in(screen, text, c);
}

std::string enter_symbol() { return std::string("\x11\xC4\xC4\xD9"); }

void print_enter_symbol(Screen& screen) { screen.print(enter_symbol()); }

// Shifts every code above 96, not just letters: 'a' (97) becomes 65, but '{' (123) becomes 91 and
// 200 becomes 168. upper_letter leaves the last two alone.
std::uint8_t upper_above_96(std::uint8_t code) {
  return code > 96 ? static_cast<std::uint8_t>(code - 32) : code;
}

std::uint8_t upper_letter(std::uint8_t code) {
  return (code >= 'a' && code <= 'z') ? static_cast<std::uint8_t>(code - 32) : code;
}

namespace {

// The answer byte of a key: Enter counts as a blank; an extended key is no answer at all
// (byte 0, which no question allows).
std::uint8_t answer_byte(platform::Key key) {
  if (key.extended()) return 0;
  if (key.code == 13) return ' ';
  return key.code;
}

// Fills three cells from col, so the answer itself stands at col + 1; byte 0 shows as a blank.
void echo(Screen& screen, int row, int col, std::uint8_t answer) {
  std::string text = " ";
  text += static_cast<char>(answer == 0 ? ' ' : answer);
  text += ' ';
  print_at(screen, row, col, text, colours::kReverse);
}

bool allowed_answer(std::string_view allowed, std::uint8_t answer) {
  return answer != 0 && allowed.find(static_cast<char>(answer)) != std::string_view::npos;
}

void two_empty_lines(Screen& screen) {
  screen.newline();
  screen.newline();
}

}  // namespace

// The key is awaited wherever show_question leaves the cursor. Codes are folded before the
// comparison, so a lower-case letter in `allowed` can never match.
std::uint8_t ask_one_key_entryed(Session& session, const std::function<void()>& show_question,
                                 int echo_row, int echo_col, std::string_view allowed,
                                 std::string_view error_text) {
  Screen& screen = session.screen;
  if (show_question) show_question();
  for (;;) {
    screen.show_cursor(true);
    std::uint8_t answer = answer_byte(session.keyboard.wait_key());
    if (answer != 0) answer = upper_above_96(answer);
    echo(screen, echo_row, echo_col, answer);
    if (allowed_answer(allowed, answer)) return answer;
    two_empty_lines(screen);
    print_in(screen, error_text, colours::kBright);
    screen.newline();
    two_empty_lines(screen);
    // The question is drawn again from the top left corner, after the error text has been printed
    // below the echo.
    screen.locate(1, 1);
    if (show_question) show_question();
  }
}

std::uint8_t ask_one_key(Session& session, const OneKeyQuestion& q) {
  Screen& screen = session.screen;
  const int echo_row = q.echo_row > 0 ? q.echo_row : q.answer_row;
  // Starting one column to the left puts the middle cell of the echo on the answer position:
  // answer_col 40 gives 39. An answer in column 1 has no room for that, so its echo starts at 1.
  const int echo_col = q.echo_col > 0 ? q.echo_col : (q.answer_col > 1 ? q.answer_col - 1 : 1);
  for (;;) {
    // Repeated on each pass because the echo and the error text have moved the cursor.
    screen.locate(q.answer_row, q.answer_col);
    screen.show_cursor(true);
    std::uint8_t answer = answer_byte(session.keyboard.wait_key());
    if (answer != 0) answer = upper_letter(answer);
    echo(screen, echo_row, echo_col, answer);
    if (allowed_answer(q.allowed, answer)) return answer;
    if (q.before_error) q.before_error();
    if (q.error_row > 0) {
      print_at(screen, q.error_row, q.error_col, q.error_text, q.error_colour);
    } else {
      // echo_col + 3 is the first column after the three-cell echo; it is held to the last column
      // so that the cursor stays on the screen.
      screen.locate(echo_row, echo_col + 3 > Screen::kCols ? Screen::kCols : echo_col + 3);
      two_empty_lines(screen);
      print_in(screen, q.error_text, q.error_colour);
      screen.newline();
      two_empty_lines(screen);
    }
  }
}

// Cursor position and colours are put back afterwards, so this can be called in the middle of
// other output.
void clear_message_line(Session& session) {
  Screen& screen = session.screen;
  const int row = screen.row(), col = screen.col();
  const Colour before{screen.fg(), screen.bg()};
  print_at(screen, 25, 1, std::string(79, ' '), colours::kNormal);
  set_colour(screen, before);
  screen.locate(row, col);
}

void message_line(Session& session, std::string_view text, int col, Colour c, bool beep) {
  clear_message_line(session);
  if (beep) session.speaker.beep();
  if (col < 1) col = 1;
  // Row 25 never scrolls: the message is cut at column 80 rather than wrapped.
  const std::size_t room = static_cast<std::size_t>(Screen::kCols - col + 1);
  print_at(session.screen, 25, col, text.substr(0, room), c);
}

namespace {

// kName takes no blank or punctuation; kAny takes codes from 128 up as well.
bool accepted(std::uint8_t c, FieldChars chars) {
  switch (chars) {
    case FieldChars::kDigits:
      return c >= '0' && c <= '9';
    case FieldChars::kName:
      return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    case FieldChars::kAny:
      return c >= 32 && c != 127;
  }
  return false;
}

}  // namespace

// The second member of the result is true when the user left with F1, or with Esc on an empty
// field. Enter gives false even with no text, so callers must test the flag to tell the two apart.
FieldAnswer read_field_answer(Session& s, int row, int col, int width, FieldChars chars) {
  namespace keys = platform::keys;
  std::string typed;
  // Redraws the whole field, blank-filled to width. `typed` never grows past width, so the
  // subtraction cannot wrap. In a full field the cursor rests on the last cell: width 5 with 5
  // characters gives col + 4.
  auto draw = [&] {
    print_at(s.screen, row, col,
             typed + std::string(static_cast<std::size_t>(width) - typed.size(), ' '),
             colours::kReverse);
    set_colour(s.screen, colours::kNormal);
    s.screen.locate(row, col + static_cast<int>(std::min<std::size_t>(typed.size(), width - 1)));
  };
  s.screen.show_cursor(true);
  draw();
  for (;;) {
    const platform::Key k = s.keyboard.wait_key();
    // The key that wipes the message is still acted on below.
    if (!s.screen.row_text(25).empty()) {
      clear_message_line(s);
      draw();
    }
    if (k == keys::kF1) {
      s.screen.show_cursor(false);
      return FieldAnswer{"", true};
    }
    if (k == keys::kEnter) break;
    // The first Esc empties the field; only Esc on an empty field leaves it.
    if (k == keys::kEsc) {
      if (typed.empty()) {
        s.screen.show_cursor(false);
        return FieldAnswer{"", true};
      }
      typed.clear();
    } else if (k == keys::kBackspace) {
      if (typed.empty())
        s.speaker.beep();
      else
        typed.pop_back();
    } else if (!k.extended() && accepted(k.code, chars)) {
      if (static_cast<int>(typed.size()) >= width)
        s.speaker.beep();
      else
        typed += static_cast<char>(k.code);
    } else {
      s.speaker.beep();
    }
    draw();
  }
  s.screen.show_cursor(false);
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  return FieldAnswer{typed, false};
}

std::string read_typed_line(Session& session, int row, int col, std::size_t max_length,
                            platform::Attr attr) {
  return read_typed_line(session, row, col, max_length, attr, {});
}

// Unlike read_field_answer, this draws only the cells that change, drops refused keys silently,
// keeps trailing blanks and has no cancel key: Enter is the one way out.
std::string read_typed_line(Session& session, int row, int col, std::size_t max_length,
                            platform::Attr attr,
                            const std::function<void(platform::Key)>& on_extended) {
  Screen& screen = session.screen;
  std::string typed;
  screen.show_cursor(true);
  for (;;) {
    const int end = col + static_cast<int>(typed.size());
    screen.locate(row, end > Screen::kCols ? Screen::kCols : end);
    const platform::Key k = session.keyboard.wait_key();
    if (k.extended()) {
      if (on_extended) on_extended(k);
      continue;
    }
    if (k.code == 13) return typed;
    if (k.code == 8) {
      if (typed.empty()) continue;
      typed.pop_back();
      // After pop_back the new length is the offset of the removed character, so that cell is
      // blanked.
      screen.put(row, col + static_cast<int>(typed.size()), platform::Cell{' ', attr});
      continue;
    }
    // The text stops at max_length or at the last column, whichever comes first.
    if (k.code < 32 || typed.size() >= max_length || end > Screen::kCols) continue;
    screen.put(row, end, platform::Cell{k.code, attr});
    typed.push_back(static_cast<char>(k.code));
  }
}

// A row of 0 or less prints the caption at the current cursor position.
void key_pause(Session& session, std::string_view caption, int row, int col, Colour c) {
  Screen& screen = session.screen;
  if (row > 0) screen.locate(row, col > 0 ? col : 1);
  print_in(screen, caption, c);
  session.keyboard.wait_key();
}

std::string ruler_units(int width) {
  std::string out;
  for (int i = 1; i <= width; ++i) out += static_cast<char>('0' + i % 10);
  return out;
}

// Begins at position 10, which is why print_ruler sets it 9 columns to the right. Width 25 gives
// "1", nine blanks and "2", above units 10 and 20.
std::string ruler_tens(int width) {
  std::string out;
  for (int i = 10; i <= width / 10 * 10; ++i) {
    out += (i % 10 == 0) ? static_cast<char>('0' + (i / 10) % 10) : ' ';
  }
  return out;
}

void print_ruler(Screen& screen, int row, int col, int width) {
  if (width >= 10) print_at(screen, row, col + 9, ruler_tens(width), colours::kHeading);
  print_at(screen, row + 1, col, ruler_units(width), colours::kHeading);
}

void block_cursor(Session& session) {
  const int display = static_cast<int>(session.state.display_type);
  const int bottom = display == 13 ? 13 : 7;
  session.screen.cursor_shape(0, bottom);
  session.screen.show_cursor(true);
}

// Changes the shape only; block_cursor also makes the cursor visible.
void tall_cursor(Screen& screen) { screen.cursor_shape(2, 10); }

void tone_key_refused(Session& session) { session.speaker.tone(900, 4); }
void tone_field_full(Session& session) { session.speaker.tone(400, 4); }
void tone_no_room(Session& session) { session.speaker.tone(600, 4); }

// Reads the number at the start of the text and ignores what follows; no digits gives 0. Blanks
// between digits are skipped, so "1 2.5E2X" gives 1250.
double basic_val(std::string_view text) {
  std::string digits;
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  skip_blanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) digits += text[i++];
  bool point = false, any = false;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ' ' || ch == '\t') continue;
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      digits += ch;
      any = true;
    } else if (ch == '.' && !point) {
      digits += ch;
      point = true;
    } else {
      break;
    }
  }
  if (!any) return 0.0;
  // An exponent is taken only when digits follow it.
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    // A D exponent is rewritten with "e", the form strtod reads. "1E+" has no exponent digits and
    // stays 1.
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    const std::size_t digits_start = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
      exponent += text[j++];
    if (j > digits_start) digits += exponent;
  }
  const double value = std::strtod(digits.c_str(), nullptr);
  // A value too large for a double, such as "1E999", becomes 0 rather than infinity.
  return std::isfinite(value) ? value : 0.0;
}

}  // namespace quillary::core

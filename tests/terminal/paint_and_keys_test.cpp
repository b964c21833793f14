// The terminal back end's pieces on a curses screen that writes to /dev/null: how cells
// look for each kind of terminal, and how terminal keys become the system's key codes.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_paint.h"

namespace {

using quillary::platform::Cell;
using quillary::platform::Key;
using quillary::platform::make_attr;
using quillary::platform::terminal::ColourMode;
using quillary::platform::terminal::function_key_after_esc;
using quillary::platform::terminal::KeyDecoder;
using quillary::platform::terminal::Painter;
namespace keys = quillary::platform::keys;

// A curses screen of the named terminal type, not attached to any real terminal.
class CursesScreen {
 public:
  CursesScreen(const char* term, const char* ctype) {
    std::setlocale(LC_CTYPE, ctype);
    out_ = std::fopen("/dev/null", "w");
    in_ = std::fopen("/dev/null", "r");
    screen_ = newterm(term, out_, in_);
    if (screen_ != nullptr) {
      set_term(screen_);
      keypad(stdscr, TRUE);
    }
  }
  ~CursesScreen() {
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
    }
    std::fclose(out_);
    std::fclose(in_);
    std::setlocale(LC_CTYPE, "C");
  }
  bool ok() const { return screen_ != nullptr; }

 private:
  FILE* out_;
  FILE* in_;
  SCREEN* screen_;
};

struct Look {
  wchar_t ch;
  attr_t attrs;
  short fg, bg;  // curses colours of the pair; -1 when the terminal has no colours
};

Look look(const Painter& p, int fg, int bg, unsigned char ch = 'A') {
  const cchar_t cc = p.cell(Cell{ch, make_attr(fg, bg)});
  wchar_t wch[CCHARW_MAX + 1] = {};
  attr_t attrs = 0;
  short pair = 0;
  getcchar(&cc, wch, &attrs, &pair, nullptr);
  short f = -1, b = -1;
  if (p.mode() != ColourMode::kMono) pair_content(pair, &f, &b);
  return {wch[0], attrs & ~A_COLOR, f, b};
}

TEST(TerminalPaint, ColoursFollowWhatTheTerminalCanShow) {
  struct Case {
    const char* term;
    ColourMode mode;
    int fg, bg;
    attr_t want_attrs;  // of A_BOLD | A_REVERSE | A_BLINK | A_DIM
    short want_fg, want_bg;
  };
  const Case cases[] = {
      // 16 colours: bright foregrounds are colours 8-15, PC blue is the terminal's 4, brown 3
      {"tmux-256color", ColourMode::kSixteen, 14, 0, 0, 11, 0},
      {"tmux-256color", ColourMode::kSixteen, 1, 4, 0, 4, 1},
      {"tmux-256color", ColourMode::kSixteen, 6, 0, 0, 3, 0},
      {"tmux-256color", ColourMode::kSixteen, 8, 0, 0, 8, 0},
      {"tmux-256color", ColourMode::kSixteen, 31, 0, A_BLINK, 15, 0},
      {"tmux-256color", ColourMode::kSixteen, 16, 7, A_BLINK, 0, 7},
      // 8 colours: bold stands in for bright, dark grey becomes dim light grey
      {"screen", ColourMode::kEightBold, 14, 0, A_BOLD, COLOR_YELLOW, COLOR_BLACK},
      {"screen", ColourMode::kEightBold, 3, 0, 0, COLOR_CYAN, COLOR_BLACK},
      {"screen", ColourMode::kEightBold, 0, 7, 0, COLOR_BLACK, COLOR_WHITE},
      {"screen", ColourMode::kEightBold, 8, 0, A_DIM, COLOR_WHITE, COLOR_BLACK},
      {"screen", ColourMode::kEightBold, 31, 0, A_BOLD | A_BLINK, COLOR_WHITE, COLOR_BLACK},
      // no colours: bold for bright, reverse for a light background
      {"vt100", ColourMode::kMono, 7, 0, 0, -1, -1},
      {"vt100", ColourMode::kMono, 15, 0, A_BOLD, -1, -1},
      {"vt100", ColourMode::kMono, 0, 7, A_REVERSE, -1, -1},
      {"vt100", ColourMode::kMono, 31, 0, A_BOLD | A_BLINK, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.fg) + "," + std::to_string(c.bg));
    CursesScreen screen(c.term, "C.UTF-8");
    ASSERT_TRUE(screen.ok());
    const Painter p;
    EXPECT_EQ(p.mode(), c.mode);
    const Look l = look(p, c.fg, c.bg);
    EXPECT_EQ(l.ch, L'A');
    EXPECT_EQ(l.attrs & (A_BOLD | A_REVERSE | A_BLINK | A_DIM), c.want_attrs);
    EXPECT_EQ(l.fg, c.want_fg);
    EXPECT_EQ(l.bg, c.want_bg);
  }
}

TEST(TerminalPaint, GlyphsOfTheCharacterSet) {
  CursesScreen screen("tmux-256color", "C.UTF-8");
  ASSERT_TRUE(screen.ok());
  const Painter p;
  const struct {
    unsigned char byte;
    wchar_t glyph;
  } cases[] = {{196, L'─'}, {179, L'│'}, {218, L'┌'}, {217, L'┘'}, {17, L'◄'},
               {24, L'↑'},  {130, L'é'}, {0, L' '},   {'a', L'a'}, {219, L'█'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(look(p, 7, 0, c.byte).ch, c.glyph);
  }
  // Text in its background's colour shows as blanks.
  EXPECT_EQ(look(p, 0, 0, 'X').ch, L' ');
  EXPECT_EQ(look(p, 7, 7, 'X').ch, L' ');
}

TEST(TerminalPaint, WithoutUnicodeAsciiStandsIn) {
  // A terminal that takes no UTF-8 gets plain ASCII for what its character set lacks, never
  // UTF-8 bytes and never the terminal's own line-drawing set.
  CursesScreen screen("vt100", "C");
  ASSERT_TRUE(screen.ok());
  const Painter p;
  const struct {
    unsigned char byte;
    wchar_t shown;
  } cases[] = {{196, L'-'}, {205, L'='}, {179, L'|'}, {186, L'|'}, {218, L'+'}, {217, L'+'},
               {197, L'+'}, {201, L'+'}, {17, L'<'},  {16, L'>'},  {24, L'^'},  {25, L'v'},
               {219, L'#'}, {176, L'#'}, {130, L'e'}, {142, L'A'}, {164, L'n'}, {225, L's'},
               {224, L'?'}, {'a', L'a'}, {0, L' '}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    const Look l = look(p, 7, 0, c.byte);
    EXPECT_EQ(l.ch, c.shown);
    EXPECT_EQ(l.attrs & A_ALTCHARSET, 0u);
    EXPECT_EQ(p.shows(c.byte), c.byte == 0 || (c.byte >= 32 && c.byte < 127));
  }
}

TEST(TerminalKeys, ControlCursorKeysAreFoundForEachTerminal) {
  struct Case {
    const char* term;
    const char* sequence;
    Key key;
  };
  const Case cases[] = {
      {"tmux-256color", "\033[1;5D", keys::kCtrlLeft},  // its kLFT5
      {"tmux-256color", "\033[1;5F", keys::kCtrlEnd},   // its kEND5
      {"screen", "\033[1;5D", keys::kCtrlLeft},         // not in its description
      {"screen", "\033[1;5F", keys::kCtrlEnd},
      {"screen", "\033O5D", keys::kCtrlLeft},
      {"screen", "\033[Z", keys::kShiftTab},
      {"screen", "\033[21~", keys::kF10},
      {"screen", "\033OA", keys::kUp},
      {"screen", "\033[A", keys::kUp},
      {"screen", "\033[1~", keys::kHome},
      {"vt100", "\033[1;5D", keys::kCtrlLeft},
      {"vt100", "\033[6~", keys::kPgDn},
      {"screen", "\033Ox", Key::byte('8')},  // keypad 8 in application mode
      {"screen", "\033Om", Key::byte('-')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + (c.sequence + 1));
    CursesScreen screen(c.term, "C.UTF-8");
    ASSERT_TRUE(screen.ok());
    const KeyDecoder decoder;
    const int code = key_defined(c.sequence);
    ASSERT_GT(code, 0);
    EXPECT_EQ(decoder.decode(KEY_CODE_YES, static_cast<wint_t>(code)), c.key);
  }
}

TEST(TerminalKeys, CharactersAndStandardKeys) {
  CursesScreen screen("screen", "C.UTF-8");
  ASSERT_TRUE(screen.ok());
  const KeyDecoder d;
  const struct {
    int rc;
    wint_t wc;
    std::optional<Key> key;
  } cases[] = {
      {OK, L'a', Key::byte('a')},
      {OK, 13, keys::kEnter},
      {OK, 10, keys::kEnter},
      {OK, 127, keys::kBackspace},
      {OK, 8, keys::kBackspace},
      {OK, 9, keys::kTab},
      {OK, 27, keys::kEsc},
      {OK, L'é', Key::byte(130)},
      {OK, L'Ä', Key::byte(142)},
      {OK, L'½', Key::byte(171)},
      {OK, L'─', Key::byte(196)},
      {OK, L'€', std::nullopt},    // not in the PC character set
      {OK, L'ø', Key::byte('o')},  // a letter the set lacks, without its mark
      {OK, L'♪', std::nullopt},    // the glyph of 13 is no Enter
      {OK, L'←', std::nullopt},    // the glyph of 27 is no Esc
      {OK, L'⌂', std::nullopt},    // the glyph of 127 is no Backspace
      {OK, 0, std::nullopt},       // would read as the start of an extended key
      {KEY_CODE_YES, KEY_F(1), keys::kF1},
      {KEY_CODE_YES, KEY_F(10), keys::kF10},
      {KEY_CODE_YES, KEY_F(11), std::nullopt},
      {KEY_CODE_YES, KEY_BTAB, keys::kShiftTab},
      {KEY_CODE_YES, KEY_BACKSPACE, keys::kBackspace},
      {KEY_CODE_YES, KEY_ENTER, keys::kEnter},
      {KEY_CODE_YES, KEY_HOME, keys::kHome},
      {KEY_CODE_YES, KEY_END, keys::kEnd},
      {KEY_CODE_YES, KEY_PPAGE, keys::kPgUp},
      {KEY_CODE_YES, KEY_NPAGE, keys::kPgDn},
      {KEY_CODE_YES, KEY_IC, keys::kIns},
      {KEY_CODE_YES, KEY_DC, keys::kDel},
      {KEY_CODE_YES, KEY_MOUSE, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rc) + " " + std::to_string(c.wc));
    EXPECT_EQ(d.decode(c.rc, c.wc), c.key);
  }
  // The glyphs of control bytes are refused with a beep; other characters are not.
  using quillary::platform::terminal::refused_character;
  EXPECT_TRUE(refused_character(OK, L'♪'));
  EXPECT_TRUE(refused_character(OK, L'☺'));
  EXPECT_TRUE(refused_character(OK, L'⌂'));
  EXPECT_FALSE(refused_character(OK, 13));
  EXPECT_FALSE(refused_character(OK, L'é'));
  EXPECT_FALSE(refused_character(OK, L'€'));
  EXPECT_FALSE(refused_character(KEY_CODE_YES, KEY_F(1)));
}

TEST(TerminalKeys, EscThenDigitIsAFunctionKey) {
  EXPECT_EQ(function_key_after_esc(L'1'), keys::kF1);
  EXPECT_EQ(function_key_after_esc(L'5'), keys::kF5);
  EXPECT_EQ(function_key_after_esc(L'9'), keys::kF9);
  EXPECT_EQ(function_key_after_esc(L'0'), keys::kF10);
  EXPECT_EQ(function_key_after_esc(L'a'), std::nullopt);
  EXPECT_EQ(function_key_after_esc(27), std::nullopt);
}

}  // namespace

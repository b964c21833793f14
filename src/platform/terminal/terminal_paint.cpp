#include "platform/terminal/terminal_paint.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwchar>

#include "platform/cp437.h"

namespace quillary::platform::terminal {
namespace {

// The PC palette (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// then the bright eight) in the terminal's ANSI order (0 black, 1 red, 2 green, 3 yellow, 4
// blue, 5 magenta, 6 cyan, 7 white).
constexpr short kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

short ansi(int pc_colour) {
  return static_cast<short>(kAnsiOf[pc_colour & 7] + ((pc_colour & 8) ? 8 : 0));
}

bool usable(const char* cap) { return cap != nullptr && cap != reinterpret_cast<char*>(-1); }

// The ASCII character that stands in for a glyph the locale's character set lacks: lines
// become - = |, corners and crossings +, arrows and triangles < > ^ v, blocks and shades #,
// a letter with a mark the letter without it; '?' for the rest.
struct StandIn {
  const char32_t* glyphs;
  char ascii;
};
constexpr StandIn kStandIns[] = {
    {U"─", '-'},          {U"═", '='},
    {U"│║", '|'},         {U"┌┐└┘├┤┬┴┼╔╗╚╝╠╣╦╩╬╒╓╕╖╘╙╛╜╞╟╡╢╤╥╧╨╪╫", '+'},
    {U"░▒▓█▄▌▐▀■▬", '#'}, {U"←◄", '<'},
    {U"→►", '>'},         {U"↑▲", '^'},
    {U"↓▼", 'v'},         {U"↕", '|'},
    {U"↔", '-'},          {U"·∙•◘○◙", '.'},
    {U"≤«", '<'},         {U"≥»", '>'},
    {U"±", '+'},          {U"≡", '='},
    {U"≈", '~'},          {U"÷", '/'},
    {U"°", 'o'},          {U"¡", '!'},
    {U"¿", '?'},          {U"¢", 'c'},
    {U"ƒ", 'f'},          {U"²", '2'},
    {U"ⁿ", 'n'},          {U"ß", 's'},
    {U"\u00A0", ' '},
};

wchar_t ascii_stand_in(char32_t g) {
  if (g < 0x80) return static_cast<wchar_t>(g);
  for (const StandIn& s : kStandIns)
    for (const char32_t* p = s.glyphs; *p != 0; ++p)
      if (*p == g) return static_cast<wchar_t>(s.ascii);
  if (const auto plain = unmarked_letter(g)) return static_cast<wchar_t>(*plain);
  return L'?';
}

}  // namespace

Painter::Painter() {
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 129) {
      mode_ = ColourMode::kSixteen;
      for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 8; ++bg) init_pair(pair_for(fg, bg), ansi(fg), ansi(bg));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      mode_ = ColourMode::kEightBold;
      for (int fg = 0; fg < 8; ++fg)
        for (int bg = 0; bg < 8; ++bg)
          if (fg != 0 || bg != 0) init_pair(pair_for(fg, bg), ansi(fg), ansi(bg));
    }
  }
  has_blink_ = usable(tigetstr(const_cast<char*>("blink")));

  char mb[MB_LEN_MAX];
  for (int b = 0; b < 256; ++b) {
    const char32_t g = b == 0 ? U' ' : cp437_to_unicode(static_cast<Byte>(b));
    std::mbstate_t st{};
    const wchar_t w = static_cast<wchar_t>(g);
    const bool showable =
        std::wcrtomb(mb, w, &st) != static_cast<std::size_t>(-1) && wcwidth(w) == 1;
    shown_[b] = showable;
    glyph_[b] = showable ? w : ascii_stand_in(g);
  }
}

short Painter::pair_for(int fg, int bg) const {
  if (mode_ == ColourMode::kSixteen) return static_cast<short>(1 + fg * 8 + bg);
  // Eight colours: 63 pairs are enough because black on black never needs one (such text
  // is invisible, drawn as blanks).
  return static_cast<short>((fg & 7) * 8 + bg);
}

cchar_t Painter::cell(Cell c) const {
  int fg = c.attr & 15;
  const int bg = (c.attr >> 4) & 7;
  const bool blink = (c.attr & 0x80) != 0;
  wchar_t text[2] = {glyph_[c.ch], 0};
  // Text in the colour of its background cannot be seen; a blank shows exactly that and
  // needs no colour pair of its own.
  const bool invisible = fg == bg;
  if (invisible) {
    text[0] = L' ';
    fg = bg == 7 ? 0 : 7;
  }

  attr_t attrs = A_NORMAL;
  short pair = 0;
  switch (mode_) {
    case ColourMode::kSixteen:
      pair = pair_for(fg, bg);
      break;
    case ColourMode::kEightBold:
      if (fg == 8 && bg == 0) {
        // Dark grey on black: dim white, since bold black may not show at all.
        pair = pair_for(7, 0);
        attrs |= A_DIM;
      } else {
        pair = pair_for(fg, bg);
        if (fg & 8) attrs |= A_BOLD;
      }
      break;
    case ColourMode::kMono:
      if (bg != 0) attrs |= A_REVERSE;
      if (fg & 8) attrs |= A_BOLD;
      break;
  }
  if (blink && !invisible) attrs |= has_blink_ ? A_BLINK : A_UNDERLINE;

  cchar_t out{};
  setcchar(&out, text, attrs, pair, nullptr);
  return out;
}

}  // namespace quillary::platform::terminal

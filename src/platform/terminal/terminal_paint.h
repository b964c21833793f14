// How a screen cell looks on the terminal: the glyph of its CP437 byte and the curses
// attributes and colour pair of its attribute byte, chosen once for what the terminal can do.
#pragma once

#include <array>

#include "platform/screen.h"
#include "platform/terminal/curses_include.h"

namespace quillary::platform::terminal {

// What the terminal offers for colour: 16 foregrounds on 8 backgrounds; 8 colours with bold
// standing in for the bright half; or none (bold for bright, reverse for a light background).
enum class ColourMode { kSixteen, kEightBold, kMono };

class Painter {
 public:
  // Reads the terminal's colour and attribute capabilities; needs curses started.
  Painter();

  ColourMode mode() const { return mode_; }
  // The curses cell for one screen cell.
  cchar_t cell(Cell c) const;
  // Whether the locale's character set has the glyph of this CP437 byte (else an ASCII
  // stand-in shows).
  bool shows(Byte b) const { return shown_[b]; }

 private:
  short pair_for(int fg, int bg) const;

  ColourMode mode_ = ColourMode::kMono;
  bool has_blink_ = false;
  // Per CP437 byte: the glyph to show, or its ASCII stand-in when the locale's character set
  // lacks it (a terminal that does not take UTF-8).
  std::array<wchar_t, 256> glyph_{};
  std::array<bool, 256> shown_{};
};

}  // namespace quillary::platform::terminal

// The typeface of the rendered pages: a monospace face with every CP437 glyph (DejaVu Sans
// Mono unless QUILLARY_RENDER_FONT names another family), upright and bold, found through
// fontconfig and loaded with FreeType so that the PDF embeds it.
#pragma once

#include <cairo.h>

#include <array>
#include <string>

namespace quillary::render {

struct FontSet {
  cairo_font_face_t* regular = nullptr;
  cairo_font_face_t* bold = nullptr;
  // The glyph of each CP437 byte in the face (the glyph of '?' where the face has none).
  std::array<unsigned long, 256> glyph{};
  double advance_em = 0.6;  // advance width of a character, in ems
  std::string family;
};

// Loaded once per process; throws RenderError when no usable font is installed.
const FontSet& font_set();

}  // namespace quillary::render

/*
 * Finds a regular and a bold font file through fontconfig, opens them with FreeType and wraps them
 * as cairo font faces, together with a table from CP437 bytes to glyph numbers. The first request
 * runs the lookup, the loading and the table building in that order; later requests get the same
 * set back. A load that ends in a RenderError is remembered as well, so later requests throw the
 * same message without trying again.
 */
#include "render/fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/cp437.h"
#include "render/render_error.h"

namespace quillary::render {

namespace {

struct Match {
  std::string file;
  int index = 0;
  std::string family;
  int weight = FC_WEIGHT_REGULAR;
};

// The font file fontconfig picks for a family and weight.
Match match_font(const std::string& family, bool bold) {
  // A match with an empty file name means nothing was found; load() treats it like a file that
  // does not open.
  Match m;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return m;
  FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  if (bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  // The wishes for spacing and weight must be in the pattern before the substitutions, which fill
  // in what is still unset. Fontconfig then returns the nearest font, not necessarily the one
  // named, so the family is read back from the match.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return m;
  FcChar8* text = nullptr;
  // The string belongs to the pattern, so it is copied before the pattern is destroyed.
  if (FcPatternGetString(match, FC_FILE, 0, &text) == FcResultMatch && text)
    m.file = reinterpret_cast<char*>(text);
  if (FcPatternGetInteger(match, FC_INDEX, 0, &m.index) != FcResultMatch) m.index = 0;
  if (FcPatternGetString(match, FC_FAMILY, 0, &text) == FcResultMatch && text)
    m.family = reinterpret_cast<char*>(text);
  if (FcPatternGetInteger(match, FC_WEIGHT, 0, &m.weight) != FcResultMatch)
    m.weight = FC_WEIGHT_REGULAR;
  FcPatternDestroy(match);
  return m;
}

FontSet load() {
  static FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw RenderError("cannot start the FreeType font library");
  std::string family = "DejaVu Sans Mono";
  if (const char* env = std::getenv("QUILLARY_RENDER_FONT"); env && *env) family = env;
  FontSet set;
  FT_Face faces[2] = {nullptr, nullptr};
  bool synthetic_bold = false;
  for (int b = 0; b < 2; ++b) {
    const Match m = match_font(family, b == 1);
    // Without a regular face nothing can be printed and loading fails; without a bold one the
    // regular face stands in and is thickened.
    if (m.file.empty() || FT_New_Face(library, m.file.c_str(), m.index, &faces[b]) != 0) {
      if (b == 0)
        throw RenderError("no monospace font found for \"" + family +
                          "\" (install fonts-dejavu-core)");
      faces[1] = faces[0];
      synthetic_bold = true;
      continue;
    }
    if (b == 0) set.family = m.family;
    if (b == 1 && m.weight < FC_WEIGHT_BOLD) synthetic_bold = true;  // the family has no bold
  }
  FT_Face regular = faces[0];
  // Advance of a character in ems (every glyph of a monospace face has the same advance).
  const FT_UInt zero = FT_Get_Char_Index(regular, '0');
  // Unscaled metrics are in font units: an advance of 1233 in an em of 2048 gives about 0.602. If
  // the glyph cannot be loaded, the default of 0.6 stays.
  if (zero != 0 && FT_Load_Glyph(regular, zero, FT_LOAD_NO_SCALE) == 0 && regular->units_per_EM > 0)
    set.advance_em = static_cast<double>(regular->glyph->advance.x) / regular->units_per_EM;
  const FT_UInt question = FT_Get_Char_Index(regular, '?');
  for (int b = 0; b < 256; ++b) {
    const FT_UInt g =
        FT_Get_Char_Index(regular, platform::cp437_to_unicode(static_cast<platform::Byte>(b)));
    // FreeType returns glyph 0 for a character the face lacks.
    set.glyph[static_cast<std::size_t>(b)] = g != 0 ? g : question;
  }
  // Cairo does not take over the FreeType faces, so they stay open for as long as the font faces
  // are in use.
  set.regular = cairo_ft_font_face_create_for_ft_face(regular, 0);
  set.bold = cairo_ft_font_face_create_for_ft_face(faces[1], 0);
  if (synthetic_bold) cairo_ft_font_face_set_synthesize(set.bold, CAIRO_FT_SYNTHESIZE_BOLD);
  return set;
}

}  // namespace

const FontSet& font_set() {
  // Immutable once loaded and shared by every job of the process.
  static std::once_flag once;
  static FontSet* fonts = nullptr;
  static std::string error;
  // The error is caught inside the call because an exception leaving it would keep the flag unset,
  // and the next request would load again.
  std::call_once(once, [] {
    try {
      fonts = new FontSet(load());
    } catch (const RenderError& e) {
      error = e.what();
    }
  });
  if (!fonts) throw RenderError(error);
  return *fonts;
}

}  // namespace quillary::render

// Typed characters that are the PC's glyphs of the control bytes 1-31 and 127 ("♪" of 13,
// "←" of 27, "◘" of 8, "⌂" of 127): a person typing one means the character, which is no
// text of an entry, so the keyboard refuses it with a beep and it never acts as Enter, Esc
// or Backspace.
#include <gtest/gtest.h>

#include "core/screen_conventions.h"
#include "programs/entryed_fixture.h"

namespace quillary::tests {
namespace {

struct GlyphCase {
  const char* name;
  bool questions;      // the run starts with the opening questions
  std::string before;  // keys up to the place where the glyph is typed
  std::string glyph;
  std::string after;  // keys typed after it
  int row, col;       // where the typed text shows
  std::string shown;
  int field;  // the field still being edited (0: a question)
  friend void PrintTo(const GlyphCase& c, std::ostream* os) { *os << c.name; }
};

class TypedGlyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(TypedGlyphs, AreRefusedWithABeepAndTypingGoesOn) {
  const GlyphCase& c = GetParam();
  EntryedRun e(c.before + c.glyph + c.after);
  if (c.questions) e.t.state().resume_entry = 0;
  EXPECT_EQ(e.run(), "<exhausted>");
  EXPECT_EQ(e.cols(c.row, c.col, static_cast<int>(c.shown.size())), c.shown);
  EXPECT_EQ(e.tones("beep"), 1);
  if (c.field != 0) {
    EXPECT_EQ(e.field(), c.field);
  }
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(e.t.row(r).find("Answer must be"), std::string::npos) << "row " << r;
}

// Field 2 (last name) of a last-name entry, and field 16 (the date) on row 18.
const std::string kName = "L<Enter>";
const std::string kDate = "L<Enter>" + std::string("<Down>") + "<Down><Down><Down><Down>" +
                          "<Down><Down><Down><Down><Down><Down><Down><Down><Down>";

INSTANTIATE_TEST_SUITE_P(
    Glyphs, TypedGlyphs,
    ::testing::Values(
        GlyphCase{"NoteIsNoEnterInANameField", false, kName + "SM", "\u266A", "ITH", 4, 21, "SMITH",
                  2},
        GlyphCase{"LeftArrowIsNoEscInANameField", false, kName + "SM", "\u2190", "ITH", 4, 21,
                  "SMITH", 2},
        GlyphCase{"InverseBulletIsNoBackspaceInANameField", false, kName + "SM", "\u25D8", "ITH", 4,
                  21, "SMITH", 2},
        GlyphCase{"HouseIsNoBackspaceInANameField", false, kName + "SM", "\u2302", "ITH", 4, 21,
                  "SMITH", 2},
        GlyphCase{"NoteIsNoEnterInTheDateField", false, kDate + "06", "\u266A", "1490", 18, 21,
                  "061490", 16},
        GlyphCase{"LeftArrowIsNoEscInTheDateField", false, kDate + "06", "\u2190", "1490", 18, 21,
                  "061490", 16},
        // The first opening question waits for Y or N: a refused key is no wrong answer.
        GlyphCase{"NoteIsNoEnterOnAOneKeyQuestion", true, "", "\u266A", "", 1, 1, "", 0},
        GlyphCase{"LeftArrowIsNoEscOnAOneKeyQuestion", true, "", "\u2190", "", 1, 1, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillary::tests

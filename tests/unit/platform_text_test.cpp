// CP437 glyphs and the text form of numbers.
#include <gtest/gtest.h>

#include <string>

#include "platform/basic_text.h"
#include "platform/cp437.h"

namespace quillary::platform {
namespace {

TEST(PlatformCp437, EveryByteRoundTripsThroughUnicode) {
  for (int b = 1; b <= 255; ++b) {
    const char32_t u = cp437_to_unicode(static_cast<Byte>(b));
    const auto back = unicode_to_cp437(u);
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b) << b;
  }
  std::string all;
  for (int b = 1; b <= 255; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(all)), all);
}

TEST(PlatformCp437, KnownGlyphs) {
  struct Case {
    Byte byte;
    char32_t glyph;
  } cases[] = {
      {17, 0x25C4},  {196, 0x2500}, {217, 0x2518}, {130, 0x00E9}, {201, 0x2554}, {186, 0x2551},
      {219, 0x2588}, {225, 0x00DF}, {127, 0x2302}, {'A', 'A'},    {0, ' '},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_to_unicode(c.byte), c.glyph) << int(c.byte);
  // The Enter symbol as four glyphs.
  EXPECT_EQ(cp437_to_utf8("\x11\xC4\xC4\xD9"), "\u25C4\u2500\u2500\u2518");
  EXPECT_EQ(utf8_to_cp437("caf\u00E9 \u20AC"), "caf\x82 ?");  // no euro sign in CP437
  EXPECT_FALSE(unicode_to_cp437(0x20AC).has_value());
}

TEST(PlatformCp437, LettersTheSetLacksLoseTheirMarkNotTheirLetter) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"S\u00F8ren", "Soren"},            // o with stroke, never the phi of byte 237
      {"\u00D8stergaard", "Ostergaard"},  // capital O with stroke
      {"\u0141\u00F3d\u017A",
       "L\xA2"
       "dz"},  // L with stroke, o acute kept (162), z acute
      {"\u0160koda \u0158\u00EDha", "Skoda R\xA1ha"},
      {"Ni\u015F Tim\u0219oara", "Nis Timsoara"},
      {"\u00E9 \u00F1", "\x82 \xA4"},              // letters the set has stay themselves
      {"10 \u2126 2 \u03BCm", "10 \xEA 2 \xE6m"},  // the same character under another code
      {"\u2205 \u2208 \u2211 \u03B2", "? ? ? ?"},  // only look like a PC glyph
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_to_cp437(c.typed), c.stored) << c.typed;
  EXPECT_EQ(unicode_to_cp437(0x00F8), Byte{'o'});
  EXPECT_FALSE(unicode_to_cp437(0x00D7).has_value());  // the multiplication sign is no letter
}

TEST(PlatformCp437, GlyphsOfControlBytesAreNoTypedText) {
  // The glyph of byte 13 is no Enter, that of 27 no Esc, the house of 127 no Backspace.
  for (int b = 1; b <= 31; ++b)
    EXPECT_FALSE(typed_text_byte(cp437_to_unicode(static_cast<Byte>(b))).has_value()) << b;
  EXPECT_FALSE(typed_text_byte(0x2302).has_value());
  EXPECT_EQ(typed_text_byte(U'a'), Byte{'a'});
  EXPECT_EQ(typed_text_byte(0x00E9), Byte{130});
  EXPECT_EQ(typed_text_byte(0x00F8), Byte{'o'});
  EXPECT_FALSE(typed_text_byte(0x20AC).has_value());
}

TEST(PlatformCp437, MalformedUtf8BecomesReplacementCharacter) {
  const std::string bad = "a\xC3";  // truncated two-byte sequence
  std::size_t pos = 1;
  EXPECT_EQ(next_utf8(bad, pos), 0xFFFDu);
  EXPECT_EQ(pos, 2u);
  const std::string overlong = "\xC0\xAF";
  pos = 0;
  EXPECT_EQ(next_utf8(overlong, pos), 0xFFFDu);
}

TEST(PlatformNumberText, SinglePrecisionFormsLikeThePcBasic) {
  struct Case {
    double value;
    const char* item;
    const char* text;
  } cases[] = {
      {5, " 5 ", "5"},
      {-2.5, "-2.5 ", "-2.5"},
      {0.5, " .5 ", ".5"},
      {-0.25, "-.25 ", "-.25"},
      {0, " 0 ", "0"},
      {-0.0, " 0 ", "0"},
      {65535, " 65535 ", "65535"},
      {1234567, " 1234567 ", "1234567"},
      {9999999, " 9999999 ", "9999999"},
      {12345678, " 1.234568E+07 ", "1.234568E+07"},
      {10000000, " 1E+07 ", "1E+07"},
      {1.0 / 3, " .3333333 ", ".3333333"},
      {2.0 / 3, " .6666667 ", ".6666667"},
      {0.0123456789, " 1.234568E-02 ", "1.234568E-02"},
      {0.03125, " .03125 ", ".03125"},
      {0.1, " .1 ", ".1"},
      {1e-7, " .0000001 ", ".0000001"},
      {1e-8, " 1E-08 ", "1E-08"},
      {3.14159265, " 3.141593 ", "3.141593"},
      {1.714286, " 1.714286 ", "1.714286"},
      {-100, "-100 ", "-100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(number_item(c.value), c.item) << c.value;
    EXPECT_EQ(number_text(c.value), c.text) << c.value;
  }
}

TEST(PlatformNumberText, DoublePrecisionKeepsSixteenDigits) {
  EXPECT_EQ(number_text_double(123456789), "123456789");
  EXPECT_EQ(number_item_double(-0.5), "-.5 ");
  EXPECT_EQ(number_text_double(1e17), "1D+17");
  EXPECT_EQ(number_text(123456789), "1.234568E+08");
}

}  // namespace
}  // namespace quillary::platform

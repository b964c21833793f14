// The PC character set (code page 437) and its Unicode glyphs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillary::platform {

using Byte = unsigned char;

// The glyph of a CP437 byte as the PC showed it (0 blank, 1-31 the graphic symbols,
// 127 the house, 128-255 the accented letters, box drawing and symbols).
char32_t cp437_to_unicode(Byte b);
// The CP437 byte of a Unicode character: its glyph's byte, or for a letter the set lacks the
// letter without its mark ("ø" gives "o"); nothing when neither exists.
std::optional<Byte> unicode_to_cp437(char32_t c);
// The plain ASCII letter of a Latin letter with a mark (or a stroke: "ø", "ł"), if it is one.
std::optional<char> unmarked_letter(char32_t c);
// The byte of a character a person typed, when it is text: nothing for characters outside
// the set and for the glyphs of the control bytes 1-31 and 127 ("♪" is the glyph of 13),
// which a person types for the character and never for the Enter, Esc or Backspace key
// that the byte is. The keyboard refuses those with a beep.
std::optional<Byte> typed_text_byte(char32_t c);

// CP437 bytes to UTF-8 glyphs, and UTF-8 to CP437 bytes (characters without a CP437 form
// become '?').
std::string cp437_to_utf8(std::string_view bytes);
std::string utf8_to_cp437(std::string_view utf8);
void append_utf8(std::string& out, char32_t c);
// Decodes one UTF-8 character at pos (advancing pos); U+FFFD for a malformed sequence.
char32_t next_utf8(std::string_view s, std::size_t& pos);

}  // namespace quillary::platform

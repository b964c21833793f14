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
// The CP437 byte of a Unicode character, or nothing when CP437 has no such glyph.
std::optional<Byte> unicode_to_cp437(char32_t c);

// CP437 bytes to UTF-8 glyphs, and UTF-8 to CP437 bytes (characters without a CP437 form
// become '?').
std::string cp437_to_utf8(std::string_view bytes);
std::string utf8_to_cp437(std::string_view utf8);
void append_utf8(std::string& out, char32_t c);
// Decodes one UTF-8 character at pos (advancing pos); U+FFFD for a malformed sequence.
char32_t next_utf8(std::string_view s, std::size_t& pos);

}  // namespace quillary::platform

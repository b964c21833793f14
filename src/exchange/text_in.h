// Text of an imported file: its encoding found and decoded to UTF-8, and UTF-8 put into
// the PC character set of the master file as data entry would take it typed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace quillary::exchange {

// The encoding of a file's bytes: "UTF-8" (with or without its byte-order mark),
// "UTF-16LE"/"UTF-16BE" by their byte-order marks, else "WINDOWS-1252" for bytes that are
// not UTF-8 (Latin-1 is Windows-1252 without the printable 0x80-0x9F, so it reads the
// same). Statistical guessing is not used: for these encodings the rule is exact.
std::string detect_encoding(std::string_view bytes);

// The bytes as UTF-8, without a byte-order mark. `encoding` as detect_encoding names it,
// or any name iconv knows. Throws std::runtime_error for an unknown encoding or bytes
// that are not text in it.
std::string decode_to_utf8(std::string_view bytes, const std::string& encoding);

// UTF-8 to the bytes data entry accepts typed (CP437 codes 32 to 165 and 225): characters
// the set has are its bytes; others are transliterated ("ł" to "l", "œ" to "oe",
// Greek and Cyrillic in Latin letters), each counted; what has no Latin form becomes "?", counted
// apart. Line breaks and tabs become blanks.
class PcText {
 public:
  PcText();
  ~PcText();
  PcText(const PcText&) = delete;
  PcText& operator=(const PcText&) = delete;

  std::string convert(std::string_view utf8);
  long transliterated() const { return transliterated_; }
  long replaced() const { return replaced_; }

 private:
  std::string fallback(char32_t c);
  struct Icu;
  std::unique_ptr<Icu> icu_;  // made at the first character that needs it
  std::map<char32_t, std::string> cache_;
  long transliterated_ = 0, replaced_ = 0;
};

}  // namespace quillary::exchange

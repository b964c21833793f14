/*
 * Turns the bytes of an imported file into UTF-8, and UTF-8 text into the code page 437 bytes that
 * entries are stored in. detect_encoding picks a name that decode_to_utf8 accepts, and decoding
 * stops with an exception at bytes that do not fit. PcText::convert then works character by
 * character, asking fallback for those the code page lacks; the cache, the transliterator and the
 * counters last as long as the PcText object.
 */
#include "exchange/text_in.h"

#include <iconv.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cerrno>
#include <stdexcept>

#include "platform/cp437.h"

namespace quillary::exchange {

namespace {

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Refuses overlong forms, surrogates and values above U+10FFFF, which the bit patterns alone
    // let through: C0 80 would decode to 0, though two bytes must give at least 0x80.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

std::string detect_encoding(std::string_view bytes) {
  if (starts(bytes, "\xEF\xBB\xBF")) return "UTF-8";
  if (starts(bytes, "\xFF\xFE")) return "UTF-16LE";
  if (starts(bytes, "\xFE\xFF")) return "UTF-16BE";
  // An accented letter in Windows-1252 is rarely followed by valid continuation bytes, so such
  // text fails the check. Plain ASCII and an empty file count as UTF-8.
  return valid_utf8(bytes) ? "UTF-8" : "WINDOWS-1252";
}

std::string decode_to_utf8(std::string_view bytes, const std::string& encoding) {
  if (encoding == "UTF-8") {
    if (starts(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (!valid_utf8(bytes)) throw std::runtime_error("the file is not UTF-8 text");
    return std::string(bytes);
  }
  // With the byte order named, iconv would keep the mark as a character at the front of the first
  // header.
  if ((encoding == "UTF-16LE" && starts(bytes, "\xFF\xFE")) ||
      (encoding == "UTF-16BE" && starts(bytes, "\xFE\xFF")))
    bytes.remove_prefix(2);
  iconv_t cd = ::iconv_open("UTF-8", encoding.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("unknown encoding " + encoding);
  // Three bytes per input byte covers the euro sign, one byte in Windows-1252 and three in UTF-8.
  std::string out(bytes.size() * 3 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char* dst = out.data();
  std::size_t out_left = out.size();
  const std::size_t r = ::iconv(cd, &in, &in_left, &dst, &out_left);
  // Saved at once, because iconv_close may change errno.
  const int err = errno;
  ::iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) {
    // iconv leaves in_left at the first bad byte: 10 bytes with 4 left is reported as byte 7. A
    // byte-order mark removed above is not counted.
    const std::size_t at = bytes.size() - in_left;
    throw std::runtime_error("byte " + std::to_string(at + 1) + " is not " + encoding + " text" +
                             (err == EINVAL ? " (the file ends inside a character)" : ""));
  }
  out.resize(out.size() - out_left);
  return out;
}

struct PcText::Icu {
  std::unique_ptr<icu::Transliterator> latin;
};

PcText::PcText() = default;
PcText::~PcText() = default;

std::string PcText::fallback(char32_t c) {
  if (auto it = cache_.find(c); it != cache_.end()) return it->second;
  if (!icu_) {
    icu_ = std::make_unique<Icu>();
    UErrorCode status = U_ZERO_ERROR;
    icu_->latin.reset(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    // icu_ stays set after a failure, so creation is not tried again and fallback returns empty
    // strings.
    if (U_FAILURE(status)) icu_->latin.reset();
  }
  std::string out;
  if (icu_->latin) {
    icu::UnicodeString u(static_cast<UChar32>(c));
    icu_->latin->transliterate(u);
    std::string utf8;
    u.toUTF8String(utf8);
    for (std::size_t i = 0; i < utf8.size();) {
      const char32_t d = platform::next_utf8(utf8, i);
      const auto b = platform::typed_text_byte(d);
      // Up to 165 the code page holds ASCII, accented letters and a few signs, and 225 is "ß". One
      // character outside these drops the whole result, so no half-converted text is returned.
      if (!b || (*b > 165 && *b != 225)) {
        out.clear();
        break;
      }
      out += static_cast<char>(*b);
    }
  }
  // Failures are cached too, as empty strings.
  cache_[c] = out;
  return out;
}

std::string PcText::convert(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c0 = static_cast<unsigned char>(utf8[i]);
    if (c0 >= 32 && c0 < 127) {
      out += static_cast<char>(c0);
      ++i;
      continue;
    }
    const char32_t c = platform::next_utf8(utf8, i);
    // Must precede the control-byte test below, which would drop these and join the words on
    // either side.
    if (c == U'\r' || c == U'\n' || c == U'\t') {
      out += ' ';
      continue;
    }
    if (auto b = platform::typed_text_byte(c); b && (*b <= 165 || *b == 225)) {
      // The set's own letter, or its letter without the mark ("ø" is "o"), which counts.
      if (platform::cp437_to_unicode(*b) != c) ++transliterated_;
      out += static_cast<char>(*b);
      continue;
    }
    if (c < 32 || c == 127) continue;  // control bytes are no text
    std::string t = fallback(c);
    if (t.empty()) {
      ++replaced_;
      out += '?';
    } else {
      ++transliterated_;
      out += t;
    }
  }
  return out;
}

}  // namespace quillary::exchange

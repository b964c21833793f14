// Normalising the parts of an address that arrive as free text (an imported list) into the
// fields data entry stores: the State field's code for a state, province or country written
// out, ZIP and postal codes as the ZIP field stores them, and telephone numbers split into
// area code and number. Names compare by core::plain_words (near_duplicate_keys.h). Texts
// are in the PC character set (CP437) of the master file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillary::core {

enum class CountryKind { kNone, kUs, kCanada, kUk, kOther };
struct Country {
  CountryKind kind = CountryKind::kNone;
  std::string code;  // the State field's code of a country of the country table ("F")
};
// The country of a country text: the US, Canada, the United Kingdom, or a country of the
// entry screen's country table by its name, its code or a usual name for it ("Germany" is
// "D", the table's W.GERMANY); nothing when it is none of them.
std::optional<Country> find_country(std::string_view cp437);

// The State field's code for a region written out or as a code, in the country given
// (kNone: the US, else Canada, by the name): "Ontario" and "ON" are "ON", "Alberta" and
// the post office's "AB" are the entry screen's "AA", "California" is "CA". A code of one
// or two characters that is no name is kept as it stands, in upper case, as data entry
// stores what is typed. Nothing for a name that is in no table; `canadian` tells whether
// the code found is a Canadian one.
std::optional<std::string> find_state_code(std::string_view cp437, CountryKind country,
                                           bool* canadian = nullptr);

// A ZIP or postal code as the 9-character ZIP field holds it (without the padding): US
// ZIP+4 with or without its hyphen (or a blank) as nine digits, leading zeros kept as the
// text has them, a Canadian postal code without its blank, a British one without its
// blank when that makes it seven characters; any other code as it is. Nothing when it
// does not fit in nine characters.
std::optional<std::string> normalize_zip(std::string_view text, CountryKind country);

struct PhoneParts {
  std::string area;    // 0 or 3 digits
  std::string number;  // 7 digits, or the text as typed when it fits as it is
};
// A telephone number split as the entry stores it: 3-digit area code and 7-digit number
// from "(416) 555-0199", "416.555.0199", "+1 416 555 0199"; seven digits alone; a text of
// up to seven characters is kept as it is. Nothing for anything longer that is not such a
// number (an extension, a number abroad).
std::optional<PhoneParts> split_phone(std::string_view text);

}  // namespace quillary::core

/*
 * Reduces names and street lines to upper-case keys that can be compared directly, and relates
 * first names by those keys. Both word splitters pass characters through upper_unmarked, which
 * turns case, accents and symbols into plain letters or breaks. The street functions then sort the
 * words into number, street and unit, while phonetic_key works on the letters alone. The nickname
 * table stores names in the same reduced form, so lookups must use reduced names too.
 * match_first_names brings equality, initials, nickname lines and sound together in a fixed order.
 */
#include "core/near_duplicate_keys.h"

#include <algorithm>
#include <cctype>

#include "platform/cp437.h"

namespace quillary::core {

namespace {

// Takes an unsigned byte so that codes from 128 up are not negative. One of those that is no
// accented letter becomes a blank, which the callers treat as a word break.
char upper_unmarked(unsigned char b) {
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  if (b < 128) return static_cast<char>(b);
  const char32_t u = platform::cp437_to_unicode(b);
  if (auto c = platform::unmarked_letter(u)) return static_cast<char>(std::toupper(*c));
  return ' ';
}

bool is_alnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::vector<std::string> split_words(std::string_view plain) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < plain.size()) {
    std::size_t j = plain.find(' ', i);
    if (j == std::string_view::npos) j = plain.size();
    // Empty pieces are skipped, so leading or repeated blanks yield no empty words.
    if (j > i) out.emplace_back(plain.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

struct Short {
  std::string_view word, short_form;
};
// Street suffixes and directions in their one short form. STR and ST both stand for STREET
// (ST as a leading "Saint" is left as it is: it is the same word either way).
constexpr Short kStreetWords[] = {
    {"STREET", "ST"},    {"STR", "ST"},        {"AVENUE", "AVE"},   {"AV", "AVE"},
    {"ROAD", "RD"},      {"DRIVE", "DR"},      {"DRV", "DR"},       {"BOULEVARD", "BLVD"},
    {"BLV", "BLVD"},     {"LANE", "LN"},       {"COURT", "CT"},     {"PLACE", "PL"},
    {"SQUARE", "SQ"},    {"TERRACE", "TER"},   {"HIGHWAY", "HWY"},  {"PARKWAY", "PKWY"},
    {"CIRCLE", "CIR"},   {"CRESCENT", "CRES"}, {"WAY", "WY"},       {"TRAIL", "TRL"},
    {"NORTH", "N"},      {"SOUTH", "S"},       {"EAST", "E"},       {"WEST", "W"},
    {"NORTHEAST", "NE"}, {"NORTHWEST", "NW"},  {"SOUTHEAST", "SE"}, {"SOUTHWEST", "SW"},
    {"MOUNT", "MT"},     {"FORT", "FT"},       {"SAINT", "ST"}};

// Words that introduce a unit; "#" is one as well (a word break of its own, see below).
constexpr std::string_view kUnitWords[] = {"APARTMENT", "APT",   "AP",     "SUITE", "STE",
                                           "UNIT",      "NO",    "NUMBER", "ROOM",  "RM",
                                           "FLAT",      "FLOOR", "FL"};

// Matches whole words only, so "STREET" and "STR" both give "ST" and an unlisted word comes back
// unchanged.
std::string short_street_word(const std::string& w) {
  for (const Short& s : kStreetWords)
    if (w == s.word) return std::string(s.short_form);
  return w;
}

bool is_unit_word(const std::string& w) {
  return w == "#" ||
         std::find(std::begin(kUnitWords), std::end(kUnitWords), w) != std::end(kUnitWords);
}

// The words of a street line, with "#" kept as a word of its own ("#4" is "# 4").
std::vector<std::string> street_words(std::string_view cp437) {
  // Blanks are put around each "#" first, so that the split below isolates it even in "APT#4",
  // which becomes APT, #, 4.
  std::string marked;
  for (char ch : cp437) {
    if (ch == '#') {
      marked += " # ";
    } else {
      marked += ch;
    }
  }
  std::vector<std::string> out;
  std::string word;
  for (char ch : marked) {
    const char c = ch == '#' ? '#' : upper_unmarked(static_cast<unsigned char>(ch));
    if (is_alnum(c) || c == '#') {
      // An apostrophe reaches neither branch, so the letters on both sides of it stay one word.
      word += c;
    } else if (c != '\'' && !word.empty()) {
      out.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

bool has_digit(const std::string& w) {
  return std::any_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A soundex digit of a letter; '0' for vowels and H, W, Y (which separate nothing but keep
// no code of their own).
char sound_digit(char c) {
  // Expects upper case; a lower-case letter would fall to the default and lose its code.
  switch (c) {
    case 'B':
    case 'F':
    case 'P':
    case 'V':
      return '1';
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z':
      return '2';
    case 'D':
    case 'T':
      return '3';
    case 'L':
      return '4';
    case 'M':
    case 'N':
      return '5';
    case 'R':
      return '6';
    default:
      return '0';
  }
}

}  // namespace

std::string plain_words(std::string_view cp437) {
  std::string out;
  // The blank is held back until another letter or digit follows, so the result has none at its
  // ends and no doubles: " A--B " gives "A B".
  bool pending_blank = false;
  for (char ch : cp437) {
    const char c = upper_unmarked(static_cast<unsigned char>(ch));
    if (is_alnum(c)) {
      if (pending_blank && !out.empty()) out += ' ';
      pending_blank = false;
      out += c;
    } else if (c != '\'') {
      pending_blank = true;
    }
  }
  return out;
}

StreetKey street_key(std::string_view cp437) {
  StreetKey key;
  const std::vector<std::string> words = street_words(cp437);
  std::size_t i = 0;
  // Only the first word can be the house number; later words with digits stay in the street or the
  // unit.
  if (i < words.size() && has_digit(words[i]) && words[i] != "#") key.number = words[i++];
  for (; i < words.size(); ++i) {
    // A unit word counts only before a word with a digit or a single character, unless it is "#".
    // So "FLAT ROCK ROAD" stays a street, "FLAT ROCK RD", while "APT B" is unit "B".
    if (is_unit_word(words[i]) && i + 1 < words.size() &&
        (has_digit(words[i + 1]) || words[i + 1].size() == 1 || words[i] == "#")) {
      // The unit runs to the end of the line: "APT 4 B" is unit "4B".
      for (std::size_t j = i + 1; j < words.size(); ++j)
        if (!is_unit_word(words[j])) key.unit += words[j];
      break;
    }
    // A designator cut off from its number at the end of the field is no street word.
    if (is_unit_word(words[i]) && i + 1 == words.size() && !key.street.empty()) break;
    if (!key.street.empty()) key.street += ' ';
    // A unit word can still arrive here: in "12 FLAT" nothing precedes it in the street, so it is
    // kept as the street instead of leaving that empty.
    key.street += short_street_word(words[i]);
  }
  return key;
}

std::string unit_only(std::string_view cp437) {
  const std::vector<std::string> words = street_words(cp437);
  // A designator with nothing after it gives no unit. Further designators are skipped below, so
  // "APT # 4" gives "4".
  if (words.size() < 2 || !is_unit_word(words[0])) return "";
  std::string unit;
  for (std::size_t j = 1; j < words.size(); ++j)
    if (!is_unit_word(words[j])) unit += words[j];
  return unit;
}

std::string phonetic_key(std::string_view cp437) {
  std::string letters;
  for (char c : plain_words(cp437))
    if (c >= 'A' && c <= 'Z') letters += c;
  if (letters.empty()) return "";
  std::string key(1, letters[0]);
  // The first letter's own digit is remembered although only the letter is stored, so a second
  // letter of the same group adds nothing: PFISTER gives P236, with the F dropped.
  char last = sound_digit(letters[0]);
  for (std::size_t i = 1; i < letters.size() && key.size() < 4; ++i) {
    const char c = letters[i];
    const char d = sound_digit(c);
    // Neighbours of one group count once: in JACKSON the C adds 2, K and S add nothing, and N adds
    // 5, for J250 after padding.
    if (d != '0' && d != last) key += d;
    // H and W do not separate two letters of one code; a vowel does.
    if (c != 'H' && c != 'W') last = d;
  }
  // Short keys are filled with zeros to four characters, so a single letter J gives J000.
  key.resize(4, '0');
  return key;
}

bool is_generation_word(std::string_view w) {
  return w == "JR" || w == "SR" || w == "II" || w == "III" || w == "IV" || w == "JUNIOR" ||
         w == "SENIOR" || w == "2ND" || w == "3RD";
}

// Variants are folded into one form so that they compare equal: JUNIOR, II and 2ND all give "JR".
// The first generation word found decides.
std::string generation_of(const std::vector<std::string>& words) {
  for (const std::string& w : words) {
    if (w == "JUNIOR" || w == "II" || w == "2ND") return "JR";
    if (w == "SENIOR") return "SR";
    if (w == "3RD") return "III";
    if (is_generation_word(w)) return w;
  }
  return "";
}

NicknameTable NicknameTable::parse(std::string_view text) {
  NicknameTable t;
  int line_no = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const std::vector<std::string> names = split_words(plain_words(line));
    // A line with fewer than two names relates nothing. It gets no number, so the numbers count
    // usable lines, not lines of the file.
    if (names.size() < 2) continue;
    ++line_no;
    for (const std::string& n : names) t.groups_[n].insert(line_no);
  }
  t.line_count_ = static_cast<std::size_t>(line_no);
  return t;
}

// The pointer leads into the table itself and must not be used after the table is gone.
const std::set<int>* NicknameTable::lines_of(std::string_view name) const {
  const auto it = groups_.find(name);
  return it == groups_.end() ? nullptr : &it->second;
}

bool NicknameTable::share_a_line(const std::set<int>* a, const std::set<int>* b) {
  // An unlisted name has no set and matches nothing here, not even itself; equal names must be
  // caught beforehand.
  if (!a || !b) return false;
  for (int g : *a)
    if (b->count(g)) return true;
  return false;
}

// Equivalence does not carry over: with AL on a line with ALBERT and on another with ALFRED, AL
// matches both, but ALBERT and ALFRED do not match each other.
bool NicknameTable::equivalent(std::string_view a, std::string_view b) const {
  return share_a_line(lines_of(a), lines_of(b));
}

FirstNameMatch match_first_names(const FirstNameKeys& x, const FirstNameKeys& y) {
  const std::string_view a = x.name, b = y.name;
  if (a.empty() || b.empty()) return FirstNameMatch::kMissing;
  // Two equal single letters are only an initial match, since J and J may stand for different
  // names.
  if (a == b) return a.size() == 1 ? FirstNameMatch::kInitial : FirstNameMatch::kSame;
  if ((a.size() == 1 || b.size() == 1) && a[0] == b[0]) return FirstNameMatch::kInitial;
  // Initials with different letters stop here, before nickname lines or sound could relate them.
  if (a.size() == 1 || b.size() == 1) return FirstNameMatch::kDifferent;
  // Nicknames are tried before sound, so a pair that meets both tests gets the stronger relation.
  if (NicknameTable::share_a_line(x.lines, y.lines)) return FirstNameMatch::kNickname;
  if (x.sound == y.sound) return FirstNameMatch::kSoundsLike;
  return FirstNameMatch::kDifferent;
}

FirstNameMatch match_first_names(std::string_view a, std::string_view b,
                                 const NicknameTable& nicknames) {
  // FirstNameKeys holds only views, so these strings must live until the comparison returns.
  const std::string sa = phonetic_key(a), sb = phonetic_key(b);
  return match_first_names(FirstNameKeys{a, sa, nicknames.lines_of(a)},
                           FirstNameKeys{b, sb, nicknames.lines_of(b)});
}

}  // namespace quillary::core

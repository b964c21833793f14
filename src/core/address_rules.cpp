/*
 * Turns freely typed country, state, ZIP and phone text into the short codes and compact strings
 * of an entry. find_country comes first in the flow: the CountryKind it yields steers both
 * find_state_code and normalize_zip, while split_phone stands alone. Names are compared as
 * plain_words keys and codes as blank-free capitals, against the code tables first and the alias
 * lists here second. Text that cannot be resolved gives nullopt, whereas blank text succeeds with
 * an empty result, so callers must tell the two apart. Nothing is kept between calls.
 */
#include "core/address_rules.h"

#include "core/code_tables.h"
#include "core/near_duplicate_keys.h"

namespace quillary::core {

namespace {

// Names are compared whole with a plain_words key, so a new alias must be spelled in the form that
// function produces.
struct Alias {
  const char* name;
  const char* code;
};

// Usual names of countries whose names the country table spells short or old.
constexpr Alias kCountryAliases[] = {
    {"GERMANY", "D"},
    {"WEST GERMANY", "D"},
    {"FEDERAL REPUBLIC OF GERMANY", "D"},
    {"EAST GERMANY", "DD"},
    {"SWITZERLAND", "CH"},
    {"CHINA", "CI"},
    {"PEOPLES REPUBLIC OF CHINA", "CI"},
    {"CZECHIA", "CS"},
    {"CZECH REPUBLIC", "CS"},
    {"CZECHOSLOVAKIA", "CS"},
    {"AFGHANISTAN", "AF"},
    {"NETHERLANDS", "NL"},
    {"HOLLAND", "NL"},
    {"THE NETHERLANDS", "NL"},
    {"SOUTH KOREA", "SK"},
    {"KOREA", "SK"},
    {"NORTH KOREA", "NK"},
    {"SOUTH AFRICA", "SA"},
    {"IVORY COAST", "IV"},
    {"COTE D IVOIRE", "IV"},
    {"DOMINICAN REPUBLIC", "DR"},
    {"PAPUA NEW GUINEA", "NU"},
    {"VIETNAM", "VN"},
    {"RUSSIA", "UV"},
    {"SOVIET UNION", "UV"},
    {"USSR", "UV"},
    {"SOUTH YEMEN", "SM"},
    {"MYANMAR", "BU"},
    {"SRI LANKA", "SL"},
    {"CONGO", "ZA"},
};
constexpr const char* kUsNames[] = {
    "US", "USA", "U S", "U S A", "UNITED STATES", "UNITED STATES OF AMERICA", "AMERICA"};
// "CA" is matched here before the country tables are searched, so it means Canada whatever code
// they hold.
constexpr const char* kCanadaNames[] = {"CANADA", "CA", "CAN"};
constexpr const char* kUkNames[] = {
    "UK",      "U K",      "GB",    "GREAT BRITAIN",  "BRITAIN",
    "ENGLAND", "SCOTLAND", "WALES", "UNITED KINGDOM", "NORTHERN IRELAND"};
// Usual names of states and provinces the tables spell otherwise.
constexpr Alias kUsAliases[] = {{"HAWAII", "HI"},
                                {"DISTRICT OF COLUMBIA", "DC"},
                                {"WASHINGTON DC", "DC"},
                                {"WASHINGTON D C", "DC"},
                                {"US VIRGIN ISLANDS", "VI"}};
constexpr Alias kCanadaAliases[] = {{"QUEBEC", "PQ"},
                                    {"NEWFOUNDLAND AND LABRADOR", "NF"},
                                    {"NEWFOUNDLAND LABRADOR", "NF"},
                                    {"LABRADOR", "NF"},
                                    {"YUKON", "YT"},
                                    {"PEI", "PD"}};

// N is deduced from the array, so a list can grow without a separate count.
template <std::size_t N>
bool among(const std::string& key, const char* const (&names)[N]) {
  for (const char* n : names)
    if (key == n) return true;
  return false;
}

// Drops blanks and raises only a to z; bytes outside that range, such as accented CP437 letters,
// pass unchanged. "n y" becomes "NY".
std::string upper_code(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == ' ') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  }
  return out;
}

// Takes a plain_words key, not raw text. The tables are searched before the aliases, so an alias
// matters only for a name they lack.
std::optional<std::string> us_code(const std::string& key) {
  for (const auto& column : us_columns())
    for (const CodeEntry& e : column)
      if (key == plain_words(e.name)) return std::string(e.code);
  for (const Alias& a : kUsAliases)
    if (key == a.name) return std::string(a.code);
  return std::nullopt;
}

std::optional<std::string> canadian_code(const std::string& key) {
  for (const CanadianEntry& e : canadian_table()) {
    const std::string name = plain_words(e.name);
    // The prefix is 12 characters with its trailing blank, so "PROVINCE OF QUEBEC" in the table is
    // also found by "QUEBEC".
    if (key == name) return std::string(e.code);
    // "Province of Quebec", "Yukon Territory": the name without its first or last word.
    if (name.rfind("PROVINCE OF ", 0) == 0 && key == name.substr(12)) return std::string(e.code);
  }
  for (const Alias& a : kCanadaAliases)
    if (key == a.name) return std::string(a.code);
  return std::nullopt;
}

// The entry screen's code of a Canadian post-office code ("AB" is "AA", "QC" the older
// "PQ"), or the code itself when it is one of the table's.
std::optional<std::string> canadian_from_code(const std::string& code) {
  // These two codes are settled before the table search, so no table entry can override them.
  if (code == "QC") return std::string("PQ");
  if (code == "NL") return std::string("NF");
  for (const CanadianEntry& e : canadian_table())
    if (code == e.code || code == e.post_office) return std::string(e.code);
  return std::nullopt;
}

}  // namespace

std::optional<Country> find_country(std::string_view cp437) {
  const std::string key = plain_words(cp437);
  // No country given is a valid answer, a default Country, not a failure.
  if (key.empty()) return Country{};
  // The three special kinds are tested before the tables because later rules depend on the kind; a
  // table hit would give kOther and lose it.
  if (among(key, kUsNames)) return Country{CountryKind::kUs, ""};
  if (among(key, kCanadaNames)) return Country{CountryKind::kCanada, "CN"};
  if (among(key, kUkNames)) return Country{CountryKind::kUk, "UK"};
  // The text may be a name or a code, so both forms are tried on each entry and the first match
  // wins.
  const std::string code = upper_code(cp437);
  for (int screen = 1; screen <= 3; ++screen)
    for (const auto& column : country_columns(screen))
      for (const CodeEntry& e : column)
        if (key == plain_words(e.name) || code == e.code)
          return Country{CountryKind::kOther, e.code};
  for (const Alias& a : kCountryAliases)
    if (key == a.name) return Country{CountryKind::kOther, a.code};
  return std::nullopt;
}

std::optional<std::string> find_state_code(std::string_view cp437, CountryKind country,
                                           bool* canadian) {
  // Cleared up front so that every return path leaves it defined; the pointer may be null.
  if (canadian) *canadian = false;
  const std::string key = plain_words(cp437);
  const std::string code = upper_code(cp437);
  if (code.empty()) return std::string();
  auto found_canadian = [&](std::string c) {
    if (canadian) *canadian = true;
    return std::optional<std::string>(std::move(c));
  };
  // One or two characters are taken as a code and returned even when no table knows them. Only
  // with Canada are they translated, so "qc" gives "PQ" there but "QC" elsewhere, with the flag
  // left false.
  if (code.size() <= 2) {
    if (country == CountryKind::kCanada)
      if (auto c = canadian_from_code(code)) return found_canadian(*c);
    return code;
  }
  // With no country given, US names are tried first and Canadian ones next; a Canadian hit is
  // reported through the flag so the caller can infer the country.
  if (country != CountryKind::kCanada)
    if (auto c = us_code(key)) return c;
  if (country == CountryKind::kNone || country == CountryKind::kCanada)
    if (auto c = canadian_code(key)) return found_canadian(*c);
  return std::nullopt;
}

std::optional<std::string> normalize_zip(std::string_view text, CountryKind country) {
  std::string t;
  for (char c : text) t += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  // A US ZIP code: five digits, or ZIP+4 with a hyphen, a blank or nothing between.
  auto digits_at = [&](std::size_t from, std::size_t n) {
    if (from + n > t.size()) return false;
    for (std::size_t i = from; i < from + n; ++i)
      if (t[i] < '0' || t[i] > '9') return false;
    return true;
  };
  // "12345-6789" becomes "123456789". Text of any other shape is not rejected here but falls
  // through to the length limit.
  if (country == CountryKind::kNone || country == CountryKind::kUs) {
    if (t.size() == 5 && digits_at(0, 5)) return t;
    if (t.size() == 9 && digits_at(0, 9)) return t;
    if (t.size() == 10 && digits_at(0, 5) && (t[5] == '-' || t[5] == ' ') && digits_at(6, 4))
      return t.substr(0, 5) + t.substr(6);
  }
  if (country == CountryKind::kCanada || country == CountryKind::kUk) {
    std::string joined;
    for (char c : t)
      if (c != ' ') joined += c;
    // Canadian codes always lose their blanks: "K1A 0B1" becomes "K1A0B1". UK codes lose them only
    // when seven characters remain: "SW1A 1AA" becomes "SW1A1AA", but "M1 1AE" keeps its blank.
    if (country == CountryKind::kCanada || joined.size() == 7) t = joined;
  }
  // Nine characters is the longest result; longer text is refused, not cut.
  if (t.size() > 9) return std::nullopt;
  return t;
}

std::optional<PhoneParts> split_phone(std::string_view text) {
  std::string t(text);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  std::string digits;
  // One character outside digits and usual phone punctuation rules out reading the text as a plain
  // number.
  bool number_chars = true;
  for (char c : t) {
    if (c >= '0' && c <= '9')
      digits += c;
    else if (c != ' ' && c != '-' && c != '.' && c != '(' && c != ')' && c != '+' && c != '/')
      number_chars = false;
  }
  if (number_chars) {
    // A leading 1 is dropped only from eleven digits, so "1-800-555-0123" splits into "800" and
    // "5550123".
    if (digits.size() == 11 && digits[0] == '1') digits.erase(digits.begin());
    if (digits.size() == 10) return PhoneParts{digits.substr(0, 3), digits.substr(3)};
    if (digits.size() == 7) return PhoneParts{"", digits};
  }
  // Short text of another form is kept as typed with no area code, for example "x1234" or an empty
  // string.
  if (t.size() <= 7) return PhoneParts{"", t};
  return std::nullopt;
}

}  // namespace quillary::core

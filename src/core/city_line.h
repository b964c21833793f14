// The city, region and postal-code line of an address (label line 5), and the region table
// it consults: for every one- or two-letter code of the State field, what the line prints
// for it (a country name, "C" for a Canadian province, or nothing).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillary::core {

// Region texts by (first letter 1..26, second letter 1..26 or 27 for a blank).
class RegionTable {
 public:
  static constexpr int kFirstLetters = 26;
  static constexpr int kSecondLetters = 27;
  // The marker of a Canadian province or territory.
  static constexpr std::string_view kCanadian = "C";

  RegionTable() = default;
  // The entry for a State field's two characters; empty when the code has none (including
  // codes that are not a capital letter followed by a capital letter or a blank).
  const std::string& lookup(char s1, char s2) const;
  // Sets the entry of (first, second) in the table's own indexes; indexes outside the
  // table are ignored.
  void set(int first, int second, std::string text);
  // Marks the twelve codes of the Canadian provinces and territories (AA, BC, MB, NB, NF,
  // NT, NS, ON, PD, PQ, SS, YT) as "C", as is done after every load of the table.
  void mark_canadian_codes();

 private:
  std::array<std::string, kFirstLetters * kSecondLetters> entries_{};
};

// Fills the table from the content of RGNCODES.TXT: a heading item, then groups of three
// items (region text, index 1..26 of the code's first letter, index 1..27 of its second
// letter, 27 for a blank); groups with indexes outside the table are passed over. The
// Canadian codes are marked afterwards. Returns the number of groups taken.
int fill_region_table(RegionTable& table, std::string_view content);

// How a Canadian province prints on a label: AA "Alt", MB "Man", NF "Nfl", NT "NWT",
// ON "Ont", PD "PEI", PQ "Que", SS "Sas"; any other code (BC, NB, NS, YT) as it stands.
std::string canadian_abbreviation(std::string_view state2);

// The US form of a ZIP text: empty when its first five characters are blank, the first five
// when its last four are blank, else first five + "-" + last four.
std::string us_zip_form(std::string_view zip9);

struct CityLineInput {
  std::string_view city;   // 16 characters as stored
  std::string_view state;  // 2
  std::string_view zip;    // 9
};

// The city line. `width` is the label width W; with `condensed` (line 5 printed in
// condensed print while not every line is) the city is never shortened to make the line
// fit. The result is not yet cut or padded to the label width, except that a postal or
// country form that cannot be fitted by shortening the city is cut at W.
std::string city_line(const CityLineInput& in, int width, bool condensed,
                      const RegionTable& regions);
// The same into a text whose storage is reused (no allocation in the plain form).
void city_line_into(std::string& out, const CityLineInput& in, int width, bool condensed,
                    const RegionTable& regions);

// The width of the city line of listings and cards.
constexpr int kListingCityLineWidth = 34;

// The city line of listings and cards: as the label line, except that the plain form puts
// ", " between the city and the state (the state alone when the city is blank), a country
// named after the city reads ZIP + " " + city + ", " + country, and the city is never
// shortened. The line is left-justified in 34 characters and cut there.
std::string listing_city_line(const CityLineInput& in, const RegionTable& regions);

}  // namespace quillary::core

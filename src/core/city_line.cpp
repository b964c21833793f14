#include "core/city_line.h"

#include <algorithm>
#include <cstring>

#include "core/records.h"
#include "core/text_items.h"

namespace quillary::core {

namespace {

int letter_index(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 1 : 0; }

bool is_postal_country(std::string_view code) {
  return code == "CN" || code == "US" || code == "UK";
}

// Countries whose postal code is written after the country name.
bool code_after_country(std::string_view state) {
  static constexpr std::string_view kCodes[] = {"SA", "AU", "HK", "SI", "JP", "II", "IS", "NZ"};
  for (std::string_view c : kCodes)
    if (state == c) return true;
  return false;
}

bool all_digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

const std::string kNoEntry;

}  // namespace

const std::string& RegionTable::lookup(char s1, char s2) const {
  const int first = letter_index(s1);
  const int second = s2 == ' ' ? kSecondLetters : letter_index(s2);
  if (first == 0 || second == 0) return kNoEntry;
  return entries_[static_cast<std::size_t>((first - 1) * kSecondLetters + (second - 1))];
}

void RegionTable::set(int first, int second, std::string text) {
  if (first < 1 || first > kFirstLetters || second < 1 || second > kSecondLetters) return;
  entries_[static_cast<std::size_t>((first - 1) * kSecondLetters + (second - 1))] = std::move(text);
}

void RegionTable::mark_canadian_codes() {
  static constexpr std::string_view kProvinces[] = {"AA", "BC", "MB", "NB", "NF", "NT",
                                                    "NS", "ON", "PD", "PQ", "SS", "YT"};
  for (std::string_view p : kProvinces)
    set(letter_index(p[0]), letter_index(p[1]), std::string(kCanadian));
}

int fill_region_table(RegionTable& table, std::string_view content) {
  const std::vector<std::string> items = parse_items(content);
  int taken = 0;
  // The groups go over what the table holds, so a shortened or cut-off file keeps the
  // regions it lacks (an empty region text still switches a code off).
  for (std::size_t k = 1; k + 2 < items.size(); k += 3) {
    const long first = item_number(items[k + 1]);
    const long second = item_number(items[k + 2]);
    if (first < 1 || first > 26 || second < 1 || second > 27) continue;
    table.set(static_cast<int>(first), static_cast<int>(second), items[k]);
    ++taken;
  }
  table.mark_canadian_codes();
  return taken;
}

namespace {

std::string_view canadian_printed(std::string_view state2) {
  static constexpr std::pair<std::string_view, std::string_view> kPrinted[] = {
      {"AA", "Alt"}, {"MB", "Man"}, {"NF", "Nfl"}, {"NT", "NWT"},
      {"ON", "Ont"}, {"PD", "PEI"}, {"PQ", "Que"}, {"SS", "Sas"}};
  for (const auto& [code, printed] : kPrinted)
    if (state2 == code) return printed;
  return state2;
}

}  // namespace

std::string canadian_abbreviation(std::string_view state2) {
  return std::string(canadian_printed(state2));
}

namespace {

// A text of at most N bytes built in place, for the parts of a city line.
template <std::size_t N>
struct Piece {
  void add(std::string_view v) {
    const std::size_t n = std::min(v.size(), N - size);
    std::memcpy(bytes + size, v.data(), n);
    size += n;
  }
  std::string_view view() const { return {bytes, size}; }
  char bytes[N];
  std::size_t size = 0;
};

// The US ZIP form of nine characters (blank-padded or cut first): the first five, and
// "-" and the last four when they are not blank; nothing when the first five are blank.
void add_us_zip(Piece<24>& out, std::string_view zip9) {
  char z[9];
  const std::size_t n = std::min(zip9.size(), sizeof z);
  std::memcpy(z, zip9.data(), n);
  std::memset(z + n, ' ', sizeof z - n);
  const std::string_view first5(z, 5), last4(z + 5, 4);
  if (all_blank(first5)) return;
  out.add(first5);
  if (all_blank(last4)) return;
  out.add("-");
  out.add(last4);
}

}  // namespace

std::string us_zip_form(std::string_view zip9) {
  Piece<24> out;
  add_us_zip(out, zip9);
  return std::string(out.view());
}

namespace {

enum class CityForm { kLabel, kListing };

// A field cut or blank-padded to N characters, without allocation.
template <std::size_t N>
struct Fitted {
  explicit Fitted(std::string_view s) {
    const std::size_t n = std::min(s.size(), N);
    std::memcpy(bytes, s.data(), n);
    std::memset(bytes + n, ' ', N - n);
  }
  std::string_view view() const { return {bytes, N}; }
  char bytes[N];
};

void compose_city_line(std::string& line, const CityLineInput& in, int width, bool condensed,
                       const RegionTable& regions, CityForm form) {
  const bool listing = form == CityForm::kListing;
  const Fitted<16> city16(in.city);
  const Fitted<2> state2(in.state);
  const Fitted<9> zip9(in.zip);
  std::size_t city_length = trimmed_length(city16.view());
  auto city = [&] { return std::string_view(city16.bytes, city_length); };
  const std::string_view s = state2.view();
  const std::string_view z = zip9.view();
  const std::string_view p = z.substr(0, 2);
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;

  // The postal and country forms give up letters of the city, from its end, until the line
  // fits the label; a city used up leaves the line to be cut at the label width.
  auto fit_by_city = [&](auto build) {
    build(city());
    if (condensed) return;
    while (line.size() > w && city_length > 0) {
      --city_length;
      build(city());
    }
    if (line.size() > w) line.resize(w);
  };

  if (is_postal_country(s) || is_postal_country(p)) {
    const bool given_as_state = is_postal_country(s);
    const std::string_view country = given_as_state ? s : p;
    const std::size_t offset = given_as_state ? 0 : 2;
    std::string_view region;
    if (!given_as_state && s != "  ") region = country == "CN" ? canadian_printed(s) : s;
    // Six-character codes (Canada: "V6B 4Y8") leave the seventh character blank; seven-
    // character codes (the United Kingdom) split four and three.
    Piece<24> tail;
    auto add_postal = [&] {
      const std::size_t first = z[offset + 6] == ' ' ? 3 : 4;
      tail.add(z.substr(offset, first));
      tail.add(" ");
      tail.add(z.substr(offset + first, 3));
    };
    if (country == "CN") {
      tail.add(" CAN. ");
      add_postal();
    } else if (country == "UK") {
      tail.add(" U.K. ");
      add_postal();
    } else if (given_as_state) {
      tail.add(" USA ");
      add_us_zip(tail, z);
    } else {
      // The code after "US" in the ZIP field: seven characters, so at most five and two.
      tail.add(" USA ");
      const std::size_t before = tail.size;
      add_us_zip(tail, z.substr(2, 7));
      if (tail.size - before == 10) tail.size = before + 8;
    }
    fit_by_city([&](std::string_view c) {
      line.assign(c);
      line += ',';
      line.append(region);
      line.append(tail.view());
    });
    return;
  }

  const std::string& region = regions.lookup(s[0], s[1]);
  std::string_view state_text = s;
  if (!region.empty() && region != RegionTable::kCanadian) {
    const std::string_view code = z.substr(0, trimmed_length(z));
    if (code_after_country(s)) {
      fit_by_city([&](std::string_view c) {
        line.assign(c);
        line += ',';
        line.append(region);
        if (!code.empty()) {
          line += ' ';
          line.append(code);
        }
      });
      return;
    }
    const std::string_view comma = listing ? ", " : ",";
    fit_by_city([&](std::string_view c) {
      line.clear();
      if (!code.empty()) {
        line.append(code);
        line += ' ';
      }
      line.append(c);
      line.append(comma);
      line.append(region);
    });
    return;
  }
  if (region == RegionTable::kCanadian) state_text = canadian_printed(s);

  line.clear();
  if (city_length > 0) {
    line.append(city());
    line.append(listing ? ", " : " ");
  }
  line.append(state_text);
  line += ' ';
  const std::string_view first5 = z.substr(0, 5);
  const std::string_view last4 = z.substr(5, 4);
  if (all_digits(first5) && !all_blank(last4)) {
    line.append(first5);
    line += '-';
    line.append(last4);
  } else {
    line.append(z);
  }
}

}  // namespace

std::string city_line(const CityLineInput& in, int width, bool condensed,
                      const RegionTable& regions) {
  std::string line;
  compose_city_line(line, in, width, condensed, regions, CityForm::kLabel);
  return line;
}

void city_line_into(std::string& out, const CityLineInput& in, int width, bool condensed,
                    const RegionTable& regions) {
  compose_city_line(out, in, width, condensed, regions, CityForm::kLabel);
}

std::string listing_city_line(const CityLineInput& in, const RegionTable& regions) {
  // Never shortened: the city keeps every letter, the field cuts the line.
  std::string line;
  compose_city_line(line, in, kListingCityLineWidth, true, regions, CityForm::kListing);
  line.resize(kListingCityLineWidth, ' ');
  return line;
}

}  // namespace quillary::core

// Writes a data set for timing the near-duplicate report: N fictional entries of which about
// 2 % are planted near-duplicates of another entry (a nickname, an initial, a misspelt name,
// the street or unit written another way, a ZIP+4, a phone left out), and hard cases that
// must not be reported (a son "JR" at his father's address, a neighbour in another
// apartment). The planted pairs go to a truth file, one "a b" line each.
//
//   gen_duplicates DIR NAME [N] [SEED]   writes DIR/NAME.1, DIR/NAME.2 and DIR/NAME.truth
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/records.h"

namespace {

using quillary::core::MasterRecord;
namespace m = quillary::core::master;

// Builds the whole population in memory before writing anything, so an entry's position in the
// people list, counted from 1, serves as its record number, its account number and its number in
// the truth file. main draws each Person as a fresh one, as a varied copy of an earlier entry, or
// as a son or neighbour derived from one. vary changes the parts of a Person, and street_line and
// record_of turn those parts into text only at the end. All draws come from one seeded generator,
// so adding or moving a draw changes the data that follows it.
const char* const kLastStart[] = {"AB",   "BAR", "CAL", "DEN", "ELL", "FAR", "GAR", "HAL",
                                  "IV",   "JAR", "KEL", "LAN", "MAR", "NOR", "OST", "PEL",
                                  "QUIN", "ROS", "SAL", "TOR", "UL",  "VAN", "WEL", "YOR",
                                  "ZIM",  "BRE", "CRO", "DRU", "FLE", "GRA", "HUN", "KRA",
                                  "MOR",  "PRI", "STA", "THO", "WIN", "BLA", "CHE", "SHE"};
const char* const kLastEnd[] = {"BY",   "TON",  "WOOD", "FIELD", "MAN",  "SON",  "LEY", "RIDGE",
                                "BECK", "HOLM", "DALE", "WICK",  "MORE", "STAD", "INI", "OVA",
                                "BERG", "FORD", "HAM",  "LOW",   "NER",  "RICK", "TT",  "WAY"};
// Indexed together with kNick: a name added here needs its nickname, or an empty string, at the
// same position there. A name longer than 24 letters would break the length calculation in
// record_of.
const char* const kFirst[] = {
    "WILLIAM", "MARGARET", "ROBERT",  "ELIZABETH", "JAMES",   "CATHERINE", "RICHARD", "SUSAN",
    "THOMAS",  "PATRICIA", "CHARLES", "DOROTHY",   "JOSEPH",  "BARBARA",   "EDWARD",  "DEBORAH",
    "DANIEL",  "JENNIFER", "MICHAEL", "REBECCA",   "ANTHONY", "VICTORIA",  "DONALD",  "JUDITH",
    "PETER",   "ALICE",    "GEORGE",  "HELEN",     "OSCAR",   "IRIS",      "HUGO",    "NORA",
    "FELIX",   "VERA",     "IVAN",    "GLORIA",    "OTTO",    "MABEL",     "RUFUS",   "EDNA",
    "CLYDE",   "HAZEL",    "LUTHER",  "OPAL",      "WARREN",  "PEARL",     "MILTON",  "RUTH"};
// The nickname the planted copy may use for the first name at the same index (or none).
const char* const kNick[] = {"BILL", "PEGGY", "BOB",   "BETTY", "JIM",  "KATE",  "DICK", "SUE",
                             "TOM",  "PAT",   "CHUCK", "DOT",   "JOE",  "BARB",  "TED",  "DEBBIE",
                             "DAN",  "JENNY", "MIKE",  "BECKY", "TONY", "VICKY", "DON",  "JUDY",
                             "PETE", "",      "",      "",      "",     "",      "",     "",
                             "",     "",      "",      "",      "",     "",      "",     "",
                             "",     "",      "",      "",      "",     "",      "",     ""};
const char* const kStreetName[] = {"MAIN",    "OAK",    "MAPLE",  "CEDAR",  "ELM",    "PINE",
                                   "LAKE",    "HILL",   "WALNUT", "RIVER",  "SPRING", "CHURCH",
                                   "MILL",    "PARK",   "HIGH",   "WILLOW", "ASPEN",  "BIRCH",
                                   "ORCHARD", "MEADOW", "HARBOR", "SUMMIT", "VALLEY", "FOREST"};
// Column 0 is the long form and column 1 the short one. street_line chooses by a flag of the
// Person, so a copy can spell the suffix differently and stay on the same street.
const char* const kSuffix[][2] = {{"STREET", "ST"}, {"AVENUE", "AVE"},    {"ROAD", "RD"},
                                  {"DRIVE", "DR"},  {"LANE", "LN"},       {"COURT", "CT"},
                                  {"PLACE", "PL"},  {"BOULEVARD", "BLVD"}};
// Row 0 means no direction. The other texts bring their own trailing blank, so row 0 leaves no
// double blank in the street line.
const char* const kDirection[][2] = {
    {"", ""}, {"NORTH ", "N "}, {"SOUTH ", "S "}, {"EAST ", "E "}, {"WEST ", "W "}};

// Keeps the address as table rows and form flags instead of finished text, so a copy can be
// written another way and still mean the same place. street, suffix and direction index the tables
// above and must stay within them.
struct Person {
  std::string last, first, middle;
  int number = 0, street = 0, suffix = 0, direction = 0;
  std::string unit;   // "" or a number
  int unit_form = 0;  // 0 "APT n", 1 "#n", 2 "SUITE n"
  bool long_suffix = false, long_direction = false;
  int zip = 0;
  std::string zip4;
  std::string area, phone;
  std::string generation;
};

// Number 12, direction 1 and suffix 0 in short form, street 1 and unit "7" in form 1 give "12 N
// OAK ST #7".
std::string street_line(const Person& p) {
  std::string s = std::to_string(p.number) + " " +
                  kDirection[p.direction][p.long_direction ? 0 : 1] + kStreetName[p.street] + " " +
                  kSuffix[p.suffix][p.long_suffix ? 0 : 1];
  if (!p.unit.empty()) {
    static const char* const kForms[] = {" APT ", " #", " SUITE "};
    s += kForms[p.unit_form] + p.unit;
  }
  // The longest lines pass this limit: "9999 NORTH ORCHARD BOULEVARD SUITE 80" has 37 characters
  // and is cut to 31, ending in "SU".
  return s.substr(0, 31);
}

MasterRecord record_of(const Person& p, long n) {
  MasterRecord r;
  r.set(m::kFormat, "L");
  std::string last = p.last + (p.generation.empty() ? "" : " " + p.generation);
  // Last and first name share 24 characters, and the last name, with any generation behind it,
  // gives way. The tables here stay below that: "QUINRIDGE JR" and "ELIZABETH" make 21.
  if (last.size() + p.first.size() > 24) last = last.substr(0, 24 - p.first.size());
  r.set(m::kName, quillary::core::pack_name_key({last, p.first, p.middle}));
  r.set(m::kStreet, street_line(p));
  char zip[16];
  // ZIP codes are drawn from 1000 to 4999, so the padding supplies the leading zero: 1000 becomes
  // "01000", and a ZIP+4 adds four more digits.
  std::snprintf(zip, sizeof zip, "%05d", p.zip);
  // The town is derived from the ZIP code, so a copy or a neighbour that keeps the ZIP also keeps
  // the town; 1000 gives TOWN3.
  r.set(m::kCity, "TOWN" + std::to_string(p.zip % 997));
  r.set(m::kState, "MA");
  r.set(m::kZip, std::string(zip) + p.zip4);
  r.set(m::kArea, p.area);
  r.set(m::kPhone, p.phone);
  r.set(m::kActive, "A");
  char account[24];
  std::snprintf(account, sizeof account, "%08ld", n);
  r.set(m::kAccount, account);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: gen_duplicates DIR NAME [N] [SEED]\n");
    return 2;
  }
  const std::string dir = argv[1], name = argv[2];
  const long total = argc > 3 ? std::stol(argv[3]) : 65535;
  std::mt19937 rng(argc > 4 ? static_cast<unsigned>(std::stoul(argv[4])) : 22u);
  // Gives 0 to n - 1, so n must be at least 1.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto chance = [&](int percent) { return pick(100) < percent; };
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + pick(10));
    return s;
  };

  std::vector<Person> people;
  std::vector<std::pair<long, long>> planted;
  // Both run parallel to people: entry n has its flags at index n - 1.
  std::vector<bool> is_copy,
      has_son;  // planted copies are never copied again: each pair stands alone
  people.reserve(static_cast<std::size_t>(total));
  auto new_person = [&] {
    Person p;
    p.last =
        std::string(kLastStart[pick(std::size(kLastStart))]) + kLastEnd[pick(std::size(kLastEnd))];
    const int f = pick(std::size(kFirst));
    p.first = kFirst[f];
    if (chance(40)) p.middle = std::string(1, static_cast<char>('A' + pick(26)));
    p.number = 1 + pick(9999);
    p.street = pick(std::size(kStreetName));
    p.suffix = pick(std::size(kSuffix));
    p.direction = chance(20) ? 1 + pick(4) : 0;
    p.long_suffix = chance(50);
    p.long_direction = chance(50);
    // Ordinary units stay within 1 to 40. The neighbours made further down get 41 to 80, so they
    // never share a unit with an ordinary entry.
    if (chance(15)) p.unit = std::to_string(1 + pick(40));
    p.unit_form = pick(3);
    p.zip = 1000 + pick(4000);
    if (chance(80)) {
      p.area = std::to_string(200 + pick(800));
      p.phone = digits(7);
    }
    return p;
  };
  // Works on its own copy, so the original entry stays as it is. One to three changes are drawn
  // with repetition: a later one may overwrite or undo an earlier one, and some show nothing, such
  // as a new unit form where there is no unit.
  auto vary = [&](Person d) {
    // Looked up before any change, since an initial would no longer be found. The result is the
    // table size for a first name outside kFirst, as with the son of an entry that carries a
    // nickname, and the test in case 0 then leaves the name alone.
    const int f = static_cast<int>(std::find_if(std::begin(kFirst), std::end(kFirst),
                                                [&](const char* x) { return d.first == x; }) -
                                   std::begin(kFirst));
    int changes = 1 + pick(3);
    while (changes-- > 0) {
      switch (pick(9)) {
        case 0:
          if (f < static_cast<int>(std::size(kNick)) && *kNick[f]) d.first = kNick[f];
          break;
        case 1:
          d.first = d.first.substr(0, 1);
          d.middle.clear();
          break;
        case 2: {  // a vowel of the last name typed as another ("SMITH" / "SMYTH")
          // Starting at the second letter keeps the initial: "MARTON" becomes "MYRTON".
          const std::size_t at = d.last.find_first_of("AEIOU", 1);
          if (at != std::string::npos) d.last[at] = d.last[at] == 'Y' ? 'I' : 'Y';
          break;
        }
        case 3:
          d.long_suffix = !d.long_suffix;
          break;
        case 4:
          d.long_direction = !d.long_direction;
          break;
        case 5:
          d.unit_form = (d.unit_form + 1) % 3;
          break;
        case 6:
          d.zip4 = digits(4);  // ZIP+4 as the 9-character field holds it
          break;
        case 7:
          d.phone.clear();
          d.area.clear();
          break;
        default:
          d.middle.clear();
          break;
      }
    }
    return d;
  };

  while (static_cast<long>(people.size()) < total) {
    const long n = static_cast<long>(people.size()) + 1;
    // The flags are added before the kind of entry is chosen, which keeps them in step with people
    // even on the path that leaves through continue.
    is_copy.push_back(false);
    has_son.push_back(false);
    // The first 50 entries are always ordinary ones. They give the derived kinds something to draw
    // from and guarantee that the redraw below finds an entry that is not itself a copy.
    if (n > 50 && chance(2)) {  // a near-duplicate of an earlier entry
      long of = 1 + pick(static_cast<int>(n - 1));
      while (is_copy[static_cast<std::size_t>(of - 1)]) of = 1 + pick(static_cast<int>(n - 1));
      people.push_back(vary(people[static_cast<std::size_t>(of - 1)]));
      planted.emplace_back(of, n);
      is_copy.back() = true;
    } else if (n > 50 && chance(1)) {  // the son, at his father's address
      const auto father = static_cast<std::size_t>(pick(static_cast<int>(n - 1)));
      // A second son would repeat the first one's data under another account number, and a son's
      // son would be a "JR" again, so either case yields an ordinary entry instead.
      if (has_son[father] || !people[father].generation.empty()) {
        people.push_back(new_person());
        continue;
      }
      has_son[father] = true;
      Person son = people[father];
      son.generation = "JR";
      son.middle.clear();
      people.push_back(son);
    } else if (n > 50 && chance(1)) {  // a neighbour in the same building, another apartment
      // Name and phone are drawn independently; only the building is taken over from the other
      // entry.
      Person other = new_person();
      const Person& near = people[static_cast<std::size_t>(pick(static_cast<int>(n - 1)))];
      other.number = near.number;
      other.street = near.street;
      other.suffix = near.suffix;
      other.direction = near.direction;
      other.zip = near.zip;
      other.unit = std::to_string(41 + pick(40));
      people.push_back(other);
    } else {
      people.push_back(new_person());
    }
  }

  std::ofstream master(dir + "/" + name + ".1", std::ios::binary);
  for (std::size_t i = 0; i < people.size(); ++i)
    master << record_of(people[i], static_cast<long>(i) + 1).format();
  std::ofstream(dir + "/" + name + ".2", std::ios::binary)
      << quillary::core::format_field_names(quillary::core::default_field_names());
  std::ofstream truth(dir + "/" + name + ".truth");
  // The original comes first and has the lower number, because copies are drawn only from entries
  // before them.
  for (const auto& [a, b] : planted) truth << a << " " << b << "\n";
  std::fprintf(stderr, "%ld entries, %zu planted near-duplicates\n", total, planted.size());
  return 0;
}

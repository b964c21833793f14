// Writes the demo data set DEMO (DEMO.1 master file, DEMO.2 field names) and the default
// field-names file FLDNAMES.DEF into the folder given on the command line (data/ of the
// repository). Every person, company, street and telephone number is made up; the numbers
// are all in the 555-01xx range kept for fiction. The output is the same on every run.
//
//   gen_demo <folder>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/records.h"

namespace {

using quillary::core::MasterRecord;
namespace m = quillary::core::master;

// A small fixed generator, so that the data set does not depend on the library's
// random-number distributions.
struct Lcg {
  // The fixed starting value makes the sequence repeat on each run. main owns the one generator
  // and hands it on by reference, so a draw added, removed or moved anywhere changes what follows
  // it; a copy passed by value would hand out the same numbers twice.
  std::uint32_t x = 20240613u;
  std::uint32_t next() {
    // Unsigned arithmetic wraps modulo 2^32 by definition, so the overflowing product is part of
    // the method and x has to stay an unsigned 32-bit type.
    x = x * 1664525u + 1013904223u;
    // The low bits of a generator with a power-of-two modulus repeat after short periods, and
    // below() takes a remainder, which leans on low bits. Dropping eight of them leaves a 24-bit
    // result.
    return x >> 8;
  }
  // Gives 0 to n - 1 by remainder: a draw of 20 with n = 6 gives 2. n has to be positive, since
  // zero would divide by zero.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  // Takes exactly one draw whatever the size of the list, and returns a reference into it, so the
  // list has to outlive the result. An empty list would reach below(0).
  template <typename T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))];
  }
};

// In these lists, position and length decide what a draw selects. Because pick() uses one draw for
// any length, adding an entry changes the choices made from that list but doesn't shift the draws
// that come after.
const std::vector<std::string> kFirst = {
    "Alma",  "Bernard",  "Cora",   "Dexter",  "Edith",  "Floyd",   "Greta",  "Harlan",
    "Ida",   "Jasper",   "Kitty",  "Lyle",    "Mabel",  "Norris",  "Opal",   "Percy",
    "Rhoda", "Sterling", "Thelma", "Ulysses", "Velma",  "Wendell", "Yvonne", "Zane",
    "Agnes", "Buford",   "Clara",  "Delbert", "Elsie",  "Forrest", "Gladys", "Homer",
    "Irma",  "Jethro",   "Lorna",  "Milton",  "Nadine", "Otis",    "Pearl",  "Rufus"};
const std::vector<std::string> kLast = {
    "Ashgrove",     "Bellwether",  "Cobbledick", "Dunmore",    "Eberly",    "Farnsworth",
    "Gilchrist",    "Hollister",   "Ingleby",    "Jessup",     "Kettering", "Lockhart",
    "Merriweather", "Nettleton",   "Oakhurst",   "Pendergast", "Quimby",    "Rutherford",
    "Stainbrook",   "Thistlewood", "Underhill",  "Vandermeer", "Whitcombe", "Yardley",
    "Ashby",        "Brightwater", "Calloway",   "Drummond",   "Elkins",    "Fairbanks",
    "Grisham",      "Hatfield",    "Kimbrough",  "Langston",   "Mayhew",    "Northcott",
    "Pettibone",    "Redfern",     "Southall",   "Tolliver",   "Wexford",   "Zeller"};
const std::vector<std::string> kStreetNames = {
    "Maple Avenue",     "Juniper Lane",        "Old Mill Road",    "Harbor View Drive",
    "Lantern Street",   "Quail Run",           "Orchard Court",    "Birchwood Terrace",
    "Foxglove Way",     "Pinecrest Boulevard", "Weathervane Road", "Copper Kettle Lane",
    "Meadowlark Place", "Stonebridge Avenue",  "Willow Bend",      "Chestnut Hill Road",
    "Cobalt Street",    "Thornapple Drive"};
const std::vector<std::string> kCompanies = {
    "Bluebird Florist",     "Copperpot Kitchens Inc.", "Ridgeline Surveying Co.",
    "Harbor Lane Bakery",   "Silverleaf Insurance",    "Tall Pines Lumber Co.",
    "Meridian Paper Goods", "Larkspur Dental Group",   "Foxhollow Veterinary",
    "Brass Lantern Books",  "Quicksilver Printing",    "Oak & Ivy Antiques"};
const std::vector<std::string> kTitlesLine2 = {
    "Treasurer",        "Office Manager", "Sales Director",   "Head Librarian",
    "Purchasing Agent", "Retired",        "Membership Chair", "Program Director"};
const std::vector<std::string> kComments = {"Annual donor", "Call after 5 PM", "Newsletter only",
                                            "Board member", "Volunteer",       "Prefers mail",
                                            "Sponsor 1989", "Holiday cards"};
const std::vector<std::string> kMisc1 = {
    "Spouse: see 2nd line",        "Birthday in May",
    "Referred by the garden club", "Speaks at the spring meeting",
    "Wants the large-print issue", "Pays by check each January"};
const std::vector<std::string> kMisc2 = {"Picnic committee", "Bake-sale table",   "Reading circle",
                                         "Choir, tenor",     "Parade float crew", "Raffle tickets"};

struct Place {
  const char* city;
  const char* state;
  // US entries hold three digits, which the record builders complete: "627" becomes "62704" with
  // two drawn digits. Canadian and foreign entries are used as they stand, and a foreign one may
  // be empty.
  const char* zip;  // first digits of the ZIP code (or the whole postal code)
  // Empty for the foreign places; the builders that receive those never read it.
  const char* area;
};
const std::vector<Place> kUsPlaces = {
    {"Springfield", "IL", "627", "217"}, {"Columbus", "OH", "432", "614"},
    {"Portland", "OR", "972", "503"},    {"Burlington", "VT", "054", "802"},
    {"Savannah", "GA", "314", "912"},    {"Boise", "ID", "837", "208"},
    {"Albany", "NY", "122", "518"},      {"Tucson", "AZ", "857", "520"},
    {"Madison", "WI", "537", "608"},     {"Wichita", "KS", "672", "316"},
    {"Richmond", "VA", "232", "804"},    {"Lincoln", "NE", "685", "402"},
    {"Concord", "NH", "033", "603"},     {"Sacramento", "CA", "958", "916"},
    {"Denver", "CO", "802", "303"},      {"Mobile", "AL", "366", "205"},
    {"Anchorage", "AK", "995", "907"},   {"Providence", "RI", "029", "401"},
    {"San Juan", "PR", "009", "809"},    {"Washington", "DC", "200", "202"},
    {"Austin", "TX", "787", "512"},      {"Trenton", "NJ", "086", "609"}};
const std::vector<Place> kCanadianPlaces = {
    {"Edmonton", "AA", "T5J 2R7", "403"},   {"Victoria", "BC", "V8W 1P6", "604"},
    {"Winnipeg", "MB", "R3C 4T3", "204"},   {"Fredericton", "NB", "E3B 1A3", "506"},
    {"St. John's", "NF", "A1C 5M2", "709"}, {"Halifax", "NS", "B3J 3K1", "902"},
    {"Kingston", "ON", "K7L 2Z9", "613"},   {"Charlottetown", "PD", "C1A 4P3", "902"},
    {"Sherbrooke", "PQ", "J1H 4A8", "819"}, {"Regina", "SS", "S4P 3V7", "306"},
    {"Whitehorse", "YT", "Y1A 2C6", "403"}, {"Yellowknife", "NT", "X1A 2L9", "403"}};
const std::vector<Place> kForeignPlaces = {
    {"Lyon", "F", "69002", ""},       {"Salzburg", "A", "5020", ""},
    {"Bruges", "B", "8000", ""},      {"Uppsala", "S", "752 36", ""},
    {"Galway", "IR", "", ""},         {"Bergen", "N", "5003", ""},
    {"Perth WA", "AU", "6000", ""},   {"Dunedin", "NZ", "9016", ""},
    {"Sevilla", "E", "41004", ""},    {"Verona", "I", "37121", ""},
    {"Kyoto", "JP", "604-8005", ""},  {"Guadalajara", "MX", "44100", ""},
    {"Aarhus", "DK", "8000", ""},     {"Coimbra", "P", "3000-214", ""},
    {"Heidelberg", "D", "69117", ""}, {"Utrecht", "NL", "3511 LX", ""},
    {"Lucerne", "CH", "6004", ""},    {"Kingston", "JA", "", ""}};

// Builds text digit by digit, so leading zeros survive and the length is exactly n; a number
// converted to text would lose them.
std::string digits(Lcg& g, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + g.below(10));
  return s;
}

// Seven characters without a hyphen, such as 5550147. Only the last two digits vary, which keeps
// the number inside the fictional range.
std::string phone(Lcg& g) { return "55501" + digits(g, 2); }

// Six digits in the order year, month, day, from 85 to 90 for the year. Days stop at 28 so that
// the date exists in any month, February included. The buffer has room for the six digits and the
// terminator.
std::string date(Lcg& g) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", 85 + g.below(6), 1 + g.below(12), 1 + g.below(28));
  return buf;
}

std::string street(Lcg& g) {
  return std::to_string(100 + g.below(9800)) + " " + g.pick(kStreetNames);
}

// User fields, dates, categories, account numbers and the active code, common to every kind.
void fill_common(Lcg& g, MasterRecord& r, int n, bool with_title) {
  if (g.below(3) == 0) r.set(m::kUser1, g.pick(kComments));
  if (g.below(4) == 0) r.set(m::kUser2, g.pick(kMisc1));
  if (g.below(5) == 0) r.set(m::kUser3, g.pick(kMisc2));
  if (g.below(5) != 0) r.set(m::kDate, date(g));
  // Repeated letters act as weights: M comes up three times in seven, S twice, V and F once each;
  // in cat3 three of the five places are blank. The bounds given to below() must equal the string
  // lengths, or an index could run past the end.
  static const std::string cat1 = "MMMSSVF", cat2 = "12345", cat3 = "X  Y ";
  r.set(m::kCat1, std::string(1, cat1[static_cast<std::size_t>(g.below(7))]));
  r.set(m::kCat2, std::string(1, cat2[static_cast<std::size_t>(g.below(5))]));
  r.set(m::kCat3, std::string(1, cat3[static_cast<std::size_t>(g.below(5))]));
  if (with_title) {
    // Seventeen places, four of them blank, so about one title in four is left blank. The 17 in
    // the next line has to follow any change of length.
    static const std::string titles = "AAACCDEEFFHJB    ";
    r.set(m::kTitle, std::string(1, titles[static_cast<std::size_t>(g.below(17))]));
  }
  // About one record in 25 is marked D, the others A.
  r.set(m::kActive, g.below(25) == 0 ? "D" : "A");
  if (g.below(8) != 0) {
    char acct[12];
    // The step of 37 is wider than the random part of 0 to 29, so numbers from different n can't
    // collide and they rise with n: n = 1 gives 10040037 to 10040066, n = 2 starts at 10040074.
    std::snprintf(acct, sizeof acct, "%08d", 10040000 + n * 37 + g.below(30));
    r.set(m::kAccount, acct);
  }
}

// The two flags separate three cases: us completes the ZIP code, foreign leaves out area and
// phone. Canadian places come with both false, keeping their full postal code and still getting a
// telephone number.
MasterRecord person(Lcg& g, int n, const Place& p, bool us, bool foreign) {
  MasterRecord r;
  r.set(m::kFormat, "L");
  std::string middle = g.below(3) == 0 ? "" : std::string(1, static_cast<char>('A' + g.below(26)));
  // Format L stores the name as a packed key of last, first and middle, where the F records store
  // plain text. The braces also fix the order of the draws, last name before first, because
  // initializers in braces are evaluated left to right. An absent middle initial is passed as an
  // empty string.
  r.set(m::kName, quillary::core::pack_name_key({g.pick(kLast), g.pick(kFirst), middle}));
  int kind = g.below(6);
  if (kind == 0) r.set(m::kLine2, g.pick(kCompanies));
  if (kind == 1) r.set(m::kLine2, g.pick(kTitlesLine2));
  if (g.below(7) == 0) r.set(m::kLine3, "Apartment " + std::to_string(1 + g.below(40)));
  r.set(m::kStreet, street(g));
  r.set(m::kCity, p.city);
  r.set(m::kState, p.state);
  std::string zip = p.zip;
  // Two digits complete a five-digit code; one time in three four more follow without a hyphen,
  // making nine.
  if (us) zip += digits(g, 2) + (g.below(3) == 0 ? digits(g, 4) : "");
  r.set(m::kZip, zip);
  if (!foreign) {
    r.set(m::kArea, p.area);
    r.set(m::kPhone, phone(g));
  }
  fill_common(g, r, n, true);
  return r;
}

// Expects a US place, since it adds two digits to the ZIP prefix. The false passed to fill_common
// leaves the title code unset.
MasterRecord company(Lcg& g, int n, const Place& p) {
  MasterRecord r;
  r.set(m::kFormat, "F");
  r.set(m::kName, g.pick(kCompanies));
  r.set(m::kLine2, "Attn: " + g.pick(kFirst) + " " + g.pick(kLast));
  r.set(m::kStreet, g.below(3) == 0 ? "P.O. Box " + std::to_string(100 + g.below(900)) : street(g));
  r.set(m::kCity, p.city);
  r.set(m::kState, p.state);
  r.set(m::kZip, std::string(p.zip) + digits(g, 2));
  r.set(m::kArea, p.area);
  r.set(m::kPhone, phone(g));
  fill_common(g, r, n, false);
  return r;
}

MasterRecord full_name_person(Lcg& g, int n, const Place& p) {
  MasterRecord r;
  r.set(m::kFormat, "F");
  // Format F takes the name in reading order as one string, such as "Alma K. Jessup", with " Jr."
  // on about one in four.
  r.set(m::kName, g.pick(kFirst) + " " + std::string(1, static_cast<char>('A' + g.below(26))) +
                      ". " + g.pick(kLast) + (g.below(4) == 0 ? " Jr." : ""));
  r.set(m::kStreet, street(g));
  r.set(m::kCity, p.city);
  r.set(m::kState, p.state);
  r.set(m::kZip, std::string(p.zip) + digits(g, 2));
  r.set(m::kArea, p.area);
  r.set(m::kPhone, phone(g));
  fill_common(g, r, n, true);
  return r;
}

// Block format: five free lines, for addresses that fit no other form.
MasterRecord block(Lcg& g, int n, const Place& p) {
  MasterRecord r;
  r.set(m::kFormat, "F");
  r.set(m::block_line(1), "The " + g.pick(kLast) + " Family");
  r.set(m::block_line(2), "c/o " + g.pick(kCompanies));
  r.set(m::block_line(3), street(g));
  // The test on the first character keeps a trailing blank off places without a postal code: "Lyon
  // 69002", but just "Galway".
  r.set(m::block_line(4), std::string(p.city) + (p.zip[0] ? " " + std::string(p.zip) : ""));
  r.set(m::block_line(5), g.below(2) == 0 ? "Hold for arrival" : "");
  fill_common(g, r, n, false);
  // fill_common was told to leave the title alone, so this fixed code is the only one a block
  // record receives.
  r.set(m::kTitle, std::string(1, quillary::core::kBlockTitleCode));
  return r;
}

MasterRecord free_record() {
  MasterRecord r;  // all blanks: format and active/delete codes blank
  return r;
}

bool write(const std::filesystem::path& path, const std::string& bytes) {
  // Binary mode keeps the bytes as they were formatted, with no newline translation, and trunc
  // replaces an earlier file. The folder isn't created here: if it is missing the open fails, the
  // write does nothing and the result is false.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_demo <folder>\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  Lcg g;
  std::vector<MasterRecord> records;
  for (int n = 1; n <= 240; ++n) {
    // The remainder deals out the kinds in a cycle of 20: two Canadian, two foreign, two
    // companies, one full name, one block, and the other twelve US persons.
    int kind = n % 20;
    // Tested before the kinds, so these two numbers override them: 57 would have been a company
    // and 163 a Canadian. A free record uses no draws.
    if (n == 57 || n == 163)
      records.push_back(free_record());
    else if (kind == 3 || kind == 11)
      records.push_back(person(g, n, g.pick(kCanadianPlaces), false, false));
    else if (kind == 7 || kind == 15)
      records.push_back(person(g, n, g.pick(kForeignPlaces), false, true));
    else if (kind == 5 || kind == 17)
      records.push_back(company(g, n, g.pick(kUsPlaces)));
    else if (kind == 9)
      records.push_back(full_name_person(g, n, g.pick(kUsPlaces)));
    else if (kind == 13)
      records.push_back(block(g, n, g.pick(kForeignPlaces)));
    else
      records.push_back(person(g, n, g.pick(kUsPlaces), true, false));
  }
  // One entry typed twice, as happens in real lists, so that duplicate checking has work.
  records.push_back(records[0]);

  std::string master;
  // Records are joined in list order with nothing added between them, so the copy of the first
  // record ends the file as entry 241.
  for (const auto& r : records) master += r.format();
  std::string names = quillary::core::format_field_names(quillary::core::default_field_names());
  // The same field names go into both DEMO.2 and FLDNAMES.DEF. The chain stops at the first
  // failure, and files written before it stay in the folder.
  if (!write(dir / "DEMO.1", master) || !write(dir / "DEMO.2", names) ||
      !write(dir / "FLDNAMES.DEF", names)) {
    std::fprintf(stderr, "gen_demo: cannot write into %s\n", dir.c_str());
    return 1;
  }
  // The count includes the two free records and the duplicate, 241 in all.
  std::printf("gen_demo: %zu entries written to %s\n", records.size(), (dir / "DEMO.1").c_str());
  return 0;
}

#include "core/address_block.h"

#include <gtest/gtest.h>

#include "core/city_line.h"

namespace quillary::core {
namespace {

// The two numbers of a code are letter positions with A = 1, so "AU" is (1, 21); 27 stands for a
// blank second place, which lets the one-letter code "F" be found as (6, 27).
RegionTable regions() {
  RegionTable t;
  t.set(1, 21, "AUSTRALIA");  // AU
  t.set(6, 27, "FRANCE");     // F and a blank
  t.mark_canadian_codes();
  return t;
}

// One call of city_line and its exact result. The form text serves only to name the failing case.
struct CityCase {
  const char* form;
  const char *city, *state, *zip;
  int width;
  bool condensed;
  const char* expected;
};

// Results are compared untrimmed, so trailing blanks count: the plain form pads the ZIP to nine
// places, as in "98765" plus four blanks. Fitting takes letters off the city first. "Lakeside, USA
// 12345-6789" has 24 characters, so width 18 costs six letters and leaves "La". At width 10 all of
// "Boston" goes, and the remaining 16 characters are then cut on the right to ", USA 1234".
TEST(CityLine, EveryForm) {
  const RegionTable r = regions();
  const CityCase cases[] = {
      {"postal CN as state", "Ottawa", "CN", "K1A0B1", 31, false, "Ottawa, CAN. K1A 0B1"},
      {"postal CN as ZIP prefix", "Vancouver", "BC", "CNV6B4Y8", 31, false,
       "Vancouver,BC CAN. V6B 4Y8"},
      {"postal CN prefix, province abbreviated", "Toronto", "ON", "CNM5V2T6", 31, false,
       "Toronto,Ont CAN. M5V 2T6"},
      {"postal UK, seven characters", "London", "UK", "SW1A1AA", 31, false,
       "London, U.K. SW1A 1AA"},
      {"postal US as state, nine digits", "Boston", "US", "123456789", 31, false,
       "Boston, USA 12345-6789"},
      {"postal US as state, five digits", "Boston", "US", "12345", 31, false, "Boston, USA 12345"},
      {"postal US as ZIP prefix, cut to 8", "Reno", "NV", "US8950112", 31, false,
       "Reno,NV USA 89501-12"},
      {"country, code after the name", "Sydney", "AU", "2000", 31, false, "Sydney,AUSTRALIA 2000"},
      {"country, code before the city", "Paris", "F", "75001", 31, false, "75001 Paris,FRANCE"},
      {"country without a code", "Paris", "F", "", 31, false, "Paris,FRANCE"},
      {"Canadian region, plain form", "Toronto", "ON", "M5V2T6", 31, false,
       "Toronto Ont M5V2T6   "},
      {"Canadian region kept as typed", "Halifax", "NS", "B3H1A1", 31, false,
       "Halifax NS B3H1A1   "},
      {"plain, ZIP plus four", "Millstone", "CA", "123456789", 31, false,
       "Millstone CA 12345-6789"},
      {"plain, ZIP as stored", "Millstone", "CA", "98765", 31, false, "Millstone CA 98765    "},
      {"plain without a city", "", "CA", "98765", 31, false, "CA 98765    "},
      {"fitting loop shortens the city", "Lakeside", "US", "123456789", 18, false,
       "La, USA 12345-6789"},
      {"city used up, then cut at W", "Boston", "US", "123456789", 10, false, ", USA 1234"},
      {"condensed line 5 is not shortened", "Lakeside", "US", "123456789", 18, true,
       "Lakeside, USA 12345-6789"},
  };
  for (const CityCase& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(city_line({c.city, c.state, c.zip}, c.width, c.condensed, r), c.expected);
  }
}

// An entry record from a few fields.
MasterRecord entry(char format, std::string_view name, std::string_view line2,
                   std::string_view line3, std::string_view street, char title = ' ') {
  MasterRecord r;
  // The format letter is the first byte of the record, the same byte the arbitrary-bytes test sets
  // through raw[0].
  r.set({1, 1}, std::string(1, format));
  r.set(master::kName, name);
  r.set(master::kLine2, line2);
  r.set(master::kLine3, line3);
  r.set(master::kStreet, street);
  // These three fields give the "Millstone CA 98765" line that many expectations end with. Tests
  // of other city forms overwrite them after the call.
  r.set(master::kCity, "Millstone");
  r.set(master::kState, "CA");
  r.set(master::kZip, "98765");
  r.set(master::kTitle, std::string(1, title));
  r.set(master::kActive, "A");
  // Phone and user fields do not show on a plain label; the wild card markers bring them in as
  // "(555)123-4567", "GOLD" and "NORTH".
  r.set(master::kArea, "555");
  r.set(master::kPhone, "1234567");
  r.set(master::kUser1, "GOLD");
  r.set(master::kUser2, "NORTH");
  return r;
}

// A packed name: byte 9 stands for the H that ends SMITH and byte 168 for the N that ends JOHN, so
// one byte carries the last letter and also marks the end of its part. What follows, Q, is the
// initial. The std::string in front is needed because adding a char to a bare literal would move a
// pointer instead of appending.
const std::string kSmithKey = std::string("SMIT") + char(9) + "JOH" + char(168) + "Q";

AddressSettings settings(int width = 31) {
  static const RegionTable kRegions = regions();
  AddressSettings s;
  s.width = width;
  s.line5_width = width;
  s.regions = &kRegions;
  // Title codes count through this list from A, so its order matters: A gives "Mr. " and E, the
  // fifth, "Ms. ". After these eleven, code L takes titles.user[1].
  s.titles.builtin = {"Mr. ",       "Mr.& Mrs. ", "Mrs. ",       "Miss ",  "Ms. ",        "Dr. ",
                      "Dr.& Mrs. ", "Rev. ",      "Rev.& Mrs. ", "Prof. ", "Prof.& Mrs. "};
  return s;
}

// Label lines are numbered from 1, so index 0 is left out and line n lands at v[n - 1]. Padding is
// removed here; a test that cares about it must read l.lines directly.
std::vector<std::string> trimmed(const ComposedLabel& l) {
  std::vector<std::string> v;
  for (int i = 1; i <= 6; ++i) v.push_back(rtrim(l.lines[static_cast<std::size_t>(i)]));
  return v;
}

ComposedLabel compose(const MasterRecord& r, const AddressSettings& s, long number = 1,
                      bool new_entry = true) {
  // A new numbering state for this one label, so no count carries over between calls. Tests of
  // running numbers call compose_label with a state of their own.
  NumberingState n;
  return compose_label(r, unpack_entry(r, false), number, new_entry, s, n);
}

TEST(AddressBlock, NameTextAndBlankLinesMovingUp) {
  const ComposedLabel l = compose(entry('L', kSmithKey, "", "Suite 5", "12 Oak St"), settings());
  EXPECT_EQ(trimmed(l), (std::vector<std::string>{"JOHN Q. SMITH", "Suite 5", "12 Oak St",
                                                  "Millstone CA 98765", "", ""}));
  // Unused lines are padded to the full width too, which the trimmed comparison above cannot show.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(l.lines[static_cast<std::size_t>(i)].size(), 31u);
}

TEST(AddressBlock, WildCardPlacementsAndMarkers) {
  const MasterRecord r = entry('L', kSmithKey, "ACME", "Suite 5", "12 Oak St", 'A');
  struct Case {
    const char* name;
    char mode;
    float add;
    int replace;
    const char* text;
    std::vector<std::string> expected;
  } cases[] = {
      // Added at 0.5: the message is line 1, the name line 2 (with its title), the old
      // line 6 is lost.
      {"added at 0.5",
       'A',
       0.5f,
       0,
       "HELLO",
       {"HELLO", "Mr. JOHN Q. SMITH", "ACME", "Suite 5", "12 Oak St", "Millstone CA 98765"}},
      {"added at 2.5",
       'A',
       2.5f,
       0,
       "HELLO",
       {"Mr. JOHN Q. SMITH", "ACME", "HELLO", "Suite 5", "12 Oak St", "Millstone CA 98765"}},
      // Replacing the name line: the title is not placed.
      {"replacing line 1",
       'R',
       0,
       1,
       "HELLO",
       {"HELLO", "ACME", "Suite 5", "12 Oak St", "Millstone CA 98765", ""}},
      // A forced blank line stays in place and prints blank.
      {"forcing line 3 blank",
       'R',
       0,
       -3,
       "HELLO",
       {"Mr. JOHN Q. SMITH", "ACME", "", "12 Oak St", "Millstone CA 98765", ""}},
      {"phone and user field 1",
       'R',
       0,
       3,
       "%%",
       {"Mr. JOHN Q. SMITH", "ACME", "(555)123-4567 GOLD", "12 Oak St", "Millstone CA 98765", ""}},
      {"phone left, user field 2 at the right",
       'R',
       0,
       3,
       "% %",
       {"Mr. JOHN Q. SMITH", "ACME", "(555)123-4567             NORTH", "12 Oak St",
        "Millstone CA 98765", ""}},
      {"user field 1 alone",
       'R',
       0,
       3,
       " %",
       {"Mr. JOHN Q. SMITH", "ACME", "GOLD", "12 Oak St", "Millstone CA 98765", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddressSettings s = settings();
    s.titles.wanted = true;
    s.wildcard = true;
    s.wildcard_replace = c.mode == 'R';
    // Turns the half-line position into the line the message will take: 0.5 becomes 1 and 2.5
    // becomes 3. In the replacing cases 0 becomes 0.5, which is cut back to 0.
    s.wildcard_add_at = static_cast<int>(c.add + 0.5f);
    s.wildcard_replace_line = c.replace;
    s.wildcard_text = c.text;
    // Markers are read by column: a % in the first asks for the phone, in the second for user
    // field 1, in the third for user field 2. With "% %" the phone takes 13 columns and NORTH the
    // last 5 of 31, leaving 13 blanks between them.
    s.markers = wildcard_markers(c.text);
    EXPECT_EQ(trimmed(compose(r, s)), c.expected);
  }
  // The first four columns (the markers) and W - 4 blanks.
  EXPECT_EQ(wildcard_text_restored("% % NAME", 10), "% %       ");
}

TEST(AddressBlock, NumberingSchemesAcrossCopiesAndSets) {
  const MasterRecord r = entry('L', kSmithKey, "", "", "12 Oak St");
  // Per scheme: new entry (record 5), its copy composed again, a new entry (record 7), then
  // after the end of the set one more new entry (record 9).
  struct Case {
    int scheme;
    long base;
    std::vector<std::string> expected;
  } cases[] = {
      {1, 0, {"1", "2", "3", "4"}},  // A: every label, runs on across sets
      {2, 0, {"1", "2", "3", "1"}},  // B: every label, restarts per set
      {3, 0, {"5", "5", "7", "9"}},  // C: the master record number
      {4, 1000000, {"1000001", "1000001", "1000002", "1000001"}},  // D: per entry, per set
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    AddressSettings s = settings();
    s.extras[0] = ExtraItem{true, c.scheme, c.base, 0, 0, 1, 31};
    // One state serves all four labels of a scheme; a fresh one per label would hide whether the
    // count runs on.
    NumberingState n;
    const UnpackedEntry e = unpack_entry(r, false);
    std::vector<std::string> got;
    // The number is taken as the text after the last blank of the trimmed line. Passing is_new as
    // false composes a further copy of the same entry.
    auto number_on_line1 = [&](long rec, bool is_new) {
      const ComposedLabel l = compose_label(r, e, rec, is_new, s, n);
      const std::string line = rtrim(l.lines[1]);
      got.push_back(line.substr(line.rfind(' ') + 1));
    };
    number_on_line1(5, true);
    number_on_line1(5, false);
    number_on_line1(7, true);
    // The end of a set affects the schemes differently: A goes on to 4, while B restarts at 1 and
    // D at base + 1. For D the whole run is 1000001, the same for the copy, 1000002, then 1000001
    // again.
    n.end_of_set(s);
    number_on_line1(9, true);
    EXPECT_EQ(got, c.expected);
  }
}

TEST(AddressBlock, SkipTitlesAndRearrangement) {
  // Line 3 empty and skip +2: lines 4 and 5 move up to lines 2 and 3.
  AddressSettings skip = settings();
  skip.skip = true;
  skip.skip_line = 2;
  EXPECT_EQ(
      trimmed(compose(entry('L', kSmithKey, "ACME", "", "12 Oak St"), skip)),
      (std::vector<std::string>{"JOHN Q. SMITH", "12 Oak St", "Millstone CA 98765", "", "", ""}));

  // A titled name longer than W: dropped on labels, kept whole (W widened) on envelopes.
  AddressSettings labels = settings(18);
  labels.titles.wanted = true;
  labels.titles.user[1] = "Honourable";  // code L
  // "Honourable", a blank and the 13 characters of the name make 24, more than the width of 18,
  // while the name alone fits.
  const MasterRecord honourable = entry('L', kSmithKey, "", "", "12 Oak St", 'L');
  EXPECT_EQ(rtrim(compose(honourable, labels).lines[1]), "JOHN Q. SMITH");
  AddressSettings envelopes = labels;
  envelopes.keep_long_titled_name = true;
  const ComposedLabel wide = compose(honourable, envelopes);
  // Compared without trimming: the label is widened to exactly the 24 characters of the titled
  // name, so no padding follows.
  EXPECT_EQ(wide.lines[1], "Honourable JOHN Q. SMITH");
  EXPECT_EQ(wide.width, 24);

  // Format F: the title goes with the 2nd line; line 1 keeps the name.
  AddressSettings titled = settings();
  titled.titles.wanted = true;
  EXPECT_EQ(
      trimmed(compose(entry('F', "ACME TOOLS", "Mary Brown", "", "9 Elm Rd", 'E'), titled))[1],
      "Ms. Mary Brown");

  // Rearrangement B: lines 2, 1, 3; the entry then counts as format F.
  AddressSettings re = settings();
  re.rearrange = true;
  re.rearrange_code = 'B';
  const ComposedLabel l = compose(entry('L', kSmithKey, "ACME", "", "12 Oak St"), re);
  EXPECT_EQ(trimmed(l)[0], "ACME");
  EXPECT_EQ(trimmed(l)[1], "JOHN Q. SMITH");
  EXPECT_TRUE(l.counts_as_f);
}

TEST(AddressBlock, CondensedCityLineKeepsItsPostalCode) {
  // Line 5 printed condensed (not all lines) holds INT(f * W) characters: the whole city
  // fits there; only a line longer than that gives up city letters, never the ZIP code.
  struct Case {
    const char* city;
    bool condensed;
    std::string expected;
  } cases[] = {
      {"Lakeside", false, "La, USA 12345-6789"},
      {"Lakeside", true, core::fit("Lakeside, USA 12345-6789", 30)},
      {"Lakeside-on-the-Water", true, "Lakeside-on-th, USA 12345-6789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.city) + (c.condensed ? " condensed" : ""));
    MasterRecord r = entry('L', kSmithKey, "", "", "");
    r.set(master::kCity, c.city);
    r.set(master::kState, "US");
    r.set(master::kZip, "123456789");
    AddressSettings s = settings(18);
    s.line5_condensed = c.condensed;
    // At 30 characters "Lakeside, USA 12345-6789" needs only padding. The 21-letter city with its
    // 16-character ending makes 37, so it loses seven letters and keeps "Lakeside-on-th".
    s.line5_width = c.condensed ? 30 : 18;
    const ComposedLabel l = compose(r, s);
    EXPECT_EQ(l.lines[2], c.expected);
  }
}

TEST(AddressBlock, AnyBytesComposeWithoutFault) {
  // Records of arbitrary bytes (including every control byte and a key without part ends).
  for (int seed = 0; seed < 64; ++seed) {
    std::string raw(255, ' ');
    for (std::size_t i = 0; i < raw.size(); ++i)
      raw[i] = static_cast<char>((i * 37 + seed * 101) & 0xff);
    // Cycles the first byte through the formats L, F, B and blank, so that all four meet the
    // arbitrary bytes.
    raw[0] = "LFB "[seed % 4];
    const MasterRecord r = MasterRecord::parse(raw);
    AddressSettings s = settings(1 + seed % 82);
    s.titles.wanted = true;
    s.extras[0] = ExtraItem{true, 0, 0, 1, 253 - 171, 1 + seed % 6, seed % 90};
    const ComposedLabel l = compose(r, s);
    // The contents are not predicted; finishing without a fault is the main point. A line may come
    // out longer than the width but never shorter.
    for (int i = 1; i <= 6; ++i)
      EXPECT_GE(l.lines[static_cast<std::size_t>(i)].size(), static_cast<std::size_t>(s.width));
  }
}

// A run composes label after label into the same label and entry: what an earlier, longer
// entry left in their storage must never show in a later one.
TEST(AddressBlock, ComposingIntoReusedStorageGivesWhatAFreshLabelGives) {
  MasterRecord block = entry('F', "", "", "", "");
  block.set(master::kTitle, std::string(1, kBlockTitleCode));
  block.set(master::block_line(1), "BLOCK LINE ONE");
  block.set(master::block_line(5), "LAST BLOCK LINE");
  MasterRecord postal = entry('L', kSmithKey, "", "", "1 Rue");
  postal.set(master::kCity, "Vancouver");
  postal.set(master::kState, "BC");
  postal.set(master::kZip, "CNV6B4Y8");
  MasterRecord country = entry('F', "ANNE DUPONT", "", "", "");
  country.set(master::kCity, "Paris");
  country.set(master::kState, "F");
  country.set(master::kZip, "75001");
  // Twenty letters, an ending byte, three letters and another ending byte fill all 25 places of
  // the name field, leaving none for an initial.
  const std::string long_key = std::string("VANDERBILT-HARRINGTO") + char(168) + "JOH" + char(168);
  // Long and short entries alternate, and block, postal and country forms are mixed in, so that
  // leftovers of one kind meet an entry that does not overwrite them.
  const MasterRecord records[] = {
      entry('L', long_key, "Department of Very Long Names", "Suite 5", "12 Oak St", 'K'),
      entry('L', kSmithKey, "", "", "", 'A'),
      block,
      entry('F', "\"THE\" FAMILY", "MARY SMITH", "", "9 Elm", 'C'),
      postal,
      entry('L', kSmithKey, "Quince Company", "Apt 4", "12 Oak St", 'L'),
      country,
      entry('F', "", "", "", ""),
      entry('L', long_key, "", "", "", 'B'),
  };
  AddressSettings plain = settings(24);
  plain.titles.wanted = true;
  plain.titles.user[1] = "Sir   ";
  AddressSettings wide = settings(40);
  wide.titles = plain.titles;
  wide.keep_long_titled_name = true;
  wide.wildcard = true;
  wide.markers = wildcard_markers("%%");
  wide.extras[0] = ExtraItem{true, 1, 100, 0, 0, 6, 40};
  wide.extras[1] = ExtraItem{true, 0, 0, 147, 156, 3, 38};
  wide.rearrange = true;
  wide.rearrange_code = 'D';
  AddressSettings skip = settings(31);
  skip.titles = plain.titles;
  skip.skip = true;
  skip.skip_line = -2;
  // The three settings take different paths: plain titles, then wild card, extras and
  // rearrangement together, then line skipping.
  for (const AddressSettings* s : {&plain, &wide, &skip}) {
    ComposedLabel reused;
    UnpackedEntry unpacked;
    // Two states, because extra item 0 of the wide settings numbers every label. A shared state
    // would advance twice per record and the two labels would differ by one.
    NumberingState fresh_numbering, reused_numbering;
    // The second pass lets the first record follow the last one, so it too is composed into used
    // storage.
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < std::size(records); ++i) {
        SCOPED_TRACE("width " + std::to_string(s->width) + ", record " + std::to_string(i));
        const ComposedLabel fresh = compose_label(records[i], unpack_entry(records[i], false),
                                                  long(i), true, *s, fresh_numbering);
        // Here unpacking is limited to the fields these settings use, while the fresh label
        // unpacks without that limit; the comparison also proves that the limit loses nothing the
        // label needs.
        unpack_entry_into(records[i], false, unpacked, s->fields_composed());
        compose_label_into(reused, records[i], unpacked, long(i), true, *s, reused_numbering);
        EXPECT_EQ(reused.lines, fresh.lines);
        EXPECT_EQ(reused.width, fresh.width);
        EXPECT_EQ(reused.counts_as_f, fresh.counts_as_f);
      }
    }
  }
}

}  // namespace
}  // namespace quillary::core

namespace quillary::core {
namespace {

// Titles print only when asked for: a never-set flag (a --start run without it) is "N".
TEST(AddressSettingsFromState, TitlesOnlyWhenTheAnswerIsY) {
  // An empty table and blank titles are enough, since only the titles.wanted flag is read.
  const RegionTable regions;
  const BuiltinTitles builtin{};
  for (const auto& [answer, wanted] : std::vector<std::pair<std::string, bool>>{
           {"Y", true}, {"N", false}, {"", false}, {" ", false}}) {
    ChainState st;
    st.titles_wanted = answer;
    EXPECT_EQ(
        AddressSettings::from_state(st, builtin, regions, false, false, 12.0 / 7).titles.wanted,
        wanted)
        << "'" << answer << "'";
  }
}

}  // namespace
}  // namespace quillary::core

// The near-duplicate report: the keys it compares by, a table of pairs that must and must
// not be reported with their scores in the expected order, the blocking (no pair of the
// table is left uncompared), the groups, and the not-duplicates memory.
#include "core/near_duplicates.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillary::core {
namespace {

namespace m = master;

// Filled by position, so a case that sets a late member must write the earlier ones too. Members
// left out take the defaults, which puts two short cases in the same town and ZIP without saying
// so.
struct Typed {
  std::string last, first, middle;  // L format; `full` instead for F format
  std::string street, zip = "01970", city = "SALEM", area = "", phone = "";
  std::string full = "";
  std::string line2 = "";
};

// Turns the typed values into an active master record. A non-empty full name selects F format, and
// last, first and middle are then ignored. The state is MA for every entry, whatever the city.
MasterRecord entry(const Typed& t) {
  MasterRecord r;
  if (t.full.empty()) {
    r.set(m::kFormat, "L");
    r.set(m::kName, pack_name_key({t.last, t.first, t.middle}));
  } else {
    r.set(m::kFormat, "F");
    r.set(m::kName, t.full);
  }
  r.set(m::kLine2, t.line2);
  r.set(m::kStreet, t.street);
  r.set(m::kCity, t.city);
  r.set(m::kState, "MA");
  r.set(m::kZip, t.zip);
  r.set(m::kArea, t.area);
  r.set(m::kPhone, t.phone);
  r.set(m::kActive, "A");
  return r;
}

// Built on the first call and shared by all tests after that. Each line is one set of equal names;
// AL stands on two lines, so it equals both ALBERT and ALFRED without making those two equal to
// each other.
const NicknameTable& nicknames() {
  static const NicknameTable t = NicknameTable::parse(
      "# test table\nWILLIAM BILL BILLY\nMARGARET PEG PEGGY\nJOHN JON JACK\nALBERT AL\n"
      "ALFRED AL\n");
  return t;
}

TEST(NearDuplicateKeys, StreetsUnitsPhoneticNicknames) {
  // The key separates house number, street and unit, and brings directions and street words to one
  // short form, so punctuation, case and spelling no longer matter when two addresses are
  // compared.
  const StreetKey a = street_key("12 North Main Street, Apt. 4");
  EXPECT_EQ(a.number, "12");
  EXPECT_EQ(a.street, "N MAIN ST");
  EXPECT_EQ(a.unit, "4");
  EXPECT_EQ(street_key("12 N. Main St #4").street, "N MAIN ST");
  EXPECT_EQ(street_key("12 N. Main St #4").unit, "4");
  EXPECT_EQ(street_key("12 N Main Str. Suite 4").unit, "4");
  EXPECT_EQ(street_key("40 Oak Avenue").street, street_key("40 OAK AVE").street);
  EXPECT_EQ(street_key("2348 South Harbor Street Suite").street, "S HARBOR ST");  // cut off
  // A unit word is not always a unit: here it is the street's own name and has to stay in the
  // street part.
  EXPECT_EQ(street_key("1 Unit Road").street, "UNIT RD");
  // For a line that may hold nothing but a unit. Text without a unit word, such as a firm's name,
  // must give an empty result and not a false unit.
  EXPECT_EQ(unit_only("Apartment 4B"), "4B");
  EXPECT_EQ(unit_only("Acme Trading"), "");

  // The codes are Soundex: the first letter, then digits for the consonants, filled up with zeros.
  // In Smith M gives 5 and T gives 3, hence S530; the vowel adds nothing, so Smyth comes out the
  // same.
  EXPECT_EQ(phonetic_key("Smith"), "S530");
  EXPECT_EQ(phonetic_key("SMYTH"), "S530");
  EXPECT_EQ(phonetic_key("Jon"), phonetic_key("JOHN"));
  EXPECT_EQ(phonetic_key("Ashcraft"), "A261");  // H between S and C keeps one code
  // C and Z share code 2 and stand together, so they count once; the vowel A then separates them
  // from K, which gives a second 2.
  EXPECT_EQ(phonetic_key("Tymczak"), "T522");
  EXPECT_NE(phonetic_key("JONES"), phonetic_key("SMITH"));
  EXPECT_EQ(phonetic_key("123"), "");

  EXPECT_TRUE(nicknames().equivalent("BILL", "WILLIAM"));
  EXPECT_TRUE(nicknames().equivalent("AL", "ALFRED"));
  EXPECT_FALSE(nicknames().equivalent("ALBERT", "ALFRED"));  // one line must hold both
  // The comment line at the top of the test table is not counted.
  EXPECT_EQ(nicknames().lines(), 5u);
  EXPECT_EQ(match_first_names("J", "JOHN", nicknames()), FirstNameMatch::kInitial);
  EXPECT_EQ(match_first_names("K", "JOHN", nicknames()), FirstNameMatch::kDifferent);
  EXPECT_EQ(match_first_names("PEG", "MARGARET", nicknames()), FirstNameMatch::kNickname);
  EXPECT_EQ(match_first_names("", "MARY", nicknames()), FirstNameMatch::kMissing);
}

// Scores two typed entries through the same record and view steps that the other tests use. Each
// call also scores the pair a second time without reasons, so every pair scored here gets that
// check as well.
PairScore score_of(const Typed& a, const Typed& b) {
  const PairScore s = score_pair(duplicate_view(1, entry(a), nicknames()),
                                 duplicate_view(2, entry(b), nicknames()));
  // The score does not depend on whether the reasons are written.
  EXPECT_EQ(score_pair(duplicate_view(1, entry(a), nicknames()),
                       duplicate_view(2, entry(b), nicknames()), false)
                .score,
            s.score);
  return s;
}

// One pair of entries; match says whether its score must reach kDefaultMinScore.
struct Case {
  const char* what;
  Typed a, b;
  bool match;
};

// Pairs in the order of their expected scores, strongest first, among those that match.
std::vector<Case> table() {
  // Order matters twice. Matching rows must not rise in score from one to the next, and the test
  // below picks rows 0, 5 and 7 by index (Jon/John, household, father and son), so a row put in
  // before them shifts those checks to the wrong pair.
  return {
      {"Jon/John, St/Street",
       {"SMITH", "JON", "", "12 Main St", "01970", "SALEM", "978", "5550100"},
       {"SMITH", "JOHN", "", "12 Main Street", "01970-1234", "SALEM", "978", "5550100"},
       true},
      {"identical",
       {"SMITH", "JOHN", "Q", "12 MAIN STREET"},
       {"SMITH", "JOHN", "Q", "12 MAIN STREET"},
       true},
      {"Apt 4 and #4",
       {"BROWN", "ANN", "", "40 Oak St Apt 4"},
       {"Brown", "Anne", "", "40 Oak Street #4"},
       true},
      {"Bill/William",
       {"JONES", "BILL", "", "7 Elm Ave"},
       {"JONES", "WILLIAM", "", "7 ELM AVENUE"},
       true},
      {"initial", {"SMITH", "J", "", "12 Main St"}, {"SMITH", "JOHN", "Q", "12 Main St"}, true},
      {"household",
       {"GREEN", "PAUL", "", "3 Park Rd"},
       {"GREEN", "SUSAN", "", "3 Park Road"},
       true},
      {"same name, another address",
       {"SMITH", "JOHN", "", "12 Main St"},
       {"SMITH", "JOHN", "", "88 Lake Dr", "02134", "BOSTON"},
       false},
      {"father and son",
       {"SMITH", "JOHN", "", "12 Main St", "01970", "SALEM", "978", "5550100"},
       {"SMITH JR", "JOHN", "", "12 Main St", "01970", "SALEM", "978", "5550100"},
       false},
      {"two households, one building",
       {"WHITE", "MARY", "", "40 Oak St Apt 2"},
       {"WHITE", "ROSE", "", "40 Oak St Apt 7"},
       false},
      {"neighbours",
       {"HALL", "MARK", "", "40 Oak St Apt 2"},
       {"WOOD", "EMMA", "", "40 Oak St Apt 2"},
       false},

  };
}

TEST(NearDuplicates, TableOfPairsScoresInOrder) {
  // Start values outside 0 to 100, so that the first score of each sort replaces them.
  int previous = 101;
  int weakest_match = 101, strongest_miss = -1;
  for (const Case& c : table()) {
    const PairScore s = score_of(c.a, c.b);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(s.score >= kDefaultMinScore, c.match) << s.score << " " << reasons_text(s);
    if (c.match) {
      // Equal scores are allowed; only a rise from one matching row to the next fails.
      EXPECT_LE(s.score, previous);
      previous = s.score;
      weakest_match = std::min(weakest_match, s.score);
    } else {
      strongest_miss = std::max(strongest_miss, s.score);
    }
  }
  // Compares the two sides with each other and not with the threshold, so it holds the gap open
  // even if kDefaultMinScore is changed.
  EXPECT_GT(weakest_match, strongest_miss);

  const auto cases = table();
  const PairScore jon = score_of(cases[0].a, cases[0].b);
  EXPECT_EQ(reasons_text(jon),
            "same last name, first names JON/JOHN, same street and ZIP, same phone");
  EXPECT_EQ(jon.kind, DuplicateKind::kPerson);
  const PairScore household = score_of(cases[5].a, cases[5].b);
  EXPECT_EQ(household.kind, DuplicateKind::kHousehold);
  const PairScore son = score_of(cases[7].a, cases[7].b);
  // JR is typed as part of the last name but is taken out as a generation; the dash stands for the
  // entry that has none.
  EXPECT_NE(reasons_text(son).find("generations -/JR"), std::string::npos);
}

TEST(NearDuplicates, BlockingComparesEveryPairOfTheTable) {
  std::vector<DuplicateView> views;
  const auto cases = table();
  for (const Case& c : cases) {
    // Row i lands at positions 2i and 2i+1, so the household row, number 5, is at 10 and 11. The
    // record numbers are one higher than the positions, and the pairs returned below hold
    // positions.
    views.push_back(duplicate_view(static_cast<long>(views.size()) + 1, entry(c.a), nicknames()));
    views.push_back(duplicate_view(static_cast<long>(views.size()) + 1, entry(c.b), nicknames()));
  }
  // Entries that share nothing are never compared.
  Typed lone{"QUIGLEY", "ZOE", "", "9 Far Rd", "99501", "ANCHORAGE"};
  // Must stay the last view: a pair lists its lower position first, so this entry could only ever
  // appear as the second member, which is the one checked below.
  views.push_back(duplicate_view(99, entry(lone), nicknames()));
  const auto pairs = candidate_pairs(views);
  for (std::uint32_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    // The binary search relies on candidate_pairs returning its pairs in ascending order.
    EXPECT_TRUE(std::binary_search(pairs.begin(), pairs.end(), std::make_pair(2 * i, 2 * i + 1)));
  }
  const auto lone_at = static_cast<std::uint32_t>(views.size() - 1);
  for (const auto& p : pairs) EXPECT_NE(p.second, lone_at);
  // Two entries can share more than one block, yet their pair must be listed once. In a sorted
  // list a repeat would stand right beside its twin.
  EXPECT_TRUE(std::adjacent_find(pairs.begin(), pairs.end()) == pairs.end());
}

TEST(NearDuplicates, AHugeBlockIsComparedInNameOrderAndStillFindsThePair) {
  // 3,000 entries of one ZIP whose last names all sound alike (digits carry no sound): both
  // blocks are too large for every pair, and the pair typed twice is still found.
  std::vector<DuplicateView> views;
  // Entry i is QX followed by i and lives at number i of Main St, so position and name agree.
  for (int i = 0; i < 3000; ++i) {
    Typed t{"QX" + std::to_string(i), "ANN", "", std::to_string(i) + " Main St"};
    views.push_back(duplicate_view(i + 1, entry(t), nicknames()));
  }
  // The twin of the entry at position 1500, typed with another first name and street form. It is
  // added last, at position 3000, which gives the pair (1500, 3000) looked for below.
  Typed twice{"QX1500", "ANNE", "", "1500 Main Street"};
  views.push_back(duplicate_view(3001, entry(twice), nicknames()));
  const auto pairs = candidate_pairs(views);
  // The bound is 384,128 pairs, while comparing everything with everything would take 4,501,500.
  EXPECT_LT(pairs.size(), 2u * 3001u * 64u);
  EXPECT_TRUE(std::binary_search(pairs.begin(), pairs.end(), std::make_pair(1500u, 3000u)));
  EXPECT_TRUE(std::adjacent_find(pairs.begin(), pairs.end()) == pairs.end());
}

// Joins the formatted records with nothing between them; a record's number is its place in the
// list, counted from 1.
std::string master_of(const std::vector<MasterRecord>& records) {
  std::string out;
  for (const MasterRecord& r : records) out += r.format();
  return out;
}

TEST(NearDuplicates, GroupsStrongestFirstAndTheMemory) {
  // Matches the other Smith entries in name and address, so its deleted mark alone can keep it out
  // of their group. It sits before entry 7, which shows that a deleted record still uses up its
  // number.
  MasterRecord deleted = entry({"SMITH", "JOHN", "", "12 Main St"});
  deleted.set(m::kActive, "D");
  const std::vector<MasterRecord> records = {
      entry({"GREEN", "PAUL", "", "3 Park Rd"}),                                   // 1
      entry({"SMITH", "JON", "", "12 Main St"}),                                   // 2
      entry({"TAYLOR", "KAREN", "", "5 Hill St", "02110"}),                        // 3
      entry({"GREEN", "SUSAN", "", "3 Park Road"}),                                // 4
      entry({"SMITH", "JOHN", "", "12 Main Street"}),                              // 5
      deleted,                                                                     // 6
      entry({"", "", "", "12 Main St", "01970", "SALEM", "", "", "SMITH, JOHN"}),  // 7
  };
  const std::string master = master_of(records);
  // Entry 7 holds its name as one text, "SMITH, JOHN", and must still join the L-format Smiths.
  // Taylor matches nobody and so forms no group.
  auto groups = find_near_duplicates(master, nicknames(), kDefaultMinScore, {});
  ASSERT_EQ(groups.size(), 2u);
  // Record numbers rise inside a group, while the groups themselves run from the highest score
  // down.
  EXPECT_EQ(groups[0].records, (std::vector<long>{2, 5, 7}));
  EXPECT_EQ(groups[1].records, (std::vector<long>{1, 4}));
  EXPECT_GT(groups[0].score, groups[1].score);
  EXPECT_EQ(groups[1].kind, DuplicateKind::kHousehold);

  // Marking the household as not duplicates keeps it out while the names stay.
  std::string memory;
  // The master is passed along because a remembered pair is tied to the names as well as to the
  // record numbers.
  for (const NotDuplicate& p : not_duplicate_pairs(groups[1], master))
    memory += format_not_duplicate(p);
  // A group of two gives one pair, and one pair is one line of 64 bytes. It opens with the two
  // record numbers, each right-aligned in five places and followed by a blank.
  ASSERT_EQ(memory.size(), 64u);
  EXPECT_EQ(memory.substr(0, 12), "    1     4 ");
  // A line that does not have the form of a pair is passed over and does not spoil the lines
  // before it.
  const auto remembered = parse_not_duplicates(memory + "garbage line\r\n");
  ASSERT_EQ(remembered.size(), 1u);
  groups = find_near_duplicates(master, nicknames(), kDefaultMinScore, remembered);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].records.front(), 2);

  // Record 4 re-used for another entry of the same household: compared again.
  std::vector<MasterRecord> changed = records;
  // Index 3 is record 4. Its number is still in the memory but the first name has changed from
  // SUSAN to LINDA, so the remembered pair no longer applies and the household returns as the
  // second group.
  changed[3] = entry({"GREEN", "LINDA", "", "3 Park Road"});
  groups = find_near_duplicates(master_of(changed), nicknames(), kDefaultMinScore, remembered);
  EXPECT_EQ(groups.size(), 2u);
  EXPECT_EQ(not_duplicates_file("DEMO"), "DEMO.N");

  // Names typed whole: one reason for the whole name; firms are firms.
  const PairScore full =
      score_of({"", "", "", "12 Main St", "01970", "SALEM", "", "", "John Smith"},
               {"", "", "", "12 Main Street", "01970", "SALEM", "", "", "JOHN SMITH"});
  // With the name in one text there is no separate last and first name to give as reasons, and the
  // difference in case does not count.
  EXPECT_EQ(reasons_text(full), "same name, same street and ZIP");
  const PairScore firm =
      score_of({"", "", "", "9 Dock Rd", "01970", "SALEM", "", "", "Acme Trading Co."},
               {"", "", "", "9 Dock Road", "01970", "SALEM", "", "", "ACME TRADING CO"});
  // The names differ in case and in the full stop after Co, and the pair is still recognised as a
  // firm and not as a person.
  EXPECT_EQ(firm.kind, DuplicateKind::kFirm);
  EXPECT_EQ(kind_text(firm.kind), std::string("same firm"));
}

}  // namespace
}  // namespace quillary::core

// SELECT: which entries a run takes, in what order, what it changes in the master file and
// which files and program it hands on.
#include "programs/select/select.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/program.h"
#include "core/records.h"
#include "programs/index_test_data.h"
#include "support/small_disk.h"
#include "support/test_session.h"

namespace quillary {
namespace {

using core::Next;
using tests::Person;
using tests::TestSession;

// Runs SELECT over a small master file and checks the selection index it writes, the next program
// it names and what it leaves in the other files. The helpers build the entries and fill the chain
// state with criteria, category codes and sort keys; each test writes LIST.1 before the run and
// reads the results back from the session's files. Listing and label options are judged by LIST.7,
// options 1 to 3 by the keys in PRSRTF. Many expected lists rest on the order and contents of the
// shared fixture, so an entry moved or changed there alters results throughout.
Person person(std::string last, std::string first, std::string city, std::string zip,
              std::string cats, char active, std::string account) {
  Person p;
  p.last = std::move(last);
  p.first = std::move(first);
  p.middle = "";
  p.city = std::move(city);
  p.zip = std::move(zip);
  p.cats = std::move(cats);
  p.active = active;
  p.account = std::move(account);
  return p;
}

// Records 1 to 8 carry every combination of acceptable categories: record k + 1 has
// category 1 acceptable when bit 0 of k is set, category 2 for bit 1, category 3 for bit 2.
std::vector<core::MasterRecord> fixture() {
  // An entry's place in this list, counted from 1, is its record number in the expected results.
  // Records 1 and 11 share name, city and account number, which makes them the tie that shows
  // whether sorting keeps master order. Records 9 and 10 carry XYZ, acceptable in all three
  // categories, so their absence from the category results comes from their format and not from
  // their codes.
  return {
      tests::l_entry(person("SMITH", "JOHN", "BOSTON", "10000", "NNN", 'A', "00000100")),
      tests::l_entry(person("ADAMS", "ANN", "CHICAGO", "19999", "XNN", 'A', "00000200")),
      tests::f_entry("ACME CORPORATION",
                     person("", "", "BOSTON", "199991234", "NYN", 'D', "00000300")),
      tests::l_entry(person("BAKER", "BOB", "DENVER", "09999", "QYN", 'A', "00000400")),
      tests::l_entry(person("CLARK", "CAROL", "BOSTON", "20000", "NNZ", 'A', "00000500")),
      tests::l_entry(person("DAVIS", "DAN", "AUSTIN", "1000", "XNZ", 'A', "00000600")),
      tests::l_entry(person("EVANS", "EVE", "CHICAGO", "15000", "NYZ", 'A', "00000700")),
      // The block entry's line 5 holds "15000" where a ZIP code would stand.
      tests::block_entry({"WIDGET WORKS", "", "", "", "BUILDING 45 15000 ROAD"},
                         person("", "", "", "", "XYZ", 'A', "00000800")),
      tests::free_entry(person("FREE", "FRED", "BOSTON", "10000", "XYZ", ' ', "00000900")),
      [] {  // neither L nor F
        core::MasterRecord r =
            tests::l_entry(person("ODD", "OTTO", "BOSTON", "10000", "XYZ", 'A', "00001000"));
        // Blanking the format code after building a normal entry gives a record that is neither a
        // name format nor free: listing runs pass over it, but the presort for the name index
        // keeps it.
        r.set(core::master::kFormat, " ");
        return r;
      }(),
      tests::l_entry(person("SMITH", "JOHN", "BOSTON", "10001", "NNN", 'A', "00000100")),
  };
}

// Reads the index as 4-byte records and stops at the first one that does not parse, which is how
// the closing "**" record ends the list. The loop bound leaves out a tail shorter than four bytes.
std::vector<int> selection_of(const std::string& bytes) {
  std::vector<int> out;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    auto rec = core::SelectionRecord::parse(bytes.substr(i, 4));
    if (!rec) break;
    out.push_back(rec->record);
  }
  return out;
}

// Fills the set slots from 1 upwards, in the order given, because the sets are joined in that
// order. The count includes empty sets, so a gap in the middle does not cut off the sets behind
// it.
void set_sets(core::ChainState& s,
              std::vector<std::tuple<char, int, int, char, std::string>> sets) {
  s.user_sets_wanted = "Y";
  s.set_count = static_cast<float>(sets.size());
  int i = 1;
  for (const auto& [link, from, to, relation, value] : sets) {
    s.set_link[i] = std::string(1, link);
    s.set_from[i] = static_cast<float>(from);
    s.set_to[i] = static_cast<float>(to);
    s.set_relation[i] = std::string(1, relation);
    // The value is padded to the width of its stretch: BOSTON for positions 120 to 135 becomes 16
    // characters, so that it can equal a blank-padded city.
    s.set_value[i] = core::fit(value, static_cast<std::size_t>(to - from + 1));
    ++i;
  }
}

// Category 1 gets two acceptable codes, X and Q, so that record 4 with Q shows that a match on the
// second code counts as well as one on the first.
void categories(core::ChainState& s, int combination) {
  s.category_selection = "Y";
  s.category_combination = static_cast<float>(combination);
  s.cat1_codes[1] = "X";
  s.cat1_codes[2] = "Q";
  s.cat1_code_count = 2;
  s.cat2_codes[1] = "Y";
  s.cat2_code_count = 1;
  s.cat3_codes[1] = "Z";
  s.cat3_code_count = 1;
}

// Clears the unused slots up to the fifth, so that keys from an earlier call do not stay behind.
// An empty list leaves a key count of zero, and the entries then come out in master order.
void sort_by(core::ChainState& s, std::vector<int> fields, const char* direction) {
  for (int i = 1; i <= 5; ++i)
    s.sort_field[i] = i <= static_cast<int>(fields.size()) ? static_cast<float>(fields[i - 1]) : 0;
  s.sort_key_count = static_cast<float>(fields.size());
  s.sort_direction = direction;
}

struct Case {
  const char* name;
  std::function<void(core::ChainState&)> set;
  std::vector<int> want;
};

TEST(Select, CriteriaAndOrderAsOneTable) {
  using S = core::ChainState;
  // Positions count from 1 within the 255-byte record, so the city at 120 to 135 starts at byte
  // offset 119 and the account number at 246 starts at offset 245.
  const int kCity = 120, kCityEnd = 135, kAcct = 246, kAcctEnd = 253;
  const std::vector<Case> cases = {
      {"every entry in use", [](S& s) { s.sort_direction = "X"; }, {1, 2, 3, 4, 5, 6, 7, 8, 11}},
      {"category 1", [](S& s) { categories(s, 1); }, {2, 4, 6, 8}},
      {"category 2", [](S& s) { categories(s, 2); }, {3, 4, 7, 8}},
      {"category 3", [](S& s) { categories(s, 3); }, {5, 6, 7, 8}},
      {"C1 or C2", [](S& s) { categories(s, 4); }, {2, 3, 4, 6, 7, 8}},
      {"C1 and C2", [](S& s) { categories(s, 5); }, {4, 8}},
      {"C1 or C3", [](S& s) { categories(s, 6); }, {2, 4, 5, 6, 7, 8}},
      {"C1 and C3", [](S& s) { categories(s, 7); }, {6, 8}},
      {"C2 or C3", [](S& s) { categories(s, 8); }, {3, 4, 5, 6, 7, 8}},
      {"C2 and C3", [](S& s) { categories(s, 9); }, {7, 8}},
      {"C1 or C2 or C3", [](S& s) { categories(s, 10); }, {2, 3, 4, 5, 6, 7, 8}},
      {"C1 or (C2 and C3)", [](S& s) { categories(s, 11); }, {2, 4, 6, 7, 8}},
      {"(C1 or C2) and C3", [](S& s) { categories(s, 12); }, {6, 7, 8}},
      {"C1 and (C2 or C3)", [](S& s) { categories(s, 13); }, {4, 6, 8}},
      {"(C1 and C2) or C3", [](S& s) { categories(s, 14); }, {4, 5, 6, 7, 8}},
      {"C1 and C2 and C3", [](S& s) { categories(s, 15); }, {8}},
      {"combination 0 selects nothing out",
       [](S& s) {
         categories(s, 1);
         s.category_combination = 0;
         s.category_selection = "N";
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 11}},
      {"combination code without the selection flag",
       [](S& s) {
         categories(s, 1);
         // An empty flag does not switch the categories off: combination 1 still applies and picks
         // records 2, 4, 6 and 8. The next case shows that N does switch them off, whatever the
         // combination.
         s.category_selection = "";
       },
       {2, 4, 6, 8}},
      {"selection flag N with a combination code",
       [](S& s) {
         categories(s, 5);
         s.category_selection = "N";
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 11}},
      {"account range",
       [](S& s) {
         // Both limits belong to the range: account 00000200 of record 2 and 00000500 of record 5
         // are taken.
         s.acct_range_wanted = "Y";
         s.acct_low = "00000200";
         s.acct_high = "00000500";
       },
       {2, 3, 4, 5}},
      {"ZIP range with five-digit limits takes nine-digit codes",
       [](S& s) {
         // Record 3 with 199991234 counts as inside a range ending at 19999, while record 6 with
         // the four digits 1000 falls below 10000. Record 8 stays out although 15000 stands in its
         // fifth line, because that text is no ZIP code.
         s.zip_range_wanted = "Y";
         s.zip_low = "10000";
         s.zip_high = "19999";
       },
       {1, 2, 3, 7, 11}},
      {"ZIP range with nine-digit limits",
       [](S& s) {
         // With longer limits the last four digits matter: record 1 with 10000 lies below
         // 100005000, record 2 with 19999 is still within 199990000, and record 3 with 199991234
         // lies above it.
         s.zip_range_wanted = "Y";
         s.zip_low = "100005000";
         s.zip_high = "199990000";
       },
       {2, 7, 11}},
      {"set =",
       [&](S& s) {
         set_sets(s, {{'A', kCity, kCityEnd, 'A', "BOSTON"}});
       },
       {1, 3, 5, 11}},
      {"set not equal",
       [&](S& s) {
         set_sets(s, {{'A', kCity, kCityEnd, 'B', "BOSTON"}});
       },
       {2, 4, 6, 7, 8}},
      {"set >",
       [&](S& s) {
         set_sets(s, {{'A', kCity, kCityEnd, 'C', "CHICAGO"}});
       },
       {4}},
      {"set <",
       [&](S& s) {
         // The link of the first set has nothing before it to join. If O were applied to a
         // starting value of true, every entry would pass, but only records 6 and 8 do.
         set_sets(s, {{'O', kCity, kCityEnd, 'D', "BOSTON"}});
       },
       {6, 8}},
      {"set >=",
       [&](S& s) {
         set_sets(s, {{'A', kCity, kCityEnd, 'E', "CHICAGO"}});
       },
       {2, 4, 7}},
      {"set <=",
       [&](S& s) {
         set_sets(s, {{'A', kCity, kCityEnd, 'F', "BOSTON"}});
       },
       {1, 3, 5, 6, 8, 11}},
      {"sets joined by AND",
       [&](S& s) {
         set_sets(s,
                  {{'A', kCity, kCityEnd, 'A', "BOSTON"}, {'A', kAcct, kAcctEnd, 'E', "00000300"}});
       },
       {3, 5}},
      {"sets joined by OR",
       [&](S& s) {
         set_sets(s,
                  {{'A', kCity, kCityEnd, 'A', "AUSTIN"}, {'O', kCity, kCityEnd, 'A', "DENVER"}});
       },
       {4, 6}},
      {"AND and OR in set order",
       [&](S& s) {
         // The sets are worked from left to right without precedence for AND. Boston or Denver
         // gives 1, 3, 4, 5 and 11, and the account limit 00000300 then removes 4 and 5. Binding
         // AND more tightly would have kept record 5, which is in Boston with account 00000500.
         set_sets(s, {{'A', kCity, kCityEnd, 'A', "BOSTON"},
                      {'O', kCity, kCityEnd, 'A', "DENVER"},
                      {' ', 0, 0, ' ', ""},  // an empty set takes no part
                      {'A', kAcct, kAcctEnd, 'F', "00000300"}});
       },
       {1, 3, 11}},
      {"sets not wanted are not applied",
       [&](S& s) {
         set_sets(s, {{'A', kCity, kCityEnd, 'A', "BOSTON"}});
         s.user_sets_wanted = "N";
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 11}},
      {"criteria together",
       [&](S& s) {
         // Each kind of criterion narrows the result: the categories leave 2 to 8, the ZIP range
         // cuts that to 2, 3 and 7, and none of those is in Denver.
         categories(s, 10);
         s.zip_range_wanted = "Y";
         s.zip_low = "10000";
         s.zip_high = "19999";
         set_sets(s, {{'A', kCity, kCityEnd, 'B', "DENVER"}});
       },
       {2, 3, 7}},
      {"city then name, descending; equal names keep master order",
       [](S& s) {
         // Descending order does not turn ties round: the two SMITH entries in Boston stay 1
         // before 11, just as in the ascending case.
         sort_by(s, {8, 23}, "D");
       },
       {4, 7, 2, 1, 11, 5, 3, 6, 8}},
      {"city then name, ascending",
       [](S& s) {
         sort_by(s, {8, 23}, "A");
       },
       {8, 6, 3, 5, 1, 11, 2, 7, 4}},
      {"last name, then first name ascending",
       [](S& s) {
         sort_by(s, {2, 3}, "A");
       },
       {3, 2, 4, 5, 6, 7, 1, 11, 8}},
      {"ZIP code then name: block entries have no ZIP code",
       [](S& s) {
         // The codes compare as text, not as numbers: 09999 of record 4 comes before the shorter
         // 1000 of record 6, and record 3 with nine digits follows 19999 and precedes 20000.
         sort_by(s, {10, 23}, "A");
       },
       {8, 4, 6, 1, 11, 7, 2, 3, 5}},
      {"user stretches with their own orders",
       [](S& s) {
         s.option_number = 10;
         s.order_product = "P";
         s.sort_by_field_numbers = "N";
         s.sort_direction = "X";
         s.sort_key_count = 2;
         s.sort_from[1] = 246;
         s.sort_to[1] = 253;
         // A small d is accepted as descending. The accounts run from 00000800 down to 00000100,
         // where records 1 and 11 are equal in the second stretch too and so keep master order.
         s.sort_order[1] = "d";
         s.sort_from[2] = 120;
         s.sort_to[2] = 135;
         s.sort_order[2] = "A";
       },
       {8, 7, 6, 5, 4, 3, 2, 1, 11}},
      {"stale user stretches do not apply outside the custom order",
       [](S& s) {
         s.sort_by_field_numbers = "N";
         s.sort_from[1] = 246;
         s.sort_to[1] = 253;
         // If this descending stretch on the account number were used, record 8 would come first.
         // The result ascends from record 1, so outside Option 10 the key list set below decides.
         s.sort_order[1] = "D";
         sort_by(s, {22}, "A");
       },
       {1, 11, 2, 3, 4, 5, 6, 7, 8}},
      {"as-is run keeps the master order",
       [](S& s) {
         // The marker 17 takes effect together with the order source, here a small m. The name key
         // set below is then ignored; with source S in the next case the same marker does not stop
         // the sort.
         s.as_is_run = 17;
         s.order_source = "m";
         sort_by(s, {23}, "A");
       },
       {1, 2, 3, 4, 5, 6, 7, 8, 11}},
      {"an as-is marker left by an earlier run does not keep the master order",
       [](S& s) {
         s.as_is_run = 17;
         s.order_source = "S";
         sort_by(s, {2, 3}, "A");
       },
       {3, 2, 4, 5, 6, 7, 1, 11, 8}},
  };
  for (const Case& c : cases) {
    TestSession t;
    tests::prepare_state(t.state(), 4);
    t.write_file("LIST.1", tests::master_bytes(fixture()));
    // The defaults go in before the case's own settings, so a case that calls sort_by itself
    // replaces them and the others run without sort keys.
    sort_by(t.state(), {}, "A");
    c.set(t.state());
    EXPECT_EQ(select::run_select(t.session()), Next::to("LSTPRINT")) << c.name;
    const std::string index = t.read_file("LIST.7");
    EXPECT_EQ(selection_of(index), c.want) << c.name;
    EXPECT_EQ(index.substr(index.size() - 4), "**\r\n") << c.name;
    // The index holds one 4-byte record per entry and one more for the end mark, so nine entries
    // make 40 bytes.
    EXPECT_EQ(index.size(), (c.want.size() + 1) * 4) << c.name;
    // Where the marker still reads 17 after the run, the count is that of all 11 records in the
    // master file, although the index lists the nine usable entries.
    const float count = t.state().as_is_run == 17 ? 11.0f : static_cast<float>(c.want.size());
    EXPECT_EQ(t.state().entry_count, count) << c.name;
    EXPECT_EQ(t.read_file("LIST.1"), tests::master_bytes(fixture())) << c.name;
  }
}

TEST(Select, ChangeSetsAndTheMarkCodeChangeOnlyTheSelectedEntries) {
  TestSession t;
  tests::prepare_state(t.state(), 4);
  const std::string before = tests::master_bytes(fixture()) + "PARTIAL";  // a torn tail stays
  t.write_file("LIST.1", before);
  // Link C makes a set a change instead of a condition, and both kinds share the same slots. The
  // Chicago condition picks records 2 and 7; position 241 then gets Q, which is byte offset 240 in
  // the comparison below.
  set_sets(t.state(), {{'A', 120, 135, 'A', "CHICAGO"},
                       {'C', 241, 241, ' ', "Q"},
                       {'C', 89, 119, ' ', ""}});  // a blank value changes nothing
  // The mark is given as a small d but must be stored as a capital D at offset 244, the
  // active/delete code.
  t.state().mark_code = "d";
  sort_by(t.state(), {23}, "A");
  EXPECT_EQ(select::run_select(t.session()), Next::to("LSTPRINT"));
  const std::string after = t.read_file("LIST.1");
  ASSERT_EQ(after.size(), before.size());
  for (int r = 1; r <= 11; ++r) {
    std::string want = before.substr((r - 1) * 255, 255);
    if (r == 2 || r == 7) {
      want[240] = 'Q';
      want[244] = 'D';
    }
    EXPECT_EQ(after.substr((r - 1) * 255, 255), want) << "record " << r;
  }
  EXPECT_EQ(after.substr(11 * 255), "PARTIAL");
  EXPECT_EQ(selection_of(t.read_file("LIST.7")), (std::vector<int>{2, 7}));
}

// A change set that writes into the account numbers moves each changed entry of the
// account-number index to its sorted place, so that the index beside a complete index-info
// line names every record under the account it holds now; other changes leave it alone.
TEST(Select, ChangeSetsOnTheAccountNumbersKeepTheAccountIndex) {
  using Entries = std::vector<std::pair<std::string, std::uint16_t>>;
  // Joins the records without an end mark, so comparing the whole file also shows that no entry
  // was added, lost or left in its old place.
  auto index_of = [](const Entries& entries) {
    std::string out;
    for (const auto& [account, record] : entries)
      out += core::AccountIndexRecord{account, record}.format();
    return out;
  };
  // The fixture's index as NUMINDEX sorts it (free record 9 left out).
  const Entries sorted = {{"00000100", 1}, {"00000100", 11}, {"00000200", 2}, {"00000300", 3},
                          {"00000400", 4}, {"00000500", 5},  {"00000600", 6}, {"00000700", 7},
                          {"00000800", 8}, {"00001000", 10}};
  const struct {
    const char* name;
    int from, to;
    std::string value;
    Entries want;
  } cases[] = {
      {"WholeAccount",
       246,
       253,
       "00000150",
       {{"00000100", 1},
        {"00000100", 11},
        {"00000150", 2},
        {"00000150", 7},
        {"00000300", 3},
        {"00000400", 4},
        {"00000500", 5},
        {"00000600", 6},
        {"00000800", 8},
        {"00001000", 10}}},
      {"EqualToOthers",
       246,
       253,
       "00000100",
       {{"00000100", 1},
        {"00000100", 2},
        {"00000100", 7},
        {"00000100", 11},
        {"00000300", 3},
        {"00000400", 4},
        {"00000500", 5},
        {"00000600", 6},
        {"00000800", 8},
        {"00001000", 10}}},
      {"ItsLastDigits",
       250,
       253,
       "9999",
       {{"00000100", 1},
        {"00000100", 11},
        {"00000300", 3},
        {"00000400", 4},
        {"00000500", 5},
        {"00000600", 6},
        {"00000800", 8},
        {"00001000", 10},
        {"00009999", 2},
        {"00009999", 7}}},
      {"ElsewhereOnly", 89, 119, "1 MAIN ST", sorted},
  };
  for (const auto& c : cases) {
    TestSession t;
    tests::prepare_state(t.state(), 4);
    t.write_file("LIST.1", tests::master_bytes(fixture()));
    // The info line says 10 because the fixture has 11 records and the free one is not indexed.
    // Changes move entries without adding any, so the same line must be there after the run.
    t.write_file("LIST.3", core::index_info_line(10));
    t.write_file("LIST.8", index_of(sorted));
    // The condition selects records 2 and 7, and the change overwrites the given positions in
    // both. In the case for positions 250 to 253, 00000200 keeps its first four digits and becomes
    // 00009999, which moves record 2 behind 00001000. Entries with equal accounts are ordered by
    // record number, as with 1, 2, 7 and 11 under 00000100.
    set_sets(t.state(), {{'A', 120, 135, 'A', "CHICAGO"}, {'C', c.from, c.to, ' ', c.value}});
    sort_by(t.state(), {23}, "A");
    EXPECT_EQ(select::run_select(t.session()), Next::to("LSTPRINT")) << c.name;
    EXPECT_EQ(t.read_file("LIST.8"), index_of(c.want)) << c.name;
    const std::string master = t.read_file("LIST.1");
    for (const auto& [account, record] : c.want)
      EXPECT_EQ(master.substr((record - 1u) * 255u + 245u, 8), account) << c.name;
    EXPECT_EQ(t.read_file("LIST.3"), core::index_info_line(10)) << c.name;
  }
}

// The mark code marks the selected entries of a listing run only; a label run (or Option 10
// for labels) leaves the master file as it was, whatever the field still holds.
TEST(Select, MarkCodeOnlyInListingRuns) {
  struct Case {
    int option;
    const char* product;
    bool marks;
  } cases[] = {{4, " ", true},  {7, " ", true},  {10, "P", true},
               {8, " ", false}, {9, " ", false}, {10, "L", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " product " << c.product);
    TestSession t;
    tests::prepare_state(t.state(), c.option);
    const std::string before = tests::master_bytes(fixture());
    t.write_file("LIST.1", before);
    set_sets(t.state(), {{'A', 120, 135, 'A', "CHICAGO"}});
    t.state().mark_code = "D";
    t.state().order_product = c.product;
    sort_by(t.state(), {23}, "A");
    // The next program differs between these options and is tested elsewhere, so its name is not
    // compared here.
    select::run_select(t.session());
    const std::string after = t.read_file("LIST.1");
    ASSERT_EQ(after.size(), before.size());
    // Record 2 is the first Chicago entry and starts out active with A, so a D at offset 499 of
    // the file can only come from the mark.
    EXPECT_EQ(after[(2 - 1) * 255 + 244], c.marks ? 'D' : before[(2 - 1) * 255 + 244]);
    if (!c.marks) {
      EXPECT_EQ(after, before);
    }
  }
}

TEST(Select, ChangedValuesDecideTheOrder) {
  TestSession t;
  tests::prepare_state(t.state(), 4);
  t.write_file("LIST.1", tests::master_bytes(fixture()));
  // Every Chicago entry moves to Albany, which sorts before Austin.
  set_sets(t.state(), {{'C', 120, 135, ' ', "ALBANY"}});
  sort_by(t.state(), {8, 23}, "A");
  select::run_select(t.session());
  // Unchanged the order would be 8, 6, 3, 5, 1, 11, 2, 7, 4; with one city it is by name.
  EXPECT_EQ(selection_of(t.read_file("LIST.7")), (std::vector<int>{8, 3, 2, 4, 5, 6, 7, 1, 11}));
  const std::string after = t.read_file("LIST.1");
  for (int r : {1, 2, 3, 4, 5, 6, 7, 8, 11})
    EXPECT_EQ(core::rtrim(after.substr((r - 1) * 255 + 119, 16)), "ALBANY") << r;
  EXPECT_EQ(core::rtrim(after.substr(8 * 255 + 119, 16)), "BOSTON");  // free record untouched
}

TEST(Select, ZipCountFileForRunsByZipCode) {
  TestSession t;
  tests::prepare_state(t.state(), 5);
  std::vector<core::MasterRecord> m = {
      tests::l_entry(person("A", "A", "X", "10001", "   ", 'A', "")),
      tests::l_entry(person("B", "B", "X", "100011234", "   ", 'A', "")),
      tests::l_entry(person("C", "C", "X", "K1A 0B1", "   ", 'A', "")),
      tests::l_entry(person("D", "D", "X", "02110", "   ", 'A', "")),
      tests::l_entry(person("E", "E", "X", "10001", "   ", 'A', "")),
      tests::l_entry(person("F", "F", "X", "", "   ", 'A', "")),
  };
  t.write_file("LIST.1", tests::master_bytes(m));
  sort_by(t.state(), {10, 23}, "A");
  EXPECT_EQ(select::run_select(t.session()), Next::to("LSTPRINT"));
  EXPECT_EQ(selection_of(t.read_file("LIST.7")), (std::vector<int>{6, 4, 1, 5, 2, 3}));
  // Counting goes by the first five digits: 10001 covers records 1, 5 and 2, the last of which has
  // 100011234. The blank code and K1A 0B1 get no line, though both entries stay in the selection.
  EXPECT_EQ(t.read_file("LIST.9"), "02110     1\r\n10001     3\r\n");
}

TEST(Select, PresortFileForTheNameIndex) {
  struct Case {
    int option;
    std::vector<int> records;
  };
  // Every path leaves the free record 9 out; record 10 (neither L nor F, but not free) stays
  // so that the reorder loses nothing.
  for (const Case& c :
       {Case{3, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}}, Case{1, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}},
        Case{2, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}}}) {
    TestSession t;
    tests::prepare_state(t.state(), c.option);
    auto m = fixture();
    t.write_file("LIST.1", tests::master_bytes(m));
    EXPECT_EQ(select::run_select(t.session()), Next::to("NAMEINDX"));
    const std::string prsrtf = t.read_file("PRSRTF");
    // Each key record is 29 bytes, so ten entries make 290. A trailing end mark would make the
    // size differ.
    ASSERT_EQ(prsrtf.size(), c.records.size() * 29) << c.option;
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      core::NameIndexRecord rec = core::NameIndexRecord::parse(prsrtf.substr(i * 29, 29));
      EXPECT_EQ(rec.record, c.records[i]);
      // Record numbers count from 1 and the vector from 0, hence the subtraction.
      const core::MasterRecord& e = m[c.records[i] - 1];
      EXPECT_FALSE(e.is_free());
      EXPECT_EQ(rec.key, core::plain_name_key(e));
    }
    EXPECT_EQ(t.state().entry_count, static_cast<float>(c.records.size()));
  }
  // The plain key forms: last + first + middle, the full name, block line 1.
  EXPECT_EQ(core::plain_name_key(fixture()[0]), core::fit("SMITHJOHN", 25));
  EXPECT_EQ(core::plain_name_key(fixture()[2]), core::fit("ACME CORPORATION", 25));
  EXPECT_EQ(core::plain_name_key(fixture()[7]), core::fit("WIDGET WORKS", 25));
}

TEST(Select, APlantedLinkAtThePresortFileIsReplacedNotWrittenThrough) {
  TestSession t;
  tests::prepare_state(t.state(), 3);
  t.write_file("LIST.1", tests::master_bytes(fixture()));
  t.write_file("precious", "keep me");
  // Opening PRSRTF for writing in place would follow the link and overwrite the other file. The
  // run must put a regular file at that name instead, with the ten keys in it.
  std::filesystem::create_symlink(t.path("precious"), t.path("PRSRTF"));
  EXPECT_EQ(select::run_select(t.session()), Next::to("NAMEINDX"));
  EXPECT_EQ(t.read_file("precious"), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(t.path("PRSRTF")));
  EXPECT_EQ(t.read_file("PRSRTF").size(), 10u * 29);
}

TEST(Select, AFullDiskLeavesNoPartialPresortFile) {
  TestSession t("x");
  tests::prepare_state(t.state(), 3);
  t.write_file("LIST.1", tests::master_bytes(fixture()));
  // Declared outside the block because the result is checked after the limit has ended; the limit
  // covers the run alone, and the files are written and read without it.
  Next next;
  {
    // Three keys take 87 bytes and the fourth would reach 116, so writing fails with part of the
    // output already produced. The run must then remove what it wrote and return to the menu.
    tests::FileSizeLimit full(100);  // ten keys of 29 bytes do not fit
    ASSERT_TRUE(full.active());
    next = select::run_select(t.session());
  }
  EXPECT_EQ(next, Next::to("MENU"));
  EXPECT_FALSE(std::filesystem::exists(t.path("PRSRTF")));
  EXPECT_EQ(t.read_file("LIST.1"), tests::master_bytes(fixture()));
}

TEST(Select, NextProgramOfTheOption) {
  struct Case {
    int option;
    const char* product;
    const char* subfile;
    const char* next;
  };
  // A subfile target of H or D leads to SUBSAVE for a listing option as well as a label option.
  // With target N the option decides, and for Option 10 the product does: P goes to the listing, L
  // to the labels.
  for (const Case& c :
       {Case{4, " ", "N", "LSTPRINT"}, Case{7, " ", "N", "LSTPRINT"}, Case{8, " ", "N", "LBLSCRN3"},
        Case{9, " ", "N", "LBLSCRN3"}, Case{10, "P", "N", "LSTPRINT"},
        Case{10, "L", "N", "LBLSCRN3"}, Case{5, " ", "H", "SUBSAVE"}, Case{8, " ", "D", "SUBSAVE"},
        Case{12, " ", "N", "MENU"}}) {
    TestSession t;
    tests::prepare_state(t.state(), c.option);
    t.state().order_product = c.product;
    t.state().subfile_target = c.subfile;
    t.write_file("LIST.1", tests::master_bytes(fixture()));
    EXPECT_EQ(select::run_select(t.session()), Next::to(c.next))
        << c.option << c.product << c.subfile;
  }
}

TEST(Select, NothingSelectedOrNothingToSelect) {
  {
    TestSession t("<dump>x");
    tests::prepare_state(t.state(), 4);
    t.write_file("LIST.1", tests::master_bytes(fixture()));
    // An index from an earlier run is put there on purpose: when nothing is selected it must be
    // gone, or a later program could print the old selection.
    t.write_file("LIST.7", "old index");
    set_sets(t.state(), {{'A', 120, 135, 'A', "NOWHERE"}});
    EXPECT_EQ(select::run_select(t.session()), Next::to("MENU"));
    EXPECT_FALSE(std::filesystem::exists(t.path("LIST.7")));
    ASSERT_EQ(t.dumps().size(), 1u);
    EXPECT_NE(t.dumps()[0].find("NO ENTRIES OF THE MASTER-FILE MEET THE SELECTION-CRITERIA."),
              std::string::npos);
    EXPECT_EQ(t.row(13), core::returning_line());
  }
  {
    // No LIST.1 is written in this session, so the run meets a missing master file instead of an
    // empty selection.
    TestSession t("<dump>x");
    tests::prepare_state(t.state(), 3);
    EXPECT_EQ(select::run_select(t.session()), Next::to("MENU"));
    EXPECT_FALSE(std::filesystem::exists(t.path("PRSRTF")));
    ASSERT_EQ(t.dumps().size(), 1u);
    EXPECT_NE(t.dumps()[0].find("THE MASTER-FILE TO BE USED IS NOT ON DISK."), std::string::npos);
  }
}

TEST(Select, RefusesAMasterFileBeyondWhatAnIndexCanName) {
  TestSession t("x");
  tests::prepare_state(t.state(), 3);
  // An index names a record by a 16-bit number, which ends at 65535. This file has 65536 records
  // of 255 bytes, one too many, so its last record could not be named.
  std::string big(255u * 65536u, ' ');
  t.write_file("LIST.1", big);
  EXPECT_EQ(select::run_select(t.session()), Next::to("MENU"));
  EXPECT_FALSE(std::filesystem::exists(t.path("PRSRTF")));
  EXPECT_EQ(t.read_file("LIST.1").size(), big.size());
}

}  // namespace
}  // namespace quillary

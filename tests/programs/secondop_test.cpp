// Option 2 headless: the orders and starting points, a change of one field (only its bytes
// change), a name change that keeps duplicate checking right, delete, undelete and purge,
// copying an entry through data entry and back, and data entry's F2 path with the typed
// entry kept.
#include "programs/secondop/secondop.h"

#include <gtest/gtest.h>

#include <regex>

#include "core/program.h"
#include "core/save_area.h"
#include "programs/entryed/entryed.h"
#include "programs/entryed_fixture.h"
#include "programs/index_test_data.h"
#include "programs/secondop/entry_fields.h"
#include "programs/secondop/orders.h"
#include "programs/secondop_data.h"

namespace quillary::tests {
namespace {

namespace m = core::master;

void write_name_files(TestSession& t, const std::vector<core::MasterRecord>& records) {
  const NameFiles f = name_files(records);
  t.write_file("LIST.4", f.index);
  t.write_file("LIST.3", f.info);
  t.write_file("LIST.6", "");
  t.state().index_count = static_cast<float>(f.count);
}

std::string record_of(const std::string& master, int n) {
  return master.substr(static_cast<std::size_t>(255 * (n - 1)), 255);
}

std::vector<long> records_named(const std::string& file) {
  std::vector<long> out;
  for (std::size_t at = 0; at + 29 <= file.size(); at += 29) {
    const std::string rec = file.substr(at, 29);
    if (core::is_name_index_sentinel(rec)) break;
    out.push_back(core::NameIndexRecord::parse(rec).record);
  }
  return out;
}

struct SecondopRun {
  explicit SecondopRun(const std::string& keys) : t(keys) {
    prepare_state(t.state(), 2);
    t.state().data_set_name = "LIST";
    t.state().capacity = 100;
    t.write_file("LIST.1", master_bytes(six_entries()));
  }
  // Runs the chain from `start` with Option 2 and data entry; the program that ran when the
  // key script ran out, or the program named next outside these two.
  std::string run(const std::string& start = "SECONDOP") {
    try {
      return core::run_chain(
                 t.session(),
                 {{"SECONDOP", &secondop::run_secondop}, {"ENTRYED", &entryed::run_entryed}}, start)
          .program;
    } catch (const platform::ScriptExhausted&) {
      return "<exhausted>";
    }
  }
  std::string master() const { return t.read_file("LIST.1"); }
  // The entry numbers the display showed, one per dump.
  std::vector<long> shown() const {
    std::vector<long> out;
    const std::regex entry("Entry-# (\\d+) ");
    for (const std::string& d : const_cast<TestSession&>(t).dumps()) {
      std::smatch mt;
      if (std::regex_search(d, mt, entry)) out.push_back(std::stol(mt[1]));
    }
    return out;
  }
  TestSession t;
};

TEST(SecondopOrders, EachOrderGoesThroughTheEntriesAndWrapsRound) {
  const struct {
    char order;
    std::vector<long> expected;  // the first entry, five Pg-Dn, then two Pg-Up
  } cases[] = {
      // By name: ACME, BROWN, FIRST LINE, JONES, SMITH; the free record is left out.
      {'N', {2, 6, 5, 1, 4, 2, 4, 1}},
      // By account number: 50, 100, 200, 300, 400.
      {'A', {5, 2, 4, 1, 6, 5, 6, 1}},
      // By category codes, then name: A ACME, A FIRST LINE, B BROWN, B JONES, C SMITH.
      {'C', {2, 5, 6, 1, 4, 2, 4, 1}},
      // Physical: every record, the free one too.
      {'P', {1, 2, 3, 4, 5, 6, 5, 4}},
  };
  for (const auto& c : cases) {
    SecondopRun r(std::string(1, c.order) +
                  "F<dump><PgDn><dump><PgDn><dump><PgDn><dump><PgDn>"
                  "<dump><PgDn><dump><PgUp><dump><PgUp><dump>");
    r.run();
    EXPECT_EQ(r.shown(), c.expected) << c.order;
  }
}

TEST(SecondopOrders, StartingPointsAndTheirErrors) {
  const struct {
    const char* name;
    std::string keys;
    long entry;        // the entry shown
    std::string row2;  // the start of row 2 ("" to skip)
    std::string row25;
  } cases[] = {
      {"FirstByName", "NF", 2, "Entry-# 2   1 OF 5  BY NAME", ""},
      {"EntryNumberByName", "NE4<Enter>", 4, "Entry-# 4   5 OF 5  BY NAME", ""},
      {"LastNameLetters", "PLsm<Enter>", 4, "Entry-# 4   4 OF 6  PHYSCL/SEQNTL", ""},
      {"AnyWordOfAFullName", "NLtrad<Enter>", 2, "", ""},
      {"AFreeRecordIsNotInTheNameOrder", "NE3<Enter>", 0, "",
       "ERROR. Entry-# 3 is a FREE record, not in this order. Press ANY Key."},
      {"NoSuchEntry", "AE99<Enter>", 0, "", "ERROR. NO Entry-# 99. Press ANY Key."},
      {"NoSuchName", "CLZZ<Enter>", 0, "",
       "ERROR. NO Entry's name begins with `ZZ'. Press ANY Key."},
  };
  for (const auto& c : cases) {
    SecondopRun r(c.keys + "<dump>");
    r.run();
    if (c.entry != 0) {
      ASSERT_FALSE(r.shown().empty()) << c.name;
      EXPECT_EQ(r.shown().back(), c.entry) << c.name;
    }
    if (!c.row2.empty()) {
      EXPECT_EQ(r.t.row(2).substr(0, c.row2.size()), c.row2) << c.name;
    }
    if (!c.row25.empty()) {
      EXPECT_EQ(r.t.row(25), c.row25) << c.name;
    }
  }
}

TEST(SecondopDisplay, ShowsFieldNumbersNamesStatusAndKeys) {
  SecondopRun r("PE6<Enter>");
  r.run();
  EXPECT_EQ(r.t.row(2).substr(57), " MARKED DELETED");
  EXPECT_EQ(r.t.row(4).substr(0, 29), " 2 LAST-NAME( 5)....... BROWN");
  EXPECT_EQ(r.t.row(5).substr(0, 27), " 3 First-Name( 3)...... ANN");
  EXPECT_EQ(r.t.row(15).substr(0, 23), "13 Comments.......(17).");
  EXPECT_EQ(r.t.row(23).substr(0, 25), "21 Actv/Dlte-Code(A/D). D");
  EXPECT_NE(r.t.row(16).find("F2 - DUPLICATE (Opt.1)"), std::string::npos);
}

TEST(SecondopChange, OneFieldChangesOnlyItsBytes) {
  const std::string before = master_bytes(six_entries());
  // Field 7 (street) of entry 1: Enter from the last name through fields 3 to 6.
  SecondopRun r("PE1<Enter>C<Enter><Enter><Enter><Enter><Enter><C-End>9 ELM ST<F10>");
  r.run();
  const std::string after = r.master();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const bool street_of_1 = i >= 88 && i < 119;
    if (!street_of_1) {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  EXPECT_EQ(after.substr(88, 31), core::fit("9 ELM ST", 31));
  EXPECT_EQ(r.t.row(25), " Entry-# 1 CHANGED in the Master-Data-File.");
}

TEST(SecondopChange, CancelAndNoChangeWriteNothing) {
  const std::string before = master_bytes(six_entries());
  // Cancelled, saved unchanged, and moved through with cursor-down (which leaves the case
  // of the stored values as it is).
  for (const std::string keys : {"PE1<Enter>CXYZ<F9>", "PE1<Enter>C<F10>",
                                 "PE2<Enter>C<Down><Down><Down><Down><Down><Down><F10>"}) {
    SecondopRun r(keys);
    r.run();
    EXPECT_EQ(r.master(), before) << keys;
  }
}

TEST(SecondopChange, TheNameRulesOfDataEntry) {
  const struct {
    const char* name;
    std::string keys;
    std::string row25;
    bool written;
  } cases[] = {
      {"TooLong", "C<C-End>ABCDEFGHIJKLMNOPQRST<Enter>ABCDEF<F10>",
       "Last-Name + First-Name GREATER THAN 25. RE-ENTER.", false},
      {"BlankLastName", "C<C-End><F10>", "LAST-NAME OR FULL-NAME ALL BLANKS. RE-ENTER.", false},
      {"LastNameAloneBecomesAFullName", "C<Enter><C-End><Enter><C-End><F10>",
       " NOTICE THE CHANGE IN THE FORMAT-CODE AND THE LAST-NAME.", false},
      {"AndIsWrittenOnTheNextF10", "C<Enter><C-End><Enter><C-End><F10><F10>",
       " Entry-# 1 CHANGED in the Master-Data-File.", true},
  };
  for (const auto& c : cases) {
    SecondopRun r("PE1<Enter>" + c.keys);
    r.run();
    EXPECT_EQ(r.t.row(25), c.row25) << c.name;
    EXPECT_EQ(r.master() != master_bytes(six_entries()), c.written) << c.name;
  }
  SecondopRun r("PE1<Enter>C<Enter><C-End><Enter><C-End><F10><F10>");
  r.run();
  EXPECT_EQ(record_of(r.master(), 1).substr(0, 26), "F" + core::fit("JONES", 25));
}

TEST(SecondopChange, FormatCodeFromFullNameToLastName) {
  // Entry 2's field 1: "L" lays the full name out as last name and first name.
  SecondopRun r("PE2<Enter>C<Up>L<Enter><F10>");
  r.run();
  const core::MasterRecord rec = core::MasterRecord::parse(record_of(r.master(), 2));
  EXPECT_EQ(rec.format_code(), 'L');
  EXPECT_EQ(core::unpack_name_key(rec.get(m::kName)), (core::PersonName{"TRADING", "ACME", ""}));
}

TEST(SecondopNames, ANameChangeMovesTheKeyFromTheIndexToTheAdditions) {
  SecondopRun r("PE1<Enter>C<C-End>JONAS<F10>");
  write_name_files(r.t, six_entries());
  r.run();
  const auto indexed = records_named(r.t.read_file("LIST.4"));
  EXPECT_EQ(indexed, (std::vector<long>{2, 6, 5, 4}));
  EXPECT_EQ(r.t.read_file("LIST.3"), core::index_info_line(4));
  EXPECT_EQ(r.t.state().index_count, 4);
  const core::NameIndexRecord added{core::fit("JONASMARYA", 25), 1};
  EXPECT_EQ(r.t.read_file("LIST.6"), added.format());

  // Data entry finds the new name as a duplicate and the old one no more.
  for (const auto& [name, duplicate] :
       std::vector<std::pair<std::string, bool>>{{"JONES", false}, {"JONAS", true}}) {
    EntryedRun e("L<Enter>" + name + "<Enter>MARY<Enter>A<F10>");
    for (const char* f : {"LIST.1", "LIST.3", "LIST.4", "LIST.6"})
      e.t.write_file(f, r.t.read_file(f));
    e.t.state().dup_check_wanted = "Y";
    e.t.state().index_count = 4;
    e.run();
    EXPECT_EQ(e.t.row(25).substr(0, 9),
              duplicate ? std::string("Entry# 1 ") : std::string(" Previous"))
        << name;
  }
}

TEST(SecondopMarks, DeleteUndeleteAndPurge) {
  const std::string before = master_bytes(six_entries());
  {
    SecondopRun r("PE1<Enter>D");
    r.run();
    EXPECT_EQ(r.master()[244], 'D');
    EXPECT_EQ(r.master().substr(245), before.substr(245));
    EXPECT_EQ(r.t.row(2).substr(57), " MARKED DELETED");
  }
  {
    SecondopRun r("PE6<Enter>U");
    r.run();
    EXPECT_EQ(record_of(r.master(), 6)[244], 'A');
  }
  {
    // The second question is answered No: nothing changes.
    SecondopRun r("PE4<Enter>PYN");
    write_name_files(r.t, six_entries());
    r.run();
    EXPECT_EQ(r.master(), before);
  }
  SecondopRun r("PE4<Enter>PYY");
  write_name_files(r.t, six_entries());
  r.run();
  EXPECT_EQ(record_of(r.master(), 4), std::string(253, ' ') + "\r\n");
  EXPECT_EQ(records_named(r.t.read_file("LIST.4")), (std::vector<long>{2, 6, 5, 1}));
  EXPECT_EQ(r.t.read_file("LIST.3"), core::index_info_line(4));
  EXPECT_EQ(r.t.row(2).substr(57), " FREE RECORD");

  // Data entry at its capacity re-uses the purged record (the first free one).
  EntryedRun e("L<Enter>NEWMAN<Enter>PAUL<Enter><F10>");
  std::string master = r.master();
  master.replace(2 * 255, 255, l_entry(Person{"KEPT", "IN", ""}).format());  // 3 no longer free
  e.t.write_file("LIST.1", master);
  e.t.state().capacity = 6;
  e.run();
  EXPECT_EQ(e.master().size(), 6u * 255u);
  EXPECT_EQ(core::plain_name_key(core::MasterRecord::parse(record_of(e.master(), 4))),
            core::fit("NEWMANPAUL", 25));
}

// The account-number index of six_entries() as NUMINDEX sorts it (free record 3 left out).
std::string account_index(const std::vector<std::pair<std::string, std::uint16_t>>& entries) {
  std::string out;
  for (const auto& [account, record] : entries)
    out += core::AccountIndexRecord{account, record}.format();
  return out;
}

const std::vector<std::pair<std::string, std::uint16_t>> kAccounts = {
    {"00000050", 5}, {"00000100", 2}, {"00000200", 4}, {"00000300", 1}, {"00000400", 6}};

// A changed account number moves the record's entry to its new sorted place (after an
// equal account of a higher record number when its own is lower, as the sort orders the
// record numbers' bytes); a purge takes it out; other changes leave the index alone.
TEST(SecondopAccounts, TheAccountIndexFollowsChangesAndPurges) {
  const struct {
    const char* name;
    std::string keys;
    std::vector<std::pair<std::string, std::uint16_t>> want;
  } cases[] = {
      {"NewAccount",
       "PE1<Enter>C<Up><Up><C-End>00000150<F10>",
       {{"00000050", 5}, {"00000100", 2}, {"00000150", 1}, {"00000200", 4}, {"00000400", 6}}},
      {"EqualToAnother",
       "PE1<Enter>C<Up><Up><C-End>00000100<F10>",
       {{"00000050", 5}, {"00000100", 1}, {"00000100", 2}, {"00000200", 4}, {"00000400", 6}}},
      {"LastPlace",
       "PE5<Enter>C<Up><C-End>99999999<F10>",
       {{"00000100", 2}, {"00000200", 4}, {"00000300", 1}, {"00000400", 6}, {"99999999", 5}}},
      {"Purge",
       "PE4<Enter>PYY",
       {{"00000050", 5}, {"00000100", 2}, {"00000300", 1}, {"00000400", 6}}},
      {"StreetOnly", "PE1<Enter>C<Enter><Enter><Enter><Enter><Enter><C-End>9 ELM ST<F10>",
       kAccounts},
  };
  for (const auto& c : cases) {
    SecondopRun r(c.keys);
    write_name_files(r.t, six_entries());
    r.t.write_file("LIST.8", account_index(kAccounts));
    r.run();
    EXPECT_EQ(r.t.read_file("LIST.8"), account_index(c.want)) << c.name;
    // Every entry names the account its record holds now.
    for (const auto& [account, record] : c.want)
      EXPECT_EQ(record_of(r.master(), record).substr(245, 8), account) << c.name;
    EXPECT_EQ(r.t.read_file("LIST.3"),
              core::index_info_line(c.name == std::string("Purge") ? 4 : 5))
        << c.name;
  }
}

// Record 3 is free (its code blank, its old contents still there): nothing may be changed,
// marked, purged or copied.
TEST(SecondopMarks, AFreeRecordIsLeftAlone) {
  const std::string before = master_bytes(six_entries());
  const struct {
    std::string key, row25;
  } cases[] = {
      {"C", "A FREE record holds no entry to change: data entry re-uses it."},
      {"D", "A FREE record holds no entry to mark."},
      {"U", "A FREE record holds no entry to mark."},
      {"P", "This record is FREE already."},
      {"<F2>", "A FREE record holds no entry to copy."},
  };
  for (const auto& c : cases) {
    SecondopRun r("PE3<Enter>" + c.key);
    EXPECT_EQ(r.run(), "<exhausted>") << c.key;
    EXPECT_EQ(r.t.row(25), c.row25) << c.key;
    EXPECT_EQ(r.t.row(2).substr(57), " FREE RECORD") << c.key;
    EXPECT_EQ(r.master(), before) << c.key;
  }
}

TEST(SecondopDuplicate, ThroughDataEntryAndBack) {
  // F2 copies entry 4 into data entry; F10 there stores the copy, F2 comes back to entry 4.
  SecondopRun r("PE4<Enter><F2><dump><F10><F2><dump>");
  r.run();
  const auto& d = r.t.dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NE(d[0].find("Duplicating"), std::string::npos) << d[0];
  EXPECT_NE(d[0].find("Entry-# 4"), std::string::npos) << d[0];
  EXPECT_NE(d[0].find("PHYSCL/SEQNTL"), std::string::npos) << d[0];
  EXPECT_NE(d[0].find("SMITH"), std::string::npos) << d[0];
  EXPECT_NE(d[1].find("--- screen 2 SECONDOP"), std::string::npos) << d[1];
  EXPECT_EQ(r.shown().back(), 4);
  const std::string master = r.master();
  ASSERT_EQ(master.size(), 7u * 255u);
  EXPECT_EQ(record_of(master, 7), record_of(master, 4));
  EXPECT_EQ(r.t.state().duplicating_mode, 0);
  EXPECT_FALSE(core::holds_saved_entry(r.t.state()));
}

TEST(SecondopFromOption1, TheTypedEntryComesBackIntact) {
  // Data entry reports SMITH JOHN Q as entry 4; F2 shows it in Option 2, where its street is
  // changed; F10 goes back to data entry with the typed entry, which F10 F10 then stores.
  SecondopRun r(
      "L<Enter>SMITH<Enter>JOHN<Enter>Q<Enter><Enter><Enter>7 NEW ROAD<F10>"
      "<F2><dump>"
      "C<Enter><Enter><Enter><Enter><Enter><C-End>2 OLD LANE<F10><dump>"
      "<F10><dump><F10><F10>");
  write_name_files(r.t, six_entries());
  auto& st = r.t.state();
  st.option_number = 1;
  st.resume_entry = 1;
  st.dup_check_wanted = "Y";
  st.print_additions = "N";
  st.date_stamp = "N";
  r.run("ENTRYED");
  const auto& d = r.t.dumps();
  ASSERT_GE(d.size(), 3u);
  EXPECT_NE(d[0].find("SECONDOP"), std::string::npos);
  EXPECT_NE(d[0].find("Entry-# 4 "), std::string::npos) << d[0];
  EXPECT_EQ(d[0].find("DUPLICATE"), std::string::npos) << "no copying on this path";
  EXPECT_NE(d[0].find("F10- Back to OPTION-1"), std::string::npos) << d[0];
  EXPECT_NE(d[2].find("--- screen 3 ENTRYED"), std::string::npos) << d[2];
  EXPECT_NE(d[2].find("7 NEW ROAD"), std::string::npos) << d[2];
  const std::string master = r.master();
  ASSERT_EQ(master.size(), 7u * 255u);
  EXPECT_EQ(core::MasterRecord::parse(record_of(master, 4)).get(m::kStreet),
            core::fit("2 OLD LANE", 31));
  const core::MasterRecord added = core::MasterRecord::parse(record_of(master, 7));
  EXPECT_EQ(core::plain_name_key(added), core::fit("SMITHJOHNQ", 25));
  EXPECT_EQ(added.get(m::kStreet), core::fit("7 NEW ROAD", 31));
}

TEST(SecondopFromOption1, F1AsksBeforeTheTypedEntryIsGivenUp) {
  const std::string typed = "F<Enter>ACME TRADING<F10><F2>";
  {
    SecondopRun r(typed + "<F1>N<dump>");
    write_name_files(r.t, six_entries());
    r.t.state().option_number = 1;
    r.t.state().resume_entry = 1;
    r.t.state().dup_check_wanted = "Y";
    EXPECT_EQ(r.run("ENTRYED"), "<exhausted>");
    EXPECT_NE(r.t.dumps().back().find("--- screen 1 SECONDOP"), std::string::npos);
    EXPECT_TRUE(core::holds_saved_entry(r.t.state()));
  }
  SecondopRun r(typed + "<F1>Y");
  write_name_files(r.t, six_entries());
  r.t.state().option_number = 1;
  r.t.state().resume_entry = 1;
  r.t.state().dup_check_wanted = "Y";
  EXPECT_EQ(r.run("ENTRYED"), "MENU");
  EXPECT_FALSE(core::holds_saved_entry(r.t.state()));
  EXPECT_EQ(r.t.state().from_option_1, 0);
}

TEST(SecondopFields, DuplicateImageUnpacksTheName) {
  std::string first_length;
  const std::string image =
      secondop::duplicate_image(l_entry(Person{"SMITH", "JOHN", "Q"}), first_length);
  ASSERT_EQ(image.size(), 255u);
  EXPECT_EQ(image.substr(0, 26), "L" + core::fit("SMITHJOHNQ", 25));
  EXPECT_EQ(image.substr(253), "05");
  EXPECT_EQ(first_length, "4");
}

TEST(SecondopFields, AnEmptyDataSetGoesBackToTheMenu) {
  SecondopRun r("<dump> ");
  r.t.write_file("LIST.1", "");
  EXPECT_EQ(r.run(), "MENU");
  EXPECT_NE(r.t.dumps().front().find("holds NO Entries."), std::string::npos);
}

}  // namespace
}  // namespace quillary::tests

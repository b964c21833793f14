// Option 2's near-duplicate review headless: the groups side by side with score and
// reasons, opening an entry in the entry display and coming back, marking the chosen entry
// deleted (its active/delete code alone changes, after the question), and a group kept
// apart in the not-duplicates file, never shown again.
#include <gtest/gtest.h>

#include "core/program.h"
#include "core/records.h"
#include "programs/index_test_data.h"
#include "programs/secondop/secondop.h"
#include "support/test_session.h"

namespace quillary::tests {
namespace {

namespace m = core::master;

core::MasterRecord person(const std::string& last, const std::string& first,
                          const std::string& street, const std::string& zip) {
  Person p{last, first, ""};
  p.zip = zip;
  core::MasterRecord r = l_entry(p);
  r.set(m::kStreet, street);
  return r;
}

// 1 and 3 are JON/JOHN SMITH at one address; 2 and 4 one household; 5 stands alone.
std::vector<core::MasterRecord> entries() {
  return {person("SMITH", "JON", "12 Main St", "01970"),
          person("GREEN", "PAUL", "3 Park Rd", "02110"),
          person("SMITH", "JOHN", "12 Main Street", "01970"),
          person("GREEN", "SUSAN", "3 Park Road", "02110"),
          person("TAYLOR", "KAREN", "5 Hill St", "99501")};
}

struct ReviewRun {
  explicit ReviewRun(const std::string& keys) : t(keys) {
    prepare_state(t.state(), 2);
    t.state().data_set_name = "LIST";
    t.state().capacity = 100;
    t.write_file("LIST.1", master_bytes(entries()));
    t.write_file("NICKNAME.TXT", "JOHN JON JACK\r\n");
  }
  std::string run() {
    try {
      return core::run_chain(t.session(), {{"SECONDOP", &secondop::run_secondop}}, "SECONDOP")
          .program;
    } catch (const platform::ScriptExhausted&) {
      return "<exhausted>";
    }
  }
  std::string dump(std::size_t i) const { return t.dumps().at(i); }
  TestSession t;
};

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(SecondopReview, GroupsSideBySideStrongestFirst) {
  ReviewRun r("R<dump><PgDn><dump><PgDn><dump>");
  r.run();
  ASSERT_EQ(r.t.dumps().size(), 3u);
  const std::string first = r.dump(0);
  EXPECT_TRUE(holds(first, "Group 1 OF 2"));
  EXPECT_TRUE(holds(first, "SAME PERSON"));
  EXPECT_TRUE(holds(first, "Why: same last name, first names JON/JOHN, same street and ZIP"));
  EXPECT_TRUE(holds(first, "\u25ba Entry-# 1 ACTIVE"));
  EXPECT_TRUE(holds(first, "Entry-# 3 ACTIVE"));
  EXPECT_TRUE(holds(first, "Name       SMITH, JON                       SMITH, JOHN"));
  const std::string second = r.dump(1);
  EXPECT_TRUE(holds(second, "Group 2 OF 2"));
  EXPECT_TRUE(holds(second, "SAME HOUSEHOLD"));
  EXPECT_TRUE(holds(r.dump(2), "Group 1 OF 2"));  // round from the last to the first
}

TEST(SecondopReview, OpenAnEntryAndComeBack) {
  // Tab chooses the right-hand entry; Enter opens it; R there comes back to its group.
  ReviewRun r("R<Tab><Enter><dump>R<dump><Esc><dump>");
  r.run();
  ASSERT_EQ(r.t.dumps().size(), 3u);
  EXPECT_TRUE(holds(r.dump(0), "Option-2 (CHANGE/DELETE Entries)"));
  EXPECT_TRUE(holds(r.dump(0), "Entry-# 3 "));
  EXPECT_TRUE(holds(r.dump(1), "\u25ba Entry-# 3 ACTIVE"));
  EXPECT_TRUE(holds(r.dump(2), "Entry-# 3 "));
  EXPECT_TRUE(holds(r.dump(2), "CHANGE/DELETE"));
}

TEST(SecondopReview, DeleteAsksFirstAndWritesTheCodeAlone) {
  const std::string before = master_bytes(entries());
  // N at the question keeps the entry; Y marks it.
  ReviewRun r("R<Tab>D<dump>N<dump>D<dump>Y<dump>");
  r.run();
  ASSERT_EQ(r.t.dumps().size(), 4u);
  EXPECT_TRUE(holds(r.dump(0), "MARK Entry-# 3 DELETED? (`Y'/`N')"));
  EXPECT_TRUE(holds(r.dump(1), "Group 1 OF 2"));
  const std::string after = r.t.read_file("LIST.1");
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (i == 2 * 255 + 244) {
      EXPECT_EQ(after[i], 'D');
    } else {
      ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
  }
  // The group of the deleted entry is gone; the household is the one group left.
  EXPECT_TRUE(holds(r.dump(3), "Group 1 OF 1"));
  EXPECT_TRUE(holds(r.dump(3), "SAME HOUSEHOLD"));
  EXPECT_TRUE(holds(r.dump(3), "Entry-# 3 MARKED DELETED."));
}

TEST(SecondopReview, NotDuplicatesAreRememberedInTheDataSet) {
  {
    ReviewRun r("R<PgDn>NY<dump>");
    r.run();
    ASSERT_EQ(r.t.dumps().size(), 1u);
    EXPECT_TRUE(holds(r.dump(0), "Group 1 OF 1"));
    EXPECT_TRUE(holds(r.dump(0), "SAME PERSON"));
    EXPECT_TRUE(holds(r.dump(0), "Remembered in LIST.N"));
    const std::string memory = r.t.read_file("LIST.N");
    ASSERT_EQ(memory.size(), 64u);
    EXPECT_EQ(memory.substr(0, 12), "    2     4 ");
    EXPECT_EQ(r.t.read_file("LIST.1"), master_bytes(entries()));

    // The other group too: nothing is left to review.
    ReviewRun again("RNY<dump>");
    again.t.write_file("LIST.N", memory);
    again.run();
    ASSERT_EQ(again.t.dumps().size(), 1u);
    EXPECT_TRUE(holds(again.dump(0), "NO probable duplicates"));
    EXPECT_EQ(again.t.read_file("LIST.N").size(), 128u);
  }
}

}  // namespace
}  // namespace quillary::tests

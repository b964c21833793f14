// KEYORDER: the order of an Option 10 run as the chain state carries it on (master order,
// standard fields, user stretches), the refusals of each answer, and the product question.
#include "programs/keyorder/keyorder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/program.h"
#include "core/records.h"
#include "programs/index_test_data.h"
#include "programs/keyorder/sort_fields.h"
#include "programs/keyorder/user_ranges.h"
#include "programs/select/select.h"
#include "support/test_session.h"

namespace quillary {
namespace {

using core::Next;
using keyorder::FieldList;
using tests::TestSession;

TEST(KeyorderFieldList, ParsingAndRefusalsAsOneTable) {
  struct Case {
    const char* typed;
    FieldList fields;
    const char* refusal;
  };
  const char* kNegative = " * AT LEAST ONE OF THE SORT-FIELDS WAS NEGATIVE. RE-ENTER.";
  const char* kZero = " * ALL THE SORT-FIELD-NUMBERS WERE ZERO. RE-ENTER.";
  const char* kHigh = " * AT LEAST ONE OF THE SORT-FIELDS WAS GREATER THAN 23. RE-ENTER.";
  const Case cases[] = {
      {"13,10,2,0,0", {0, 13, 10, 2, 0, 0}, ""},
      {",5", {0, 0, 5, 0, 0, 0}, ""},
      {"2,,7", {0, 2, 0, 7, 0, 0}, ""},
      {"0,0", {0, 0, 0, 0, 0, 0}, kZero},
      {"   ", {0, 0, 0, 0, 0, 0}, kZero},
      {"ABC", {0, 0, 0, 0, 0, 0}, kZero},
      {"23", {0, 23, 0, 0, 0, 0}, ""},
      {"24", {0, 24, 0, 0, 0, 0}, kHigh},
      {"-1,30", {0, -1, 30, 0, 0, 0}, kNegative},  // negative is checked first
      {"1,2,3,4,5,6", {0, 1, 2, 3, 4, 5}, ""},     // a sixth field is not read
      {" 9 , 8", {0, 9, 8, 0, 0, 0}, ""},
      {"2.7", {0, 2, 0, 0, 0, 0}, ""},  // whole numbers only
      {"0.5", {0, 0, 0, 0, 0, 0}, kZero},
      {"99999999999", {0, 1000000, 0, 0, 0, 0}, kHigh},
      {"7,", {0, 7, 0, 0, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    const FieldList got = keyorder::parse_field_list(c.typed);
    EXPECT_EQ(got, c.fields) << c.typed;
    EXPECT_EQ(keyorder::field_list_refusal(got), c.refusal) << c.typed;
  }
}

TEST(KeyorderRanges, FromAndToChecks) {
  EXPECT_EQ(keyorder::from_refusal(1), "");
  EXPECT_EQ(keyorder::from_refusal(253), "");
  EXPECT_NE(keyorder::from_refusal(0), "");
  EXPECT_NE(keyorder::from_refusal(254), "");
  EXPECT_EQ(keyorder::to_refusal(253), "");
  EXPECT_EQ(keyorder::to_refusal(0),
            "ERROR. `TO'-POSITION NOT BETWEEN `1' AND `253' NOR AN `X'. RE-ENTER.");
  EXPECT_EQ(keyorder::stretch_refusal(10, 59), "");  // 50 bytes
  EXPECT_EQ(keyorder::stretch_refusal(10, 60),
            "ERROR. FIELD-LENGTH AS DEFINED IS GREATER-THAN 50. RE-ENTER.");
  EXPECT_EQ(keyorder::stretch_refusal(10, 9),
            "ERROR. `TO'-POSITION LESS-THAN THE `FROM'-POSITION. RE-ENTER.");
  EXPECT_EQ(keyorder::stretch_refusal(7, 7), "");
}

// A KEYORDER run on data set LIST with `entries` master records.
struct KeyorderRun {
  explicit KeyorderRun(const std::string& keys, std::size_t entries = 3) : t(keys) {
    tests::prepare_state(t.state(), 10);
    std::vector<core::MasterRecord> m;
    for (std::size_t i = 0; i < entries; ++i) {
      tests::Person p;
      p.last = "NAME" + std::to_string(i);
      p.first = "A";
      m.push_back(tests::l_entry(p));
    }
    if (entries > 0) t.write_file("LIST.1", tests::master_bytes(m));
  }
  Next go() { return core::run_entry(t.session(), &keyorder::run_keyorder); }
  TestSession t;
};

TEST(Keyorder, StandardFieldsWithRefusalsThenListings) {
  KeyorderRun r(
      "S"
      "S"
      "0,0<Enter>"
      "30<Enter>"
      "13,10,2,0,0<Enter>"
      "x"
      "d"
      "q"
      "p");
  core::ChainState& st = r.t.state();
  st.sort_from[1] = 5;  // a stretch of an earlier run stays, unused
  EXPECT_EQ(r.go(), Next::to("LSTSCRN1"));
  EXPECT_EQ(st.order_source, "S");
  EXPECT_EQ(st.sort_by_field_numbers, "Y");
  EXPECT_EQ(st.sort_field[1], 13);
  EXPECT_EQ(st.sort_field[2], 10);
  EXPECT_EQ(st.sort_field[3], 2);
  EXPECT_EQ(st.sort_field[4], 0);
  EXPECT_EQ(st.sort_key_count, 3);
  EXPECT_EQ(st.sort_direction, "D");
  EXPECT_EQ(st.order_product, "P");
  // Three beeps with each refused list.
  int beeps = 0;
  for (const auto& sound : r.t.sounds()) beeps += sound == "beep";
  EXPECT_EQ(beeps, 6);
  EXPECT_EQ(r.t.row(14), "ERROR. ENTER ONLY AN  `L'  OR A  `P' . PLEASE TRY AGAIN.");
}

TEST(Keyorder, RefusedListStaysOnRow24UntilTheNextAnswer) {
  KeyorderRun r(
      "S"
      "S"
      ",5,25<Enter><dump>"
      "<Enter>"
      "R");
  r.go();
  ASSERT_GE(r.t.dumps().size(), 1u);
  EXPECT_NE(
      r.t.dumps()[0].find(" * AT LEAST ONE OF THE SORT-FIELDS WAS GREATER THAN 23. RE-ENTER."),
      std::string::npos);
  // An empty line went back to the main question, where R returns to the menu.
  EXPECT_EQ(r.t.state().order_source, "R");
}

TEST(Keyorder, MainAndKindQuestionsRefuseOtherKeys) {
  KeyorderRun r(
      "Q<dump>"
      "S"
      "Z<dump>"
      "<F1>");
  EXPECT_EQ(r.go(), Next::to("MENU"));
  const auto& d = r.t.dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NE(d[0].find("ERROR. ANSWER MUST BE EITHER AN `M'(MASTER-FILE), AN `S'(USER'S-SORT)"),
            std::string::npos);
  EXPECT_NE(d[0].find("OR AN `R'(RETURN TO MAIN-MENU). RE-ENTER."), std::string::npos);
  EXPECT_NE(d[1].find("ERROR. ANSWER MUST BE EITHER AN `S'(STANDARD) OR A `D'(DEFINE), ONLY."),
            std::string::npos);
  EXPECT_EQ(r.t.row(13), core::returning_line());
}

TEST(Keyorder, RangesAreCompactedAndCheckedThenLabels) {
  // Range 3 only, after refusals: 10 to 60 is too long (back to FROM), 0 and 254 are out of
  // range, order Q is no order; then E.
  KeyorderRun r(
      "S"
      "D"
      "7"
      "3"
      "0<Enter>"
      "10<Enter>"
      "60<Enter>"
      "10<Enter>"
      "254<Enter>"
      "59<Enter>"
      "q"
      "d"
      "E"
      "L");
  core::ChainState& st = r.t.state();
  st.sort_field[1] = 2;
  EXPECT_EQ(r.go(), Next::to("LBLSCRN1"));
  EXPECT_EQ(st.sort_by_field_numbers, "N");
  EXPECT_EQ(st.sort_key_count, 1);
  EXPECT_EQ(st.sort_from[1], 10);
  EXPECT_EQ(st.sort_to[1], 59);
  EXPECT_EQ(st.sort_order[1], "d");
  EXPECT_EQ(st.sort_from[3], 0);
  EXPECT_EQ(st.sort_order[3], " ");
  EXPECT_EQ(st.sort_field[1], 0);
  EXPECT_EQ(st.sort_direction, "X");
  EXPECT_EQ(st.order_product, "L");
}

TEST(Keyorder, FieldShortcutFillsBothPositionsAndIsChecked) {
  // F7 shows 89 and 119; Enter twice takes them. F14 is refused when its length is over 50;
  // F30 is no field. Range 2 is then cleared with X at its TO.
  KeyorderRun r(
      "S"
      "D"
      "1"
      "F30<Enter><dump>"
      "F7<Enter><dump>"
      "<Enter><Enter>"
      "A"
      "5"
      "F14<Enter>"
      "X"
      "2"
      "4<Enter>"
      "x"
      "E"
      "P");
  r.t.state().field_length[14] = 51;
  EXPECT_EQ(r.go(), Next::to("LSTSCRN1"));
  core::ChainState& st = r.t.state();
  EXPECT_EQ(st.sort_key_count, 1);
  EXPECT_EQ(st.sort_from[1], 89);
  EXPECT_EQ(st.sort_to[1], 119);
  EXPECT_EQ(st.sort_order[1], "A");
  EXPECT_EQ(st.sort_from[2], 0);
  EXPECT_NE(r.t.dumps().at(0).find(
                "ERROR. `FROM'-POSITION NOT BETWEEN `1-253',`F1-F23' NOR `X' NOR `S'. RE-ENTER."),
            std::string::npos);
  EXPECT_NE(r.t.dumps().at(1).find("        1                    89                   119"),
            std::string::npos);
}

TEST(Keyorder, ShownRangeIsKeptWithEnterAndReplacedByTyping) {
  // Range 1 is defined as 89-119, then opened again: Enter keeps the FROM shown, a typed 9
  // replaces the TO shown (119 would become 919 if the typing only overwrote it) and is
  // refused as below FROM; FROM is asked again and kept, and TO 120 taken.
  KeyorderRun r(
      "S"
      "D"
      "1"
      "89<Enter>"
      "119<Enter>"
      "A"
      "1"
      "<Enter>"
      "9<Enter><dump>"
      "<Enter>"
      "120<Enter>"
      "D"
      "E"
      "P");
  EXPECT_EQ(r.go(), Next::to("LSTSCRN1"));
  core::ChainState& st = r.t.state();
  EXPECT_EQ(st.sort_from[1], 89);
  EXPECT_EQ(st.sort_to[1], 120);
  EXPECT_EQ(st.sort_order[1], "D");
  EXPECT_NE(r.t.dumps().at(0).find("ERROR. `TO'-POSITION LESS-THAN THE `FROM'-POSITION. RE-ENTER."),
            std::string::npos);
}

TEST(Keyorder, F6ShowsTheFieldDefinitionsAndKeepsTheRanges) {
  // F6 at the range number and again while FROM is typed: the help, then the screen anew
  // with range 1 kept; the range under way when F6 came is not stored.
  KeyorderRun r(
      "S"
      "D"
      "1"
      "10<Enter>"
      "20<Enter>"
      "A"
      "<F6><dump>"
      "x"
      "2"
      "3<F6>"
      "x"
      "E"
      "P");
  EXPECT_EQ(r.go(), Next::to("LSTSCRN1"));
  const std::string& help = r.t.dumps().at(0);
  EXPECT_NE(help.find("E N T R Y    F I E L D - D E F I N I T I O N S"), std::string::npos);
  EXPECT_NE(help.find("DATA-SET = ` LIST '"), std::string::npos);
  core::ChainState& st = r.t.state();
  EXPECT_EQ(st.sort_key_count, 1);
  EXPECT_EQ(st.sort_from[1], 10);
  EXPECT_EQ(st.sort_to[1], 20);
  EXPECT_EQ(st.sort_from[2], 0);
}

TEST(Keyorder, NoRangeDefinedAsksTheKindOfSortAgain) {
  KeyorderRun r(
      "S"
      "D"
      "E"
      "S"
      "5<Enter>"
      "A"
      "P");
  EXPECT_EQ(r.go(), Next::to("LSTSCRN1"));
  EXPECT_EQ(r.t.state().sort_by_field_numbers, "Y");
  EXPECT_EQ(r.t.state().sort_field[1], 5);
  EXPECT_EQ(r.t.state().sort_key_count, 1);
}

TEST(Keyorder, MasterOrderClearsEveryEarlierKey) {
  KeyorderRun r(
      "m"
      "L",
      4);
  core::ChainState& st = r.t.state();
  st.sort_by_field_numbers = "N";
  st.sort_from[2] = 10;
  st.sort_to[2] = 20;
  st.sort_order[2] = "D";
  st.sort_field[1] = 13;
  st.sort_direction = "A";
  EXPECT_EQ(r.go(), Next::to("LBLSCRN1"));
  EXPECT_EQ(st.order_source, "M");
  EXPECT_EQ(st.entry_count, 4);
  EXPECT_EQ(st.master_entries, 4);
  EXPECT_EQ(st.sort_direction, "X");
  EXPECT_EQ(st.sort_field[1], 0);
  EXPECT_EQ(st.sort_from[2], 0);
  EXPECT_EQ(st.sort_to[2], 0);
  EXPECT_EQ(st.sort_order[2], " ");
  EXPECT_EQ(st.sort_by_field_numbers, "Y");
}

TEST(Keyorder, MasterOrderOnADataSetWithoutEntries) {
  for (const std::string content : {"", "PARTIAL RECORD"}) {
    KeyorderRun r(
        "M<dump>"
        "x",
        0);
    r.t.write_file("LIST.1", content);
    EXPECT_EQ(r.go(), Next::to("MENU"));
    EXPECT_NE(r.t.dumps().at(0).find("THE MASTER-FILE TO BE USED IS NOT ON DISK."),
              std::string::npos);
    EXPECT_EQ(r.t.row(13), core::returning_line());
    // The file is neither deleted (the data set keeps its master file) nor changed.
    EXPECT_TRUE(std::filesystem::exists(r.t.path("LIST.1")));
    EXPECT_EQ(r.t.read_file("LIST.1"), content);
  }
  KeyorderRun missing(
      "M"
      "x",
      0);
  EXPECT_EQ(missing.go(), Next::to("MENU"));
  EXPECT_FALSE(std::filesystem::exists(missing.t.path("LIST.1")));
}

// Option 10 through SELECT: the order KEYORDER records is the order of the selection index.
std::vector<int> selected_order(TestSession& t) {
  const std::string bytes = t.read_file("LIST.7");
  std::vector<int> out;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    auto rec = core::SelectionRecord::parse(bytes.substr(i, 4));
    if (!rec) break;
    out.push_back(rec->record);
  }
  return out;
}

TEST(Keyorder, OrderIsTheSelectionsOrder) {
  struct Case {
    const char* keys;
    std::vector<int> want;
  };
  // City, ZIP code and account per record.
  const std::vector<std::tuple<std::string, std::string, std::string>> data = {
      {"DENVER", "30000", "00000001"},
      {"BOSTON", "20000", "00000003"},
      {"DENVER", "10000", "00000002"},
      {"AUSTIN", "20000", "00000004"},
  };
  const Case cases[] = {
      {"S"
       "S"
       "8,10<Enter>"
       "A"
       "P",
       {4, 2, 3, 1}},  // city, then ZIP
      {"S"
       "S"
       "8,10<Enter>"
       "D"
       "P",
       {1, 3, 2, 4}},
      {"S"
       "S"
       "22<Enter>"
       "A"
       "P",
       {1, 3, 2, 4}},
      // ZIP code descending as a stretch, then city ascending as a second stretch.
      {"S"
       "D"
       "1"
       "138<Enter>"
       "146<Enter>"
       "D"
       "2"
       "F8<Enter><Enter><Enter>"
       "A"
       "E"
       "P",
       {1, 4, 2, 3}},
      {"M"
       "P",
       {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    TestSession t(c.keys);
    tests::prepare_state(t.state(), 10);
    std::vector<core::MasterRecord> m;
    for (const auto& [city, zip, account] : data) {
      tests::Person p;
      p.last = "SAME";
      p.first = "NAME";
      p.city = city;
      p.zip = zip;
      p.account = account;
      m.push_back(tests::l_entry(p));
    }
    t.write_file("LIST.1", tests::master_bytes(m));
    ASSERT_EQ(core::run_entry(t.session(), &keyorder::run_keyorder), Next::to("LSTSCRN1"))
        << c.keys;
    t.state().subfile_target = "N";
    EXPECT_EQ(core::run_entry(t.session(), &select::run_select), Next::to("LSTPRINT")) << c.keys;
    EXPECT_EQ(selected_order(t), c.want) << c.keys;
  }
}

}  // namespace
}  // namespace quillary

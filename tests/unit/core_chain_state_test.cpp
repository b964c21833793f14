/*
 * Checks the state handed from one program to the next: its empty start, its round trip through a
 * block of bytes, and its fields set by name from text. A block is either read back whole or
 * refused.
 */
#include <gtest/gtest.h>

#include "core/chain_state.h"

namespace quillary::core {
namespace {

TEST(ChainState, InitialStateIsEmpty) {
  ChainState s;
  EXPECT_EQ(s.display_type, 0);
  EXPECT_EQ(s.entry_count, 0);
  EXPECT_TRUE(s.master_file.empty());
  EXPECT_EQ(s.zipcount_filter, 0.0);
  EXPECT_TRUE(s.label_layout[6][8].empty());
}

TEST(ChainState, HandOverIsByteExact) {
  ChainState s;
  s.display_type = 7;
  s.entry_count = 65535;
  s.wildcard_add_line = 0.5f;
  // A float would round this to 1, so the round trip fails if the field is narrowed on the way.
  s.zipcount_filter = 1.0000000001;  // needs double precision
  std::string all_bytes;
  // Stops at 254 to give exactly 255 characters, the longest text that is kept whole.
  for (int b = 0; b < 255; ++b) all_bytes.push_back(static_cast<char>(b));
  s.sort_direction = all_bytes;  // ENTRYED's duplicate area: any byte value
  // The length 5 is given because the text ends in a NUL that would otherwise be lost. The literal
  // is split since E is a hex digit and would be read as part of \x1B.
  s.printer_codes[0] = std::string(
      "\x1B"
      "E\r\n\0",
      5);
  s.set_value[49] = std::string(255, '\xFE');
  s.label_layout[6][8] = "last cell";
  s.label_layout[0][0] = "save slot";
  std::string block = serialize(s);
  auto back = parse_chain_state(block);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, s);
  EXPECT_EQ(serialize(*back), block);
}

TEST(ChainState, TextsLongerThan255AreCut) {
  ChainState s;
  s.wildcard_text = std::string(300, 'x');
  auto back = parse_chain_state(serialize(s));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->wildcard_text.size(), 255u);
}

// Empty, one byte short, one byte too long, and a changed start of four bytes.
TEST(ChainState, DamagedBlocksAreRefused) {
  std::string block = serialize(ChainState{});
  EXPECT_FALSE(parse_chain_state("").has_value());
  EXPECT_FALSE(parse_chain_state(block.substr(0, block.size() - 1)).has_value());
  EXPECT_FALSE(parse_chain_state(block + "x").has_value());
  EXPECT_FALSE(parse_chain_state("XXXX" + block.substr(4)).has_value());
}

TEST(ChainState, SetFieldByName) {
  ChainState s;
  struct Case {
    const char* assignment;
    bool ok;
  };
  const Case cases[] = {
      {"labels_across=3", true},       {"output_device=PRFL89", true},
      {"set_link[49]=A", true},        {"sort_field[0]=12", true},
      {"label_layout[2][3]=x", true},  {"zipcount_filter=2", true},
      {"set_link[50]=A", false},       {"set_link[0]=A", false},
      {"labels_across=three", false},  {"no_such_field=1", false},
      {"labels_across", false},        {"labels_across[1]=2", false},
      {"label_layout[7][1]=x", false}, {"set_link=A", false},
  };
  // set_field returns an error text, empty on success. Index limits differ by field: set_link
  // takes 49 but neither 0 nor 50, while sort_field accepts 0.
  for (const auto& c : cases) EXPECT_EQ(set_field(s, c.assignment).empty(), c.ok) << c.assignment;
  // Still 3 although later cases tried "three" and an index on this field: a refused assignment
  // leaves the old value.
  EXPECT_EQ(s.labels_across, 3);
  EXPECT_EQ(s.output_device, "PRFL89");
  EXPECT_EQ(s.set_link[49], "A");
  EXPECT_EQ(s.sort_field[0], 12);
  EXPECT_EQ(s.label_layout[2][3], "x");
  EXPECT_EQ(s.zipcount_filter, 2.0);
  EXPECT_EQ(get_field(s, "labels_across"), "3");
  EXPECT_EQ(get_field(s, "set_link[49]"), "A");
  EXPECT_FALSE(get_field(s, "nope").has_value());
}

}  // namespace
}  // namespace quillary::core

// The run-parameters file read back: what the exit program writes is what the main menu
// restores, and a file that does not read whole changes nothing.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/run_parameters.h"
#include "support/test_session.h"

namespace quillary::core {
namespace {

// A state with a value in every group of the file.
ChainState saved_state() {
  ChainState s;
  s.acct_range_wanted = "Y";
  s.diskette_type = "2";
  s.wildcard_text = "Members, please renew!";
  s.zip_low = "43201";
  s.extra1_end_column = 31;
  s.wildcard_add_line = 2.5f;
  s.skip_line = -3;
  s.copies = 12;
  s.label_width = 1e7f;
  s.printer_width = 132;
  s.wp_system = 15;
  s.sort_from[3] = 27;
  s.sort_to[3] = 57;
  s.sort_order[3] = "D";
  s.return_address[5] = "Springfield, IL 62701";
  s.line_effects[6] = "C";
  // The literal is split in two because a hex escape takes in every hex digit that follows it, and
  // E is one: written together they would form a single escape.
  s.printer_codes[8] = std::string(
      "\x1b"
      "E",
      2);
  s.cat3_codes[10] = "Z";
  s.user_titles[2] = "Capt.";
  s.user_titles[15] = "Mr.& Mrs.";
  // The count held is 7, but the highest set filled in is 5. Writing the file lowers the count to
  // 5, the highest set in use and not the number of sets filled, which is 2.
  s.set_count = 7;
  s.set_from[2] = 10;
  s.set_to[2] = 12;
  s.set_relation[2] = "A";
  s.set_link[2] = "A";
  s.set_value[2] = "OH,";
  s.set_from[5] = 241;
  s.set_to[5] = 241;
  s.set_relation[5] = "B";
  s.set_link[5] = "O";
  s.set_value[5] = "X";
  // Slot 0 of these arrays is filled too, so a restore that began at index 1 would fail the
  // comparison.
  s.printer_codes[0] = "12345Springfield";
  s.line_effects[0] = "Y";
  s.sort_from[0] = 120;
  s.sort_to[0] = 135;
  return s;
}

TEST(RunParametersRead, WhatIsWrittenIsWhatIsRestored) {
  ChainState written = saved_state();
  // The call also corrects the set count in the state it is given, so the state compared with at
  // the end is the corrected one.
  const std::string file = format_run_parameters(written);
  EXPECT_EQ(written.set_count, 5);

  // A state that holds other values, among them a set above the saved set count.
  ChainState back;
  back.copies = 1;
  back.set_from[9] = 5;
  back.set_value[9] = "old";
  back.user_titles[2] = "Hon.";
  back.entry_count = 42;  // not a run parameter: left as it is
  ASSERT_EQ(apply_run_parameters(file, back), "");
  EXPECT_EQ(back.entry_count, 42);
  // The restore leaves this field at 42, so it is made equal by hand before the two states are
  // compared whole.
  back.entry_count = written.entry_count;
  // Set 9 lies above the restored count of 5: it is emptied, not left with its old value.
  EXPECT_EQ(back.set_from[9], 0);
  EXPECT_EQ(back.set_value[9], "");
  EXPECT_TRUE(back == written);
  // And once more round: the same bytes.
  EXPECT_EQ(format_run_parameters(back), file);
}

TEST(RunParametersRead, AnyHeldSetCountIsWrittenAsOneToFortyNine) {
  // -5 and NaN become 1, 1e30 and 60 become 49. NaN fails the >= 49 comparison below and so
  // expects 1. Set 49 is filled so that the two large counts are not lowered to a smaller set in
  // use.
  for (float count : {-5.0f, 1e30f, std::numeric_limits<float>::quiet_NaN(), 60.0f}) {
    SCOPED_TRACE(count);
    ChainState s;
    s.set_count = count;
    s.set_from[49] = 7;
    format_run_parameters(s);
    EXPECT_EQ(s.set_count, count >= 49 ? 49 : 1);
  }
}

TEST(RunParametersRead, AFileThatDoesNotReadWholeChangesNothing) {
  ChainState source = saved_state();
  const std::string good = format_run_parameters(source);
  std::vector<std::string> lines;
  // The split relies on CR LF after each line, the last included. Without it find would return
  // npos, npos + 2 would wrap round to 1, and the loop would not end.
  for (std::size_t pos = 0; pos < good.size();) {
    std::size_t end = good.find("\r\n", pos);
    lines.push_back(good.substr(pos, end - pos));
    pos = end + 2;
  }
  auto join = [](const std::vector<std::string>& ls) {
    std::string out;
    for (const auto& l : ls) out += l + "\r\n";
    return out;
  };
  auto with_line = [&](std::size_t i, const std::string& text) {
    auto ls = lines;
    ls[i] = text;
    return join(ls);
  };
  auto first = [&](std::size_t n) {
    return join(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(n)));
  };
  struct Case {
    const char* name;
    std::string content;
    const char* error;
  };
  std::string second = lines[1];
  // Dropping 4 bytes removes the last CR LF and two characters before it. The set count is found
  // as ",5," because saved_state is written with a count of 5.
  const Case cases[] = {
      {"empty", "", "it is empty"},
      {"cut after 40 lines", first(40), "it ends after line 40"},
      {"cut inside the last number", good.substr(0, good.size() - 4), "last line is cut"},
      {"a number where a text stands", with_line(36, "7"), "line 37 is damaged"},
      {"a text where a number stands", with_line(2, "\"0\",0"), "line 3 is damaged"},
      {"an unquoted text", with_line(36, "Capt."), "line 37 is damaged"},
      {"an item too many", with_line(12, "\"N\",\"C\""), "line 13 is damaged"},
      {"a number that is not one", with_line(2, "1x,0"), "line 3 is damaged"},
      {"a set count of 0", with_line(1, second.replace(second.find(",5,"), 3, ",0,")),
       "no set count"},
      {"a line more", good + "\"\"\r\n", "more than its 63 lines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChainState state;
    state.user_titles[2] = "Hon.";
    state.copies = 3;
    const ChainState before = state;
    const std::string error = apply_run_parameters(c.content, state);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(state == before);
  }
}

TEST(RunParametersRead, TheMenuRestoresOnlyAWholeFileOfTheDataSet) {
  tests::TestSession t;
  ChainState state;
  EXPECT_EQ(restore_run_parameters(t.session().files, "CLUB", state).kind,
            RestoreOutcome::Kind::kNoFile);

  ChainState written = saved_state();
  t.write_file("CLUB.0", format_run_parameters(written));
  RestoreOutcome r = restore_run_parameters(t.session().files, "CLUB", state);
  EXPECT_EQ(r.kind, RestoreOutcome::Kind::kRestored);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(state.user_titles[2], "Capt.");

  // The first 300 characters make a file that exists but is cut short, so the outcome is kDamaged
  // and not kNoFile. The message must name the file and still fit in 79 characters.
  t.write_file("LONGNAME.0", format_run_parameters(written).substr(0, 300));
  ChainState other;
  r = restore_run_parameters(t.session().files, "LONGNAME", other);
  EXPECT_EQ(r.kind, RestoreOutcome::Kind::kDamaged);
  EXPECT_NE(r.message.find("`LONGNAME.0'"), std::string::npos) << r.message;
  EXPECT_LE(r.message.size(), 79u);
  EXPECT_TRUE(other == ChainState{});
}

}  // namespace
}  // namespace quillary::core

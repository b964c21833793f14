/*
 * Asks a chain of one-key questions and writes the answers into the session's chain state.
 * run_keyorder drives it: main_question picks the master file, a sort or the menu; kind_question
 * picks between ask_standard_fields and ask_user_ranges; product_question comes last and turns its
 * answer into the next program. Backing out of a sort screen leads to an earlier question, so each
 * path writes the settings it depends on afresh instead of relying on what an abandoned path left.
 */
#include "programs/keyorder/keyorder.h"

#include <exception>

#include "core/data_sets.h"
#include "core/records.h"
#include "core/screen_conventions.h"
#include "programs/keyorder/sort_fields.h"
#include "programs/keyorder/user_ranges.h"

namespace quillary::keyorder {

namespace {

using core::Next;
using core::Session;
namespace colours = core::colours;

// Prints the parts one after another from where the cursor stands, so a line of several colours
// needs one locate before the call. Blanks at the ends of a part carry that part's colour.
void print_parts(platform::Screen& screen,
                 std::initializer_list<std::pair<const char*, core::Colour>> parts) {
  for (const auto& [text, colour] : parts) core::print_in(screen, text, colour);
}

char main_question(Session& s) {
  platform::Screen& screen = s.screen;
  core::set_colour(screen, colours::kNormal);
  screen.cls();
  core::print_at(screen, 23, 70, "OPTION-#10", colours::kBright);
  screen.locate(3, 1);
  print_parts(screen, {{"   DO YOU WISH TO USE THE ", colours::kNormal},
                       {" MASTER-FILE ", colours::kReverse},
                       {" (in its `AS-IS'-order,", colours::kNormal}});
  screen.newline();
  print_parts(screen, {{"   WITHOUT SORTING, but with USER-SPECIFIED ", colours::kNormal},
                       {" Selection-of-Entries ", colours::kBright},
                       {")-(", colours::kNormal},
                       {" `M' ", colours::kReverse},
                       {"),", colours::kNormal}});
  core::print_at(screen, 6, 1, "or");
  screen.locate(8, 1);
  print_parts(screen, {{"   PERFORM A NEW ", colours::kNormal},
                       {" SORT ", colours::kReverse},
                       {" OF THE MASTER-FILE, TO BE IMMEDIATELY", colours::kNormal}});
  screen.newline();
  print_parts(screen, {{"   USER-SPECIFIED-(", colours::kNormal},
                       {" `S' ", colours::kReverse},
                       {"),", colours::kNormal}});
  core::print_at(screen, 11, 1, "or");
  screen.locate(13, 1);
  print_parts(screen, {{"   ", colours::kNormal},
                       {" RETURN ", colours::kReverse},
                       {" TO THE MAIN-MENU-(", colours::kNormal},
                       {" `R' ", colours::kReverse},
                       {")?     ", colours::kNormal},
                       {"PRESS", core::Colour{31, 0}},
                       {" (", colours::kNormal},
                       {" `M'/`S'/`R' ", colours::kReverse},
                       {")", colours::kNormal}});
  core::OneKeyQuestion q;
  q.answer_row = 13;
  q.answer_col = 71;
  q.echo_col = 70;
  // run_keyorder tests for `R' and `M' and takes whatever else comes back as the sort, so a letter
  // added here needs its own test there.
  q.allowed = "MSR";
  q.error_row = 18;
  q.error_text = "ERROR. ANSWER MUST BE EITHER AN `M'(MASTER-FILE), AN `S'(USER'S-SORT)";
  // The refusal is one sentence over two rows: error_text fills row 18 and this hook adds its
  // second half on row 19.
  q.before_error = [&screen] {
    core::print_at(screen, 19, 1, "OR AN `R'(RETURN TO MAIN-MENU). RE-ENTER.", colours::kBright);
  };
  return static_cast<char>(core::ask_one_key(s, q));
}

// Asked again whenever the user-range screen ends with no range defined, so it clears and redraws
// the whole screen.
char kind_question(Session& s) {
  platform::Screen& screen = s.screen;
  core::set_colour(screen, colours::kNormal);
  screen.cls();
  screen.locate(1, 1);
  print_parts(screen, {{"  DO YOU WISH TO USE THE ", colours::kNormal},
                       {"STANDARD, FIXED-LENGTH FIELDS", colours::kBright},
                       {" FOR SORTING  ", colours::kNormal},
                       {"(`S')", colours::kReverse}});
  core::print_at(screen, 3, 1, "or");
  screen.locate(5, 1);
  print_parts(screen, {{"  DEFINE YOUR OWN", colours::kBright},
                       {" SORT-FIELD(S) BY `TO'-&-`FROM' END-POSITIONS  ", colours::kNormal},
                       {"(`D')", colours::kReverse},
                       {" ?", colours::kNormal}});
  core::OneKeyQuestion q;
  q.answer_row = 5;
  q.answer_col = 78;
  q.echo_col = 77;
  q.allowed = "SD";
  q.error_row = 8;
  q.error_text = "ERROR. ANSWER MUST BE EITHER AN `S'(STANDARD) OR A `D'(DEFINE), ONLY.";
  return static_cast<char>(core::ask_one_key(s, q));
}

// The last question of both the master-file path and the sort path. The source and the sort
// settings must be in the chain state before it is called, because its result leads on to another
// program.
Next product_question(Session& s) {
  platform::Screen& screen = s.screen;
  core::set_colour(screen, colours::kNormal);
  screen.cls();
  core::print_at(screen, 1, 1, "PRESS THE KEY-(`L'/`P') CORRESPONDING TO WHAT IS TO BE PRODUCED:",
                 colours::kBright);
  core::print_at(screen, 2, 1, std::string(64, '-'));
  screen.locate(7, 5);
  print_parts(screen, {{"LABELS/ENVELOPES/WORDPROCESSING INTERFACE-FILE / options 8-&-9 / (",
                        colours::kLightRed},
                       {"`L'", colours::kReverse},
                       {")", colours::kLightRed}});
  core::print_at(screen, 9, 5, "or");
  screen.locate(11, 5);
  print_parts(screen, {{"PRINTED or DISPLAYED-LISTINGS / ROLODEX-CARDS / options 4 - 7 / (",
                        colours::kGreen},
                       {"`P'", colours::kReverse},
                       {") ?", colours::kGreen}});
  core::OneKeyQuestion q;
  q.answer_row = 11;
  q.answer_col = 75;
  // The echo stands after the question's " ?" rather than over it.
  q.echo_col = 77;
  q.allowed = "LP";
  q.error_row = 14;
  // The message mixes colours, which a single error_text does not express, so the text stays empty
  // and the hook draws the message.
  q.error_text = "";
  q.before_error = [&screen] {
    screen.locate(14, 1);
    print_parts(screen, {{"ERROR. ENTER ONLY AN ", colours::kBright},
                         {" `L' ", colours::kReverse},
                         {" OR A ", colours::kBright},
                         {" `P' ", colours::kReverse},
                         {". PLEASE TRY AGAIN.", colours::kBright}});
  };
  const char product = static_cast<char>(core::ask_one_key(s, q));
  s.state.order_product = std::string(1, product);
  // With `L' and `P' the only allowed answers, whatever is not `L' is `P'.
  return Next::to(product == 'L' ? "LBLSCRN1" : "LSTSCRN1");
}

// Reached when the entry count is zero. The wait for a key gives the user time to read the message
// before the return to the menu.
Next no_master_file(Session& s) {
  platform::Screen& screen = s.screen;
  core::set_colour(screen, colours::kNormal);
  screen.cls();
  screen.locate(5, 1);
  core::print_in(screen, "THE MASTER-FILE TO BE USED IS NOT ON DISK.", colours::kBright);
  screen.locate(8, 1);
  screen.print("PRESS ANY KEY TO CONTINUE");
  s.keyboard.wait_key();
  return core::return_to_menu(s);
}

// A zero marks a slot that holds no field; slots count from 1, and slot 0 is left alone.
void clear_sort_fields(core::ChainState& st) {
  for (int i = 1; i <= 5; ++i) st.sort_field[i] = 0;
}

}  // namespace

Next run_keyorder(Session& s) {
  core::start_program(s, {.f1_trap = true, .reads_field_names = true});
  core::ChainState& st = s.state;
  bool positions_set = false;
  // One nonzero start among the 23 fields is enough to keep the positions already in the chain
  // state; the standard ones are loaded when all are zero. The user-range screen needs them: F10
  // typed there looks up field_from[10].
  for (int i = 1; i <= 23; ++i) positions_set = positions_set || st.field_from[i] != 0;
  if (!positions_set) core::standard_field_positions(st);

  // This loop repeats the main question and the inner one the kind of sort. A break from the inner
  // loop goes back to the main question; reaching its end asks for the kind again.
  for (;;) {
    const char answer = main_question(s);
    if (answer == 'R') {
      st.order_source = "R";
      return core::return_to_menu(s);
    }
    if (answer == 'M') {
      st.order_source = "M";
      const long entries = core::master_file_entries(s.files, s.state.master_file);
      if (entries == 0) return no_master_file(s);
      // Without a sort the order starts from the whole file, so both counts get the same number.
      st.master_entries = static_cast<float>(entries);
      st.entry_count = static_cast<float>(entries);
      // The master file in its own order: no sort key of an earlier run may remain, or the
      // selection would sort this run by it.
      clear_sort_fields(st);
      clear_ranges(st);
      // `X' stands where a standard sort would put `A' or `D': there is no common direction.
      st.sort_direction = "X";
      st.sort_by_field_numbers = "Y";
      st.sort_key_count = 0;
      return product_question(s);
    }
    st.order_source = "S";
    for (;;) {
      if (kind_question(s) == 'S') {
        st.sort_by_field_numbers = "Y";
        if (!ask_standard_fields(s)) break;  // an empty line: back to the main question
        return product_question(s);
      }
      st.sort_by_field_numbers = "N";
      // ask_user_ranges shows a stored range when its number is pressed and does not empty the
      // ranges itself, so those of an earlier visit or run must go first.
      clear_ranges(st);
      if (ask_user_ranges(s)) return product_question(s);
      // No range was defined: the flag goes back to `Y' and the kind of sort is asked again, one
      // question nearer than the empty line above leads.
      st.sort_by_field_numbers = "Y";
    }
  }
}

}  // namespace quillary::keyorder

/*
 * Drives ParamEditor with scripted keys over a small demo screen and checks the screen contents,
 * the cursor, the sounds and the stored values. A test presets the demo's values, runs the editor
 * and looks at what is left when the screen is accepted or the keys run out. Enter checks field
 * after field and accepts the screen once none refuses; an arrow checks only the field it leaves.
 * The handlers take their answer from the screen itself, so values drawn there count as typed. The
 * last test covers the title, rule and hint block without an editor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/param_editor.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "support/test_session.h"

namespace quillary::core {
namespace {

using platform::make_attr;
using platform::ScriptExhausted;
using tests::TestSession;

// A small screen of three fields: a printer width on row 3 (80 or 132), a yes/no answer on
// row 5 (with an "H" help key) and a free text of 10 characters on row 7 from column 44.
struct DemoScreen {
  std::string width = "80";
  std::string yes_no = "Y";
  std::string text = "ABC";
  int draws = 0;
  int helps = 0;
  std::vector<int> last_keys;  // the last key seen by the yes/no handler

  // The lambdas hold a pointer to this DemoScreen, so it has to stay alive and in place for as
  // long as an editor uses the spec.
  ScreenSpec screen_spec(EditorOptions options = {}) {
    ScreenSpec s;
    s.options = options;
    // Draws from the stored strings, so a redraw shows the accepted values again and drops
    // whatever was typed but not yet accepted.
    s.draw = [this](ParamEditor& ed) {
      ++draws;
      platform::Screen& screen = ed.screen();
      screen.cls();
      print_frame_title(screen, "RUN-PARAMETERS SCREEN-#9/TEST");
      print_frame_rule(screen);
      print_at(screen, 3, 1, "PRINTER LINE-WIDTH...(80/132).....");
      print_at(screen, 5, 1, "CONTINUE?...(Y/N/H=HELP).....");
      print_at(screen, 7, 1, "MESSAGE........");
      print_hint_block(screen, 4, 62);
      // The values must be printed where their fields begin. Width and yes/no set no first column
      // and so use the default, 54; the text field sets 44 itself.
      print_at(screen, 3, 54, width, colours::kBright);
      print_at(screen, 5, 54, yes_no, colours::kBright);
      print_at(screen, 7, 44, text, colours::kBright);
    };
    s.accept = [](ParamEditor&) { return FieldResult::leave(Next::to("DONE")); };

    FieldSpec w;
    w.row = 3;
    w.width = 3;
    w.handler = [this](ParamEditor& ed, Trigger) {
      const std::string answer = ed.read_trimmed();
      if (answer != "80" && answer != "132") {
        // The width stays unchanged on a refusal, because it is assigned only after this check.
        return ed.refuse(6, " ERROR. WIDTH NOT 80/132.", 20, false);
      }
      width = answer;
      ed.show_value(answer, 3);
      return FieldResult::accepted();
    };
    FieldSpec yn;
    yn.row = 5;
    yn.handler = [this](ParamEditor& ed, Trigger) {
      last_keys.push_back(ed.last_key());
      const std::string answer = ed.read_back();
      // Refused without a message, unlike the width.
      if (answer != "Y" && answer != "N") return ed.refuse(5);
      yes_no = answer;
      ed.show_value(answer);
      return FieldResult::accepted();
    };
    // The help action clears the screen, so it must ask for a redraw; passing the current row puts
    // the cursor back on the same field.
    yn.keys = {{'H', [this](ParamEditor& ed) {
                  ++helps;
                  ed.screen().cls();
                  return FieldResult::redraw(ed.row());
                }}};
    FieldSpec t;
    t.row = 7;
    t.first_col = 44;
    t.width = 10;
    t.handler = [this](ParamEditor& ed, Trigger) {
      // Reads the full 10 columns, trailing blanks included, so "ABC" is stored with 7 blanks
      // behind it. No answer is refused here.
      text = ed.read_back();
      ed.show_value(text, 0);
      return FieldResult::accepted();
    };
    s.fields = {w, yn, t};
    return s;
  }
};

// Runs the screen until it is left (its Next) or the key script is used up ("" then).
std::string run_screen(TestSession& t, DemoScreen& demo, int start_row = 0,
                       EditorOptions options = {}) {
  ParamEditor editor(t.session(), demo.screen_spec(options));
  try {
    return editor.run(start_row).program;
  } catch (const ScriptExhausted&) {
    return "";
  }
}

TEST(ParamEditor, EnterOnTheFirstFieldOfAValidScreenAcceptsItInOneKey) {
  TestSession t("<Enter>");
  DemoScreen demo;
  EXPECT_EQ(run_screen(t, demo), "DONE");
  EXPECT_EQ(demo.width, "80");
  EXPECT_EQ(demo.yes_no, "Y");
  EXPECT_EQ(demo.text, "ABC       ");
  EXPECT_TRUE(t.sounds().empty());
}

TEST(ParamEditor, TypingStopsBeforeTheLastAllowedColumn) {
  // The width takes 3 characters, in columns 54 to 56. The cursor then waits on 57, where "4" and
  // "5" beep and are dropped.
  TestSession t("12345");
  DemoScreen demo;
  demo.width = "";
  EXPECT_EQ(run_screen(t, demo), "");
  EXPECT_EQ(t.screen().read_back(3, 54, 4), "123 ");
  EXPECT_EQ(t.sounds(), (std::vector<std::string>{"beep", "beep"}));
  EXPECT_EQ(t.screen().col(), 57);
}

TEST(ParamEditor, BackspaceOnTheFirstColumnBeepsAndErasesNothing) {
  // Backspace blanks the character to the left of the cursor. After one step right it removes the
  // "8" and leaves " 0"; in the last case two backspaces empty the field and the third has nothing
  // left to erase.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<BS>", "80"}, {"<Right><BS>", " 0"}, {"<Right><Right><BS><BS><BS>", "  "}};
  for (const auto& [keys, shown] : cases) {
    SCOPED_TRACE(keys);
    TestSession t(keys);
    DemoScreen demo;
    run_screen(t, demo);
    EXPECT_EQ(t.screen().read_back(3, 54, 2), shown);
    EXPECT_EQ(t.screen().col(), 54);
  }
  TestSession t("<BS>");
  DemoScreen demo;
  run_screen(t, demo);
  EXPECT_EQ(t.sounds(), std::vector<std::string>{"beep"});
}

TEST(ParamEditor, AnAnswerTypedOverALongerOneKeepsItsLeftovers) {
  // Typing overwrites in place and Enter does not cut the rest off, so "XY" over "ABCDEFGH" leaves
  // "CDEFGH" standing.
  TestSession t("XY<Enter>");
  DemoScreen demo;
  demo.text = "ABCDEFGH";
  EXPECT_EQ(run_screen(t, demo, 7), "DONE");
  EXPECT_EQ(demo.text, "XYCDEFGH  ");
}

TEST(ParamEditor, RefusedAnswerIsWipedWithItsMessageAndTheCursorAtTheFirstColumn) {
  TestSession t("99<Enter>");
  DemoScreen demo;
  demo.width = "";
  run_screen(t, demo);
  EXPECT_EQ(t.screen().read_back(3, 54, 6), "      ");  // the answer was wiped
  // The message is printed from column 20 and starts with a blank of its own, so its first letter,
  // checked for reverse video below, is in column 21.
  EXPECT_EQ(t.row(25), std::string(19, ' ') + " ERROR. WIDTH NOT 80/132.");
  EXPECT_EQ(t.screen().attr_at(25, 21), make_attr(0, 7));
  EXPECT_EQ(t.screen().row(), 3);
  EXPECT_EQ(t.screen().col(), 54);
  EXPECT_EQ(demo.width, "");
}

TEST(ParamEditor, EnterCascadeStopsAtTheFirstRefusedField) {
  TestSession t("<Enter>");
  DemoScreen demo;
  // The width passes, so the cascade gets as far as row 5, where "X" is wiped and the cursor
  // waits.
  demo.yes_no = "X";
  EXPECT_EQ(run_screen(t, demo), "");
  EXPECT_EQ(t.screen().row(), 5);
  EXPECT_EQ(t.screen().col(), 54);
  EXPECT_EQ(t.screen().read_back(5, 54, 1), " ");
}

TEST(ParamEditor, SecondCarriageReturnTypedAheadBeeps) {
  TestSession t("<Enter><ahead><Enter>");
  DemoScreen demo;
  demo.width = "99";
  EXPECT_EQ(run_screen(t, demo), "");
  // The first Enter refuses the width without a sound; only the second one beeps.
  EXPECT_EQ(t.sounds(), std::vector<std::string>{"beep"});
  EXPECT_EQ(t.screen().row(), 3);
}

TEST(ParamEditor, ArrowsRefuseToLeaveAnInvalidField) {
  // Both directions run the handler of the field before moving, so "99" holds the cursor on row 3
  // either way.
  for (const std::string arrow : {"<Down>", "<Up>"}) {
    SCOPED_TRACE(arrow);
    TestSession t(arrow);
    DemoScreen demo;
    demo.width = "99";
    run_screen(t, demo);
    EXPECT_EQ(t.screen().row(), 3);
    EXPECT_EQ(t.screen().col(), 54);
  }
  // The first cursor-down is refused and wipes "99", which leaves room for "80". The second one is
  // accepted and moves to row 5, where "N" is typed but not yet stored.
  TestSession t("<Down>80<Down>N");
  DemoScreen demo;
  demo.width = "99";
  demo.yes_no = "";
  run_screen(t, demo);
  EXPECT_EQ(demo.width, "80");
  EXPECT_EQ(t.screen().attr_at(3, 54), make_attr(15, 0));
  EXPECT_EQ(t.screen().char_at(5, 54), 'N');
  EXPECT_EQ(t.screen().row(), 5);
  EXPECT_EQ(t.screen().col(), 55);
}

TEST(ParamEditor, ArrowsWrapAroundTheFieldTable) {
  struct Case {
    int start;
    std::string keys;
    int row, col;
  };
  // Down from the last field leads to the first and up from the first to the last; the column
  // follows the field reached, 44 on row 7 and 54 elsewhere.
  const std::vector<Case> cases = {
      {7, "<Down>", 3, 54}, {3, "<Up>", 7, 44}, {3, "<Down>", 5, 54}, {7, "<Up>", 5, 54}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys + " from row " + std::to_string(c.start));
    TestSession t(c.keys);
    DemoScreen demo;
    run_screen(t, demo, c.start);
    EXPECT_EQ(t.screen().row(), c.row);
    EXPECT_EQ(t.screen().col(), c.col);
  }
}

TEST(ParamEditor, AMoveWhileEnterIsStillBeingProcessedRestartsTheCascade) {
  // Enter stops at the refused yes/no; "Y" and cursor-down follow as type-ahead, so the move
  // finds the Enter flag set and checks the whole screen from its first field.
  TestSession t("<Enter><ahead>Y<ahead><Down>");
  DemoScreen demo;
  demo.yes_no = "X";
  EXPECT_EQ(run_screen(t, demo), "DONE");
  EXPECT_EQ(demo.yes_no, "Y");
}

// Even with this option Enter ends in accepting the screen, whereas a real cursor-up from row 7
// would only move to row 5.
TEST(ParamEditor, EnterCanRunTheFieldAsIfLeavingUpwards) {
  TestSession t("<Enter>");
  DemoScreen demo;
  EditorOptions options;
  options.enter_handles_field_as_up = true;
  EXPECT_EQ(run_screen(t, demo, 7, options), "DONE");
}

TEST(ParamEditor, LastKeyOnEnterIsKeptOnlyWhenTheScreenAsksForIt) {
  for (bool keep : {false, true}) {
    TestSession t("<Down><Enter>");
    DemoScreen demo;
    EditorOptions options;
    options.keep_last_key_on_enter = keep;
    EXPECT_EQ(run_screen(t, demo, 3, options), "DONE");
    // The 80 is the code of the cursor-down key pressed before Enter, not the printer width;
    // without the option the handler sees 13, Enter itself.
    EXPECT_EQ(demo.last_keys, (std::vector<int>{keep ? 80 : 13}));
  }
}

TEST(ParamEditor, UpperCaseOptionTurnsTypedLettersIntoCapitals) {
  for (bool upper : {false, true}) {
    TestSession t("ab<Enter>");
    DemoScreen demo;
    demo.text = "";
    EditorOptions options;
    options.upper_case_keys = upper;
    EXPECT_EQ(run_screen(t, demo, 7, options), "DONE");
    EXPECT_EQ(demo.text.substr(0, 2), upper ? "AB" : "ab");
  }
}

TEST(ParamEditor, HelpKeyActsOnlyOnItsOwnRowAndRedrawsTheScreen) {
  TestSession t("H");
  DemoScreen demo;
  run_screen(t, demo, 5);
  EXPECT_EQ(demo.helps, 1);
  // One drawing at the start and one after the help.
  EXPECT_EQ(demo.draws, 2);
  EXPECT_EQ(t.screen().row(), 5);
  EXPECT_EQ(t.row(1).substr(0, 29), "RUN-PARAMETERS SCREEN-#9/TEST");

  // On row 7 the same key is ordinary text.
  TestSession other("H");
  DemoScreen typed;
  run_screen(other, typed, 7);
  EXPECT_EQ(typed.helps, 0);
  EXPECT_EQ(other.screen().char_at(7, 44), 'H');
}

TEST(ParamEditor, F1LeavesTheScreenForTheMainMenu) {
  // F1 is armed before the run. It leaves run() by an exception and not through a Next, so the
  // accept step has no part in it.
  TestSession t("<F1>");
  t.session().keyboard.arm_f1(true);
  DemoScreen demo;
  ParamEditor editor(t.session(), demo.screen_spec());
  EXPECT_THROW(editor.run(), platform::ReturnToMenu);
}

TEST(ParamEditor, OtherKeysBeepAndChangeNothing) {
  // Tab is among the refused keys: it beeps and does not move to the next field.
  TestSession t("<F7><PgUp><byte:200><Tab>");
  DemoScreen demo;
  run_screen(t, demo);
  EXPECT_EQ(t.sounds().size(), 4u);
  EXPECT_EQ(t.screen().read_back(3, 54, 3), "80 ");
}

TEST(ParamEditor, FieldTableNamingARowWithoutAFieldIsRefused) {
  TestSession t;
  DemoScreen demo;
  ScreenSpec screen_spec = demo.screen_spec();
  // The down link names a screen row, not a position in the table. Row 4 has no field, and the
  // constructor already refuses it, before any key is read.
  screen_spec.fields[0].down = 4;
  EXPECT_THROW(ParamEditor(t.session(), screen_spec), std::logic_error);
}

TEST(ScreenFrame, TitleRuleAndHintBlock) {
  TestSession t;
  print_frame_title(t.screen(), "RUN-PARAMETERS SCREEN-#1/OPTIONS 8-9");
  // The 60 is the column where "Line" starts: 36 dashes and 23 blanks come before it.
  print_frame_rule(t.screen(), 60);
  print_hint_block(t.screen(), 4, 62);
  // Compared as code page 437 bytes because the Enter symbol and the arrows are not plain letters.
  // The title takes 36 columns and two blanks follow, so the reverse-video hint begins in column
  // 39.
  EXPECT_EQ(t.row_cp437(1),
            "RUN-PARAMETERS SCREEN-#1/OPTIONS 8-9  "
            " PRESS `ENTER'-KEY(\x11\xC4\xC4\xD9) TO ACCEPT SCREEN");
  EXPECT_EQ(t.screen().attr_at(1, 1), make_attr(14, 0));
  EXPECT_EQ(t.screen().attr_at(1, 39), make_attr(0, 7));
  EXPECT_EQ(t.screen().attr_at(1, 58), make_attr(0, 7));  // the Enter symbol
  EXPECT_EQ(t.row(2), std::string(36, '-') + std::string(23, ' ') + "Line");
  EXPECT_EQ(t.row(4).substr(61), " MOVE CURSOR WITH");
  EXPECT_EQ(t.row(5).substr(61), " `CURSOR-CONTROL'");
  EXPECT_EQ(t.row_cp437(6).substr(61), "  ARROWS \x18 \x1A \x19 \x1B");
  EXPECT_EQ(hint_line(2, 1), "  ARROWS \x18 \x1A \x19 \x1B  ");
}

}  // namespace
}  // namespace quillary::core

// Label run-parameters screen 2. Enter on any field checks that field as if it were left
// upwards and then the whole screen from the top; the last row's Enter accepts it.
#include "programs/lblscrn2/screen2.h"

#include <cmath>
#include <optional>

#include "core/records.h"
#include "core/screen_conventions.h"
#include "platform/basic_text.h"
#include "programs/lblscrn2/lblscrn2.h"

namespace quillary::lblscrn2 {

namespace colours = core::colours;
using core::FieldResult;
using core::FieldSpec;
using core::ParamEditor;
using core::Trigger;
using platform::Screen;

namespace {

using core::make_field;

// The values are screen rows and at the same time the names by which fields are reached: targets
// and FieldResult::place use them. The trailing numbers are the item numbers printed at column 61.
enum Row : int {
  kWildcardRow = 4,   // 1
  kModeRow = 6,       // 2
  kLineNoRow = 7,     // 3
  kTextRow = 10,      // 4
  kSkipRow = 15,      // 5
  kSkipLineRow = 16,  // 6
  kSubfileRow = 19,   // 7
  kBackRow = 23,      // back to screen 1
};
constexpr int kTextCol = 22, kTextWidth = 31;
constexpr std::uint8_t kScanUp = 72, kScanDown = 80, kCarriageReturn = 13;

core::ChainState& state(ParamEditor& ed) { return ed.session().state; }

// Left with an arrow key, not by the Enter that runs the handler as if leaving upwards.
bool by_arrow(ParamEditor& ed, Trigger t) {
  if (t == Trigger::kEnter) return false;
  return ed.last_key() != kCarriageReturn &&
         (ed.last_key() == kScanUp || ed.last_key() == kScanDown);
}

// A typed number: an optional sign, digits and at most one decimal point, nothing else.
std::optional<double> typed_number(const std::string& text) {
  // The whole text is checked before it is converted. "-3", "+2." and ".5" pass; "1-", "1 2" and
  // an empty text give no value.
  if (text.empty()) return std::nullopt;
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // A sign or a point alone, as in "-" or ".", gets this far without a digit.
  if (!digits) return std::nullopt;
  return core::basic_val(text);
}

// Whole numbers from 1 to 5 with either sign; 0 is refused, which leaves it free to mean that no
// line is set.
bool replace_line_allowed(double v) {
  return std::floor(v) == v && ((v >= -5 && v <= -1) || (v >= 1 && v <= 5));
}
// Just the six values 0.5, 1.5 and so on to 5.5. A half is exact in binary, so the comparison with
// == holds: 2.5 - 2 is 0.5, while 2 and 2.25 fail.
bool add_line_allowed(double v) { return v >= 0.5 && v <= 5.5 && v - std::floor(v) == 0.5; }
// Like the replacement line, but up to 6. It also fails for 0, which before_skip uses to see that
// no line has been given yet.
bool skip_line_allowed(double v) {
  return std::floor(v) == v && ((v >= -6 && v <= -1) || (v >= 1 && v <= 6));
}

// Recognises the mark that the wildcard_text check stores for an added line without a text. An
// empty text does not count as the mark.
bool all_backspaces(const std::string& text) {
  return !text.empty() && text.find_first_not_of('\b') == std::string::npos;
}

// The line number as row 7 shows it: "0.5" with its leading zero, or the signed number.
std::string line_number_shown(const core::ChainState& st) {
  if (st.wildcard_mode == "A") {
    // 0 is outside the allowed values of both modes, so it stands for not yet given and shows as
    // blanks.
    if (st.wildcard_add_line == 0) return "     ";
    const std::string t = platform::number_text(st.wildcard_add_line);
    return t[0] == '.' ? "0" + t : t;
  }
  if (st.wildcard_mode == "R") {
    if (st.wildcard_replace_line == 0) return "    ";
    return platform::number_text(st.wildcard_replace_line);
  }
  return "";
}

// Gives unset yes/no and sub-file answers their "N" before anything is printed, so the row targets
// find a definite answer in the state. Answers already stored are shown again.
void draw(ParamEditor& ed) {
  Screen& sc = ed.screen();
  core::ChainState& st = ed.session().state;
  const core::FieldNames& names = ed.session().field_names;
  for (std::string* f : {&st.wildcard_wanted, &st.skip_line_wanted})
    if (f->empty() || *f == " ") *f = "N";
  if (st.subfile_target.empty() || st.subfile_target == " ") st.subfile_target = "N";

  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_frame_title(sc, "RUN-PARAMETERS SCREEN-#2/OPTIONS 8-9", 39, true);
  core::print_frame_rule(sc, 59);
  core::print_at(sc, 3, 59, "----", colours::kHeading);

  core::print_at(sc, kWildcardRow, 1, "WILD-CARD(W/C) MESSAGE DESIRED?.............(Y/N)....");
  core::print_at(sc, kWildcardRow, 61, "1");
  core::print_at(sc, 5, 63, core::hint_line(0, 1), colours::kReverse);
  core::print_at(sc, kModeRow, 1, "ADD(A) W/C LINE / REPLACE(R) LINE WITH W/C..(A/R)....",
                 colours::kLightCyan);
  core::print_at(sc, kModeRow, 61, "2 ");
  core::print_in(sc, core::hint_line(1, 1), colours::kReverse);
  core::print_at(sc, kLineNoRow, 1, "LINE-NO....");
  core::print_in(sc, " ADD ", colours::kReverse);
  sc.print("(0.5 - 5.5) or ");
  core::print_in(sc, " REPLACE ", colours::kReverse);
  sc.print("(+,-/1-5)....");
  core::print_at(sc, kLineNoRow, 61, "3 ");
  core::print_in(sc, core::hint_line(2, 1), colours::kReverse);
  core::print_at(sc, 8, 31, "1    1    2    2    3", colours::kHeading);
  core::print_at(sc, 9, 22, "1...5....0....5....0....5....01", colours::kHeading);
  core::print_at(sc, kTextRow, 1, "WILD-CARD MESSAGE . .", colours::kLightGreen);
  core::print_at(sc, kTextRow, 61, "4");
  core::print_at(sc, 12, 2, "`%'-in-col.1/ phone-no.");
  core::print_at(sc, 12, 39, "`%'-in-col.3/ " + names[2]);
  core::print_at(sc, 13, 2, "`%'-in-col.2/ " + names[1]);
  core::print_at(sc, 13, 39, "`%'-in-col.4/ " + names[3]);
  // The two fillers are fitted to 8 and 14 characters, so the row is 19 + 8 + 14 + 12 = 53 long
  // and the answer follows at column 54, as on the other rows.
  core::print_at(sc, kSkipRow, 1,
                 "SKIP AN ENTRY-LINE?" + core::fit(st.prompt_filler_1, 8) +
                     core::fit(st.prompt_filler_2, 14) + "...(Y/N)....");
  core::print_at(sc, kSkipRow, 61, "5");
  core::print_at(sc, kSkipLineRow, 1, "LINE TO BE SKIPPED..(`-'FORCES BLANK)...(+,-/1-6)....");
  core::print_at(sc, kSkipLineRow, 61, "6");
  core::print_at(sc, kSubfileRow, 1, "Save ", colours::kLightRed);
  core::print_in(sc, "`SUBFILE'", colours::kBright);
  sc.print(" on Disk");
  core::print_in(sc, "(H)", colours::kBright);
  sc.print("/Diskette");
  core::print_in(sc, "(D)", colours::kBright);
  sc.print("?....");
  core::print_in(sc, "(H/D/N)", colours::kBright);
  sc.print("....");
  core::print_at(sc, kSubfileRow, 61, "7");
  core::print_at(sc, kBackRow, 1, "RETURN TO RUN-PARAMETERS ", colours::kGreen);
  core::print_in(sc, " SCREEN-#1", colours::kReverse);
  core::print_in(sc, "?........(Y/N)....", colours::kGreen);

  auto answer = [&sc](int row, int col, const std::string& v) {
    core::print_at(sc, row, col, v, colours::kBright);
  };
  answer(kWildcardRow, 54, st.wildcard_wanted);
  answer(kModeRow, 54, st.wildcard_mode);
  answer(kLineNoRow, 54, line_number_shown(st));
  // The backspace mark is shown as blanks and not sent to the screen.
  answer(kTextRow, kTextCol,
         all_backspaces(st.wildcard_text) ? std::string(kTextWidth, ' ')
                                          : core::fit(st.wildcard_text, kTextWidth));
  answer(kSkipRow, 54, st.skip_line_wanted);
  answer(kSkipLineRow, 54, st.skip_line == 0 ? "     " : platform::number_text(st.skip_line));
  answer(kSubfileRow, 54, st.subfile_target);
  // Not taken from the state: each drawing starts this answer at "N".
  answer(kBackRow, 54, "N");
}

// ---- the checks --------------------------------------------------------------------------

FieldResult wildcard_wanted(ParamEditor& ed, Trigger t) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_back();
  if (a != "Y" && a != "N") return ed.refuse(5);
  st.wildcard_wanted = a;
  ed.show_value(a, 4);
  // Only an arrow key clears the dependent answers, in the state and on rows 6 and 7. Enter leaves
  // them stored, although it runs this same check.
  if (a == "N" && by_arrow(ed, t)) {
    st.wildcard_mode = " ";
    st.wildcard_add_line = 0;
    st.wildcard_replace_line = 0;
    st.wildcard_text = std::string(kTextWidth, ' ');
    ed.wipe(kModeRow, 5);
    ed.wipe(kLineNoRow, 5);
  }
  return FieldResult::accepted();
}

FieldResult wildcard_mode(ParamEditor& ed, Trigger) {
  const std::string a = ed.read_back();
  if (a != "A" && a != "R") return ed.refuse(5);
  // The two modes keep separate line numbers, so a change of mode does not overwrite the other
  // one's number; line_number_shown picks by mode.
  state(ed).wildcard_mode = a;
  ed.show_value(a, 4);
  return FieldResult::accepted();
}

FieldResult line_number(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  const std::optional<double> v = typed_number(ed.read_trimmed());
  const bool add = st.wildcard_mode == "A";
  if (!add && st.wildcard_mode != "R") {
    // No mode chosen yet: the mode comes first.
    ed.wipe(5);
    return FieldResult::place(kModeRow);
  }
  // The mode decides the range: 2.5 passes only for an added line, 2 and -2 only for a
  // replacement. The test for a missing value comes first because the others read it.
  if (!v || (add ? !add_line_allowed(*v) : !replace_line_allowed(*v))) {
    ed.wipe(5);
    if (add) {
      ed.message(" LINE-NO. FOR ADDITIONAL-LINE NOT `0.5' TO `5.5'", 32, false);
    } else {
      ed.message(" LINE-NO. FOR REPLACEMENT-LINE NOT (-1 TO -5) NOR (1-5).", 24, false);
    }
    // A refused number leads back to the first question and not to this field, so the wild card
    // can also be answered "N" there.
    return FieldResult::place(kWildcardRow);
  }
  if (add) {
    st.wildcard_add_line = static_cast<float>(*v);
  } else {
    st.wildcard_replace_line = static_cast<float>(*v);
    // A negative replacement line takes no text, so an earlier one is blanked; after_line_number
    // then passes over the text row.
    if (*v < 0) st.wildcard_text = std::string(kTextWidth, ' ');
  }
  // Printed from the state, so it must follow the store: a typed ".5" comes back as "0.5".
  ed.show_value(line_number_shown(st), 2);
  return FieldResult::accepted();
}

FieldResult wildcard_text(ParamEditor& ed, Trigger) {
  core::ChainState& st = state(ed);
  const std::string text = ed.read_back();
  st.wildcard_text = text;
  ed.wipe(38);
  // Shown before the mark below is stored, so the screen gets the blanks that were typed and not
  // the backspaces.
  ed.show_value(text, 0);
  if (text.find_first_not_of(' ') == std::string::npos && st.wildcard_mode == "A" &&
      st.wildcard_wanted == "Y") {
    // An added line without a text: the label printer prints the line empty.
    st.wildcard_text = std::string(kTextWidth, '\b');
  }
  return FieldResult::accepted();
}

FieldResult skip_wanted(ParamEditor& ed, Trigger t) {
  core::ChainState& st = state(ed);
  const std::string a = ed.read_back();
  if (a != "Y" && a != "N") return ed.refuse(5);
  st.skip_line_wanted = a;
  ed.show_value(a, 4);
  // As with the wild card, an arrow key is needed to drop the stored line; Enter keeps it.
  if (a == "N" && by_arrow(ed, t)) {
    st.skip_line = 0;
    ed.wipe(kSkipLineRow, 5);
  }
  return FieldResult::accepted();
}

FieldResult skip_line(ParamEditor& ed, Trigger) {
  const std::optional<double> v = typed_number(ed.read_trimmed());
  // 0 is refused here. To have no line skipped, the question above is answered "N".
  if (!v || !skip_line_allowed(*v)) {
    return ed.refuse(6, " NO. OF LINE TO BE SKIPPED NOT (-1 TO -6) NOR (1-6).", 28, false);
  }
  state(ed).skip_line = static_cast<float>(*v);
  ed.show_value(platform::number_text(*v), 2);
  return FieldResult::accepted();
}

FieldResult subfile(ParamEditor& ed, Trigger) {
  const std::string a = ed.read_back();
  if (a != "H" && a != "D" && a != "N") return ed.refuse(5);
  // hand_over compares this letter: with a reused index, "H" and "D" lead to SUBSAVE and "N" to
  // LBLSCRN3.
  state(ed).subfile_target = a;
  ed.show_value(a, 4);
  return FieldResult::accepted();
}

FieldResult back_row(ParamEditor& ed, Trigger t) {
  const std::string a = ed.read_back();
  // Only "N" can pass, because a "Y" is taken by the key action set up in screen2_spec as soon as
  // it is pressed.
  if (a != "N") return ed.refuse(5);
  if (t != Trigger::kEnter) ed.show_value("N    ", 0);
  return FieldResult::accepted();
}

}  // namespace

// Ties each row to its check and to the rows that follow it. The targets below hold a reference to
// the session's state and read it when they are evaluated, so they follow the latest answers, and
// the session must outlive the returned description.
core::ScreenSpec screen2_spec(core::Session& s) {
  core::ScreenSpec screen_def;
  screen_def.options.last_col = 57;
  screen_def.options.enter_handles_field_as_up = true;
  screen_def.draw = draw;
  screen_def.accept = [](ParamEditor& ed) { return FieldResult::leave(hand_over(ed.session())); };

  const core::ChainState& st = s.state;
  // "Y" leads on to the mode; "N" passes over rows 6, 7 and 10 to the skip question.
  const core::Target after_wildcard(
      [&st] { return st.wildcard_wanted == "Y" ? kModeRow : kSkipRow; });
  // Upwards a "Y" leads to the mode row as well, so the mode is asked for whichever way the field
  // is left. Otherwise the cursor wraps to the last row.
  const core::Target before_wildcard(
      [&st] { return st.wildcard_wanted == "Y" ? kModeRow : kBackRow; });
  const core::Target after_line_number([&st] {
    return st.wildcard_mode == "R" && st.wildcard_replace_line < 0 ? kSkipRow : kTextRow;
  });
  const core::Target after_skip(
      [&st] { return st.skip_line_wanted == "Y" ? kSkipLineRow : kSubfileRow; });
  // A "Y" without a valid line holds the cursor back: with `skip_line` still 0 it goes to row 16
  // first. Otherwise it goes straight up to row 4, past the wild-card details.
  const core::Target before_skip([&st] {
    return st.skip_line_wanted == "Y" && !skip_line_allowed(st.skip_line) ? kSkipLineRow
                                                                          : kWildcardRow;
  });

  std::vector<FieldSpec>& f = screen_def.fields;
  // The three targets are for Enter, down and up, in that order, as the last row shows: Enter
  // accepts the screen, down wraps to the first row and up goes to the sub-file.
  f.push_back(make_field(kWildcardRow, 54, 1, wildcard_wanted, after_wildcard, after_wildcard,
                         before_wildcard));
  f.push_back(make_field(kModeRow, 54, 1, wildcard_mode, kLineNoRow, kLineNoRow, kWildcardRow));
  f.push_back(
      make_field(kLineNoRow, 54, 3, line_number, after_line_number, after_line_number, kModeRow));
  f.push_back(
      make_field(kTextRow, kTextCol, kTextWidth, wildcard_text, kSkipRow, kSkipRow, kLineNoRow));
  f.push_back(make_field(kSkipRow, 54, 1, skip_wanted, after_skip, after_skip, before_skip));
  f.push_back(make_field(kSkipLineRow, 54, 5, skip_line, kSubfileRow, kSubfileRow, kSkipRow));
  f.push_back(make_field(kSubfileRow, 54, 1, subfile, kBackRow, kBackRow, kSkipRow));
  f.push_back(
      make_field(kBackRow, 54, 1, back_row, core::kAcceptScreen, kWildcardRow, kSubfileRow));
  // "Y" on the last row goes back to screen 1 at once, without accepting this one.
  const core::KeyAction back = [](ParamEditor& ed) {
    ed.show_value("Y     ", 0);
    ed.session().state.back_to_screen1 = "N";
    // Leaves without hand_over, so sort keys and counts are not touched, while answers already
    // stored in the state remain.
    return FieldResult::leave(core::Next::to("LBLSCRN1"));
  };
  // back() is the row 23 field only as long as that field is pushed last; one added after it would
  // receive these keys instead.
  f.back().keys = {{'Y', back}, {'y', back}};
  return screen_def;
}

}  // namespace quillary::lblscrn2

// Run-parameters screen 2: restart point, suppressed fields, the run-parameters log, the
// page-control field and the way back to screen 1.
#include "core/param_editor.h"
#include "programs/lstprint/listing.h"

namespace quillary::lstprint {

namespace colours = core::colours;
using core::FieldResult;
using core::ParamEditor;

namespace {

// The row numbers double as field addresses: draw places the prompts by them, and the handlers
// pass the same values to redraw and place. Moving a field means changing its number here only.
enum Row { kRestartRow = 10, kSuppressRow = 14, kLogRow = 18, kPageControlRow = 21, kBackRow = 24 };
constexpr int kAnswerCol = 54;
constexpr int kLineCol = 67;
// What the acceptance hands back to run_screen2.
const char* const kRunMarker = "*RUN";

// Empty text becomes n dots, so a prompt keeps its length. With eight of them the restart prompt
// comes to 12 + 8 + 12 + 10 + 8 + 3 = 53 columns and ends just before the answer at column 54.
std::string filler(const std::string& text, std::size_t n) {
  return text.empty() ? std::string(n, '.') : core::fit(text, n);
}

// The letter a Y/N answer shows: blank (never set) counts as "N".
std::string yes_no_shown(const std::string& answer) { return yes(answer) ? "Y" : "N"; }

// Positions the cursor once and lets the parts follow one another from there, so their order in
// the list is their order on the screen.
void prompt(platform::Screen& sc, int row,
            std::initializer_list<std::pair<std::string_view, core::Colour>> parts) {
  sc.locate(row, 1);
  for (const auto& [text, c] : parts) core::print_in(sc, text, c);
}

void draw(ParamEditor& ed, Listing& l) {
  platform::Screen& sc = ed.screen();
  const core::ChainState& st = l.st;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_frame_title(sc, "RUN-PARAMETERS SCREEN-#2/OPTIONS 4-7", 39, true);
  core::print_at(sc, 2, 1, std::string(36, '-'), colours::kHeading);
  core::print_hint_block(sc, 3, 63, 1);
  core::print_at(sc, 8, 65, "Line");
  core::print_at(sc, 9, 65, "----");
  const core::Colour g = colours::kGreen, b = colours::kBright, r = colours::kReverse;
  const std::string f8 = filler(st.prompt_filler_1, 8), f14 = filler(st.prompt_filler_2, 14);
  // prompt takes views, not copies, so the joined text has to stay alive until the call is over;
  // the named string sees to that.
  const std::string restart_prompt = "RESTART RUN?" + f8 + "....(N=NO / ";
  prompt(sc, kRestartRow, {{restart_prompt, g}, {"ENTRY-NO. ", b}, {"/H=HELP)", r}, {"...", g}});
  const std::string suppress_tail = "?" + f8 + "..(Y/N)...";
  prompt(sc, kSuppressRow,
         {{"SUPPRESS ANY FIELDS ", g}, {" FOR THIS RUN ", r}, {suppress_tail, g}});
  const std::string log_prompt = "PRINT RUN-PARAMETERS LOG?" + f14 + "......(Y/N)...";
  prompt(sc, kLogRow, {{log_prompt, g}});
  prompt(sc, kPageControlRow,
         {{"TOP-OF-PAGE IF ", g}, {"`PAGE-CONTROL-FIELD'", b}, {" CHANGES?.(Y/N)...", g}});
  prompt(sc, kBackRow,
         {{"RETURN TO RUN-PARAMETERS ", g}, {" SCREEN-#1 ", r}, {".........(Y/N)...", g}});
  int line_no = 1;
  // Numbers the first four rows 1 to 4; the way back to screen 1 carries no line number.
  for (int row : {kRestartRow, kSuppressRow, kLogRow, kPageControlRow})
    core::print_at(sc, row, kLineCol, std::to_string(line_no++));
  // The cast to a whole number keeps decimals out of the display: to_string on a floating value of
  // 12 would give "12.000000".
  const std::string restart =
      yes(st.restart_wanted) ? std::to_string(static_cast<long>(st.restart_entry)) : "N";
  core::print_at(sc, kRestartRow, kAnswerCol, restart, b);
  core::print_at(sc, kSuppressRow, kAnswerCol, yes_no_shown(st.suppress_wanted), b);
  core::print_at(sc, kLogRow, kAnswerCol, yes_no_shown(st.log_wanted), b);
  core::print_at(sc, kPageControlRow, kAnswerCol, yes_no_shown(st.line_effects[0]), b);
  core::print_at(sc, kBackRow, kAnswerCol, yes_no_shown(st.back_to_screen1), b);
}

// Takes N or an entry number. A refused answer leaves restart_wanted and restart_entry as they
// were.
FieldResult restart_field(ParamEditor& ed, Listing& l) {
  core::ChainState& st = l.st;
  const std::string text = ed.read_trimmed();
  if (text == "N" || text == "n") {
    st.restart_wanted = "N";
    // The entry goes back to 1 along with the flag, so no earlier restart number lingers behind an
    // "N".
    st.restart_entry = 1;
    ed.show_value("N", 10);
    return FieldResult::accepted();
  }
  const double v = core::basic_val(text);
  // The range is tested before the fraction is cut off: 2.7 restarts at entry 2, but 0.9 is
  // refused. With an entry_count of 0 no number passes and only N is accepted.
  if (v >= 1 && v <= static_cast<double>(l.entry_count)) {
    const long n = static_cast<long>(v);
    st.restart_wanted = "Y";
    st.restart_entry = static_cast<float>(n);
    ed.show_value(std::to_string(n), 8);
    return FieldResult::accepted();
  }
  return ed.refuse(13,
                   " ENTRY-NO. FOR RESTART NOT BETWEEN `1' AND `" + std::to_string(l.entry_count) +
                       "'. RE-ENTER.",
                   12);
}

// Rows 14 to 24: Y or N, in either case.
FieldResult yes_no_field(ParamEditor& ed, std::string& answer) {
  const std::string text = ed.read_back();
  if (text != "Y" && text != "N") return ed.refuse(5);
  answer = text;
  ed.show_value(text, 5);
  return FieldResult::accepted();
}

// Shared by the Y key and by the field's handler. It leaves the editor without passing through the
// screen's accept. as_is_run is cleared here and decided afresh when screen 1 is accepted.
FieldResult back_to_screen1(ParamEditor& ed, Listing& l) {
  ed.show_value("Y", 0);
  l.st.back_to_screen1 = "Y";
  l.st.as_is_run = 0;
  l.st.go_flag = " ";
  return FieldResult::leave(core::Next::to("LSTSCRN1"));
}

}  // namespace

// Builds the field table, runs the editor over it and turns the editor's result into one of two
// ends. The handlers hold references into l, which must outlive the editor.
Screen2End run_screen2(Listing& l) {
  core::ScreenSpec screen_def;
  screen_def.options.last_col = 55;
  screen_def.draw = [&l](ParamEditor& ed) { draw(ed, l); };
  // The marker stands where a program name would, so that accepting the screen can be told from
  // leaving for LSTSCRN1.
  screen_def.accept = [](ParamEditor&) { return FieldResult::leave(core::Next::to(kRunMarker)); };

  core::FieldSpec restart;
  restart.row = kRestartRow;
  restart.width = 7;
  // Seven characters from column 54 end at column 60, beyond the limit of 55 set for the screen as
  // a whole.
  restart.last_col = 60;
  restart.handler = [&l](ParamEditor& ed, core::Trigger) { return restart_field(ed, l); };
  // H is caught as a key of its own, because restart_field would take the letter for an entry
  // number.
  for (std::uint8_t key : {'H', 'h'}) {
    restart.keys.push_back({key, [&l](ParamEditor&) {
                              restart_help(l);
                              return FieldResult::redraw(kSuppressRow);
                            }});
  }

  // The handler outlives this call and keeps a reference to answer, so answer must be a member of
  // l.st and not a local copy.
  auto yes_no_row = [&](int row, std::string& answer) {
    core::FieldSpec f;
    f.row = row;
    f.handler = [&answer](ParamEditor& ed, core::Trigger) { return yes_no_field(ed, answer); };
    return f;
  };
  core::FieldSpec suppress = yes_no_row(kSuppressRow, l.st.suppress_wanted);
  core::FieldSpec log = yes_no_row(kLogRow, l.st.log_wanted);
  core::FieldSpec page = yes_no_row(kPageControlRow, l.st.line_effects[0]);
  core::FieldSpec back = yes_no_row(kBackRow, l.st.back_to_screen1);
  // Replaces the plain Y/N handler: the answer is checked and stored as usual, but an accepted Y
  // leaves the screen instead of moving on.
  back.handler = [&l](ParamEditor& ed, core::Trigger) {
    const FieldResult r = yes_no_field(ed, l.st.back_to_screen1);
    if (r.outcome == core::FieldOutcome::kAccepted && yes(l.st.back_to_screen1))
      return back_to_screen1(ed, l);
    return r;
  };
  // These keys open a further screen, print the log or leave. A Y that reaches yes_no_field
  // instead, on the first three rows, is merely stored.
  for (std::uint8_t key : {'Y', 'y'}) {
    suppress.keys.push_back({key, [&l](ParamEditor&) {
                               l.st.suppress_wanted = "Y";
                               suppressed_fields_screen(l);
                               return FieldResult::redraw(kLogRow);
                             }});
    log.keys.push_back({key, [&l](ParamEditor& ed) {
                          core::print_at(ed.screen(), kLogRow, kAnswerCol, "Y", colours::kBright);
                          // The retry count is noted before printing. If it differs afterwards, or
                          // print_run_log asks for it, the whole screen is drawn again; otherwise
                          // just the answer is painted back to N.
                          const int retry = l.s.printer_retry;
                          const bool redraw = print_run_log(l);
                          // Reset before either way out, since draw shows this flag: the log is
                          // printed once per Y and does not stay requested.
                          l.st.log_wanted = "N";
                          if (redraw || retry != l.s.printer_retry)
                            return FieldResult::redraw(kLogRow);
                          core::print_at(ed.screen(), kLogRow, kAnswerCol, "N", colours::kBright);
                          return FieldResult::place(kLogRow);
                        }});
    page.keys.push_back({key, [&l](ParamEditor&) {
                           // Set before the call, so the redraw shows whatever the flag holds once
                           // page_control_screen has returned.
                           l.st.line_effects[0] = "Y";
                           page_control_screen(l);
                           return FieldResult::redraw(kPageControlRow);
                         }});
    back.keys.push_back({key, [&l](ParamEditor& ed) { return back_to_screen1(ed, l); }});
  }
  // The list takes copies, so handlers and keys must be complete by this point; later changes to
  // the five variables would have no effect.
  screen_def.fields = {restart, suppress, log, page, back};

  ParamEditor editor(l.s, std::move(screen_def));
  const core::Next next = editor.run();
  // Any program other than the marker counts as a return to screen 1.
  return next.program == kRunMarker ? Screen2End::kRun : Screen2End::kScreen1;
}

}  // namespace quillary::lstprint

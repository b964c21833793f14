// The smaller dialogues of LBLSCRN1: the ZIP-count question, the no-entries screen, the end
// of a series of single entries and the printer reset on the way back to the menu.
#include <exception>

#include "core/index_dialogues.h"
#include "core/interface_file.h"
#include "core/printer_codes.h"
#include "core/printer_error.h"
#include "core/screen_conventions.h"
#include "platform/files.h"
#include "programs/lblscrn1/steps.h"

namespace quillary::lblscrn1 {

namespace colours = core::colours;
using platform::Screen;

namespace {

constexpr int kOptionByZip = 9;
constexpr core::Colour kBlinking{23, 0};

std::string in_quotes(const std::string& name) { return "\"" + name + "\""; }

// Without a stored rule line, 79 dashes plus the one added here give a line of 80 characters. A
// stored line gets the extra dash too.
std::string rule(const core::ChainState& st) {
  return (st.rule_line.empty() ? std::string(79, '-') : st.rule_line) + "-";
}

}  // namespace

void zipcount_question(core::Session& s) {
  core::ChainState& st = s.state;
  // Cleared before the first early return, so that each way out without an `M' or `L' answer
  // leaves the run unfiltered.
  st.zipcount_filter = 0;
  const std::string zipcount = st.data_set_name + ".9";
  // The filter thins out ZIP-code groups of an index in ZIP-code order: Option 9's. An index
  // in name order (Option 8) has no such groups, so the question is not asked there.
  if (static_cast<int>(st.option_number) != kOptionByZip) return;
  std::uint64_t size = 0;
  // A size that cannot be read counts as 0, so a missing count file and an empty one take the same
  // path: what is there is deleted and the question is dropped.
  try {
    size = s.files.size(zipcount);
  } catch (const std::exception&) {
    size = 0;
  }
  if (size == 0) {
    core::delete_quietly(s, zipcount);
    return;
  }
  Screen& sc = s.screen;
  const std::string index = in_quotes(st.selection_index_file);
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  sc.print("Do you wish to process ");
  core::print_in(sc, "ALL", colours::kBright);
  sc.print(" entries from INDX-file / ");
  core::print_in(sc, index, colours::kBright);
  sc.print(" ? (Y/N) ");
  core::OneKeyQuestion all;
  all.answer_row = 1;
  all.answer_col = 78;
  all.error_text = core::param_yes_no_error(core::ParamScreens::kLabels);
  all.error_row = 3;
  // Y needs no store, because the filter is still 0 from the top. Any other answer goes on to the
  // second question on the same screen.
  if (core::ask_one_key(s, all) == 'Y') return;

  const std::string counts = in_quotes(zipcount);
  core::print_at(sc, 5, 1, rule(st));
  core::print_at(sc, 8, 1, "Do you wish to process JUST those Entries in ZIPCOUNT/" + counts);
  sc.print(" in ZIP-CODE");
  core::print_at(sc, 9, 1, " groups of ");
  core::print_in(sc, "10-or-MORE (`M')", colours::kBright);
  core::print_in(sc, " OR", colours::kGreen);
  core::print_at(sc, 12, 1, "JUST those Entries from ZIPCOUNT/" + counts);
  sc.print(" in ZIP-CODE groups of");
  core::print_at(sc, 13, 1, " LESS-THAN-10 (`L')", colours::kBright);
  core::print_in(sc, " OR", colours::kGreen);
  core::print_at(sc, 16, 1, "ALL", colours::kBright);
  sc.print(" Entries (`A') from INDX-file / " + index + " ? (`M'/`L'/`A')  ");
  core::print_at(sc, 17, 1, rule(st));
  core::print_at(sc, 18, 1, "(");
  core::print_in(sc, "Note:", kBlinking);
  sc.print(" For choices `M'-&-`L', the ZIPCOUNT-file/" + counts + " , from Option-5,");
  core::print_at(sc, 19, 8,
                 "will be used in conjunction with the INDX-file/" + index + "; See Manual)");
  core::print_at(sc, 20, 1, rule(st));
  core::OneKeyQuestion which;
  which.answer_row = 16;
  which.answer_col = 74;
  which.allowed = "MLA";
  which.error_text = "ERROR. ANSWER MUST BE AN `M'{ >=10 }, `L'{ <10 } OR `A'{ALL}.";
  which.error_row = 22;
  // The error row is blanked over its full 80 columns first, so nothing of an older text stays
  // beside the message.
  which.before_error = [&sc] { core::print_at(sc, 22, 1, std::string(80, ' ')); };
  // 1 keeps the groups of ten or more and 2 those under ten. `A' falls to the default and means
  // the same as Y to the first question.
  switch (core::ask_one_key(s, which)) {
    case 'M':
      st.zipcount_filter = 1;
      break;
    case 'L':
      st.zipcount_filter = 2;
      break;
    default:
      st.zipcount_filter = 0;
  }
}

// Only shows the notice and waits for a key; the way back to the menu is taken by run() once this
// returns.
void no_entries_screen(core::Session& s) {
  Screen& sc = s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_in(sc, " NO ENTRIES EXIST IN MASTER-LIST ON DISK OR THE LIST IS MISSING.",
                 colours::kReverse);
  core::print_at(sc, 5, 1, "RETURNING TO MAIN-MENU");
  core::print_at(sc, 8, 1, "PRESS ");
  core::print_in(sc, " ANY ", colours::kReverse);
  sc.print(" KEY WHEN READY.");
  sc.show_cursor(true);
  s.keyboard.wait_key();
}

// Sends the six-lines-per-inch code of the printer type in effect, so that a line spacing set for
// the labels does not carry over into later printing.
void reset_printer(core::Session& s) {
  const core::ChainState& st = s.state;
  // Width 0 is how screen 1 stores the answer N, no printer.
  if (st.printer_width == 0) return;
  const std::string code = core::printer_control(core::effective_printer_type(st), st).six_lpi;
  // A printer without codes is not opened for nothing: it may be switched off.
  if (code.empty()) return;
  // Anything but 132 opens the printer at 80 columns.
  core::Output out = core::open_output(s, "LPT1:", st.printer_width == 132 ? 132 : 80);
  out.raw(code);
  out.close();
}

}  // namespace quillary::lblscrn1

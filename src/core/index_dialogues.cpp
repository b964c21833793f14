/*
 * Settles what becomes of the selection index left by a previous run. index_check relies on
 * count_selection_index: with no confirmed end record the index is deleted, otherwise the user
 * chooses and the choice to use it is written into the chain state. index_warning looks at the
 * file's size alone before it asks. Exceptions from file access are caught here, so an unreadable
 * index counts as unusable instead of stopping the program.
 */
#include "core/index_dialogues.h"

#include <exception>

#include "core/records.h"
#include "core/screen_conventions.h"
#include "platform/basic_text.h"
#include "platform/files.h"

namespace quillary::core {

using platform::Screen;

namespace {

// Adding 16 to a text-mode foreground colour makes it blink: 30 is yellow, 14, plus 16, and 31 is
// bright white, 15, plus 16.
constexpr Colour kBlinkingYellow{30, 0};
constexpr Colour kBlinkingBright{31, 0};

void explanation_lines(Screen& sc, ParamScreens screens) {
  print_at(sc, 3, 10, "(This Index-File was created from THE previous run ONLY for Possible");
  print_at(sc, 4, 11,
           screens == ParamScreens::kListings
               ? "re-use without the NEED to re-select and re-sort the data.)"
               : "re-use without the need to re-select and re-sort the data.)");
}

// An empty name gives 0 without asking the file system, so callers need one test for empty files
// and unusable names.
std::uint64_t file_size(Session& s, const std::string& name) {
  try {
    return name.empty() ? 0 : s.files.size(name);
  } catch (const std::exception&) {
    return 0;  // a name that cannot be mapped names no file
  }
}

}  // namespace

std::optional<long> count_selection_index(Session& session, const std::string& name) {
  if (file_size(session, name) == 0) return std::nullopt;
  try {
    platform::RecordFile index(session.files.resolve(name), kSelectionRecordLength,
                               platform::RecordFile::Mode::kRead);
    const std::uint64_t records = index.count();
    // Stays 0 when the master file is missing or empty. The count is passed on to
    // selection_end_at, which takes part in judging the end record.
    std::uint64_t master_records = 0;
    if (file_size(session, session.state.master_file) > 0)
      master_records = platform::RecordFile(session.files.resolve(session.state.master_file),
                                            kMasterRecordLength, platform::RecordFile::Mode::kRead)
                           .count();
    for (std::uint64_t n = 1; n <= records; ++n) {
      // Two asterisks alone do not end the index, as selection_end_at must confirm the record too.
      // Records count from 1, so an end record at 5 means 4 entries. One at 1 gives a count of 0,
      // which is still a result and not the same as nothing.
      if (index.read(n).compare(0, 2, "**") == 0 && selection_end_at(n, records, master_records))
        return static_cast<long>(n - 1);
    }
  } catch (const std::exception&) {
    // An index that cannot be read is of no use to a run: treated as unfinished.
  }
  return std::nullopt;
}

void delete_quietly(Session& session, const std::string& name) {
  if (name.empty()) return;
  try {
    session.files.remove(name);
  } catch (const std::exception&) {
    // A file that cannot be mapped or removed stays; the next run asks about it again.
  }
}

std::string param_yes_no_error(ParamScreens screens) {
  return screens == ParamScreens::kListings
             ? "ERROR. ANSWER MUST BE EITHER A `Y'(YES) OR AN `N'(N0), ONLY. PLEASE TRY AGAIN."
             : "ERROR. ANSWER MUST BE EITHER A `Y'(YES) OR AN `N'(NO), ONLY. PLEASE TRY AGAIN.";
}

IndexCheck index_check(Session& s, ParamScreens screens) {
  ChainState& st = s.state;
  const std::string& name = st.selection_index_file;
  const std::optional<long> count = count_selection_index(s, name);
  IndexCheck result;
  // Tests whether there is a count, not its value: a finished index with 0 entries goes on to the
  // question below.
  if (!count) {
    delete_quietly(s, name);
    set_colour(s.screen, colours::kNormal);
    s.screen.cls();
    st.index_reuse = "N";
    return result;
  }
  result.count = *count;

  Screen& sc = s.screen;
  set_colour(sc, colours::kNormal);
  sc.cls();
  sc.print("The ");
  print_in(sc, " Index-File ", colours::kReverse);
  print_in(sc, " (` " + name + " ')", colours::kBright);
  sc.print(" exists with ");
  print_in(sc, platform::number_item(static_cast<double>(*count)), kBlinkingYellow);
  sc.print(" Entries.");
  explanation_lines(sc, screens);
  print_at(sc, 6, 1, std::string(80, '-'));
  print_at(sc, 8, 1, "Do you wish to USE (`U') the ");
  print_in(sc, " Existing ", colours::kReverse);
  sc.print(" Index-File (");
  print_in(sc, "`U'/USE Index-File ", colours::kReverse);
  sc.print(")");
  print_at(sc, 10, 1, "   or");
  print_at(sc, 12, 1, "Do you wish to ");
  print_in(sc, " Re-Select-&-Sort ", colours::kReverse);
  sc.print(" the Master-List on disk - (");
  print_in(sc, "`S'/SORT ", colours::kReverse);
  sc.print(")");
  print_at(sc, 14, 1, "   or");
  print_at(sc, 16, 1, " RETURN ", colours::kReverse);
  sc.print(" to the Main-Menu - (");
  print_in(sc, "`R'/RETURN ", colours::kReverse);
  sc.print(") ?   (");
  print_in(sc, "`U'/`S'/`R'", colours::kReverse);
  sc.print(")");

  OneKeyQuestion q;
  q.answer_row = 16;
  q.answer_col = 76;
  q.allowed = "USR";
  q.error_text = "ERROR. Answer must be either a `U'(USE Index-File), an `S'(SORT) or `R'(RETURN).";
  q.error_row = 19;
  // Blanks rows 18 to 20 and draws a rule on row 18, so that an error text on row 19 stands on
  // clean rows below the question.
  q.before_error = [&sc] {
    for (int r = 18; r <= 20; ++r) print_at(sc, r, 1, std::string(80, ' '));
    print_at(sc, 18, 1, std::string(80, '-'));
  };
  const std::uint8_t answer = ask_one_key(s, q);
  result.key = static_cast<char>(answer);
  switch (answer) {
    case 'U':
      result.choice = IndexChoice::kUse;
      st.index_reuse = "Y";
      // The minus sign marks the count as that of a reused index: 120 entries are stored as -120.
      // A float holds whole numbers exactly up to 16,777,216.
      st.entry_count = -static_cast<float>(*count);
      // The index already stands for a finished selection, so the criteria are switched off.
      // Values left from earlier screens would otherwise still read as wanted.
      st.category_combination = 0;
      st.category_selection = "N";
      st.acct_range_wanted = "N";
      st.zip_range_wanted = "N";
      st.user_sets_wanted = "N";
      break;
    case 'S':
      result.choice = IndexChoice::kSort;
      set_colour(sc, colours::kNormal);
      sc.cls();
      break;
    // Only "R" is left here, since the question allows no other answer. The chain state and the
    // screen are not touched.
    default:
      result.choice = IndexChoice::kReturn;
  }
  return result;
}

// Unlike index_check it does not look for an end record, so an unfinished index that has bytes in
// it still brings up the question. Neither answer changes the file here. Only an index of size 0
// is deleted, without asking.
bool index_warning(Session& s, ParamScreens screens) {
  const std::string& name = s.state.selection_index_file;
  if (file_size(s, name) == 0) {
    delete_quietly(s, name);
    return true;
  }
  Screen& sc = s.screen;
  set_colour(sc, colours::kNormal);
  sc.cls();
  print_in(sc, "WARNING:", colours::kBright);
  sc.print(" Existing Index-File ");
  print_in(sc, "` " + name + " '", colours::kReverse);
  print_in(sc, " MAY", kBlinkingBright);
  sc.print(" be destroyed if we continue.");
  explanation_lines(sc, screens);
  print_at(sc, 6, 10, "Shall we continue ?  ", colours::kBright);
  sc.print("(`Y'/`N')");

  OneKeyQuestion q;
  q.answer_row = 6;
  q.answer_col = 48;
  q.allowed = "YN";
  q.error_text = param_yes_no_error(screens);
  q.error_row = 9;
  q.before_error = [&sc] { print_at(sc, 9, 1, std::string(80, ' ')); };
  // Compares with the capital letter only and so depends on ask_one_key giving the answer in upper
  // case, as the switch in index_check does.
  return ask_one_key(s, q) == 'Y';
}

}  // namespace quillary::core

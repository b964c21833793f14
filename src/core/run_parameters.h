// The run-parameters file (data-set name + ".0"): the run parameters and user titles in
// force when the user left the system, written by the exit program and read back by the
// main menu when it opens the data set again. The writer and the reader share one table of
// the file's lines, so that what is written is exactly what is read.
//
// A text file of CR LF lines; items are separated by commas, a text is written between
// double quotes (a double quote inside becomes an apostrophe, CR or LF a blank), a number in
// plain decimal notation as the screens print it (".5", "-1", "1E+07"). The lines in order:
//
//   line  items
//   1     31 texts: acct_range_wanted, lbl_start_flag, diskette_type, ... wildcard_text
//   2     18 numbers: extra1_end_column, extra2_end_column, label_gap, ... wp_system
//   3-12  for i = 1..5: sort_from[i],sort_to[i] / "sort_order[i]","return_address[i]"
//   13-18 line_effects[1..6], one a line
//   19-26 printer_codes[1..8], one a line
//   27-36 cat1_codes[i],cat2_codes[i],cat3_codes[i] for i = 1..10
//   37-51 user_titles[1..15], one a line
//   52-   for i = 1..set_count: set_from[i],set_to[i] / set_relation, set_link, set_value
//   then  printer_codes[0]; last "line_effects[0]",sort_from[0],sort_to[0]
//
// With no set in use there are 55 lines (set_count is at least 1). Example of line 37:
//   "Capt."<CR><LF>
#pragma once

#include <string>
#include <string_view>

#include "core/chain_state.h"
#include "platform/files.h"

namespace quillary::core {

// The whole file. Recomputes set_count in `state` first: the highest set from 1 to
// set_count whose set_from is not 0, or 1 when there is none.
std::string format_run_parameters(ChainState& state);

// Reads a whole file into `state`: every field of the file's lines takes its saved value,
// and the selection sets above the saved set_count are cleared. A file that does not read
// as exactly those lines (a short, cut or damaged file) changes nothing; the error says
// which line is at fault. Returns "" when the file was applied.
std::string apply_run_parameters(std::string_view content, ChainState& state);

// What the main menu does with the run-parameters file of the data set it opens.
struct RestoreOutcome {
  enum class Kind { kNoFile, kRestored, kDamaged } kind = Kind::kNoFile;
  std::string message;  // for kDamaged: one line the menu shows (at most 79 characters)
};
// Restores the saved run parameters and user titles of data set `data_set` into `state`
// when its run-parameters file exists; a damaged one is left unused.
RestoreOutcome restore_run_parameters(const platform::FileSystem& files, std::string_view data_set,
                                      ChainState& state);

}  // namespace quillary::core

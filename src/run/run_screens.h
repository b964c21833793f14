// The screens every print run shows: the start banner, the stop screen behind the S key,
// the keyboard poll between entries (S stops, R cancels; F1, while armed, leaves as
// platform::ReturnToMenu from the key layer), the progress line, the end-of-file screen
// and the cancel notice printed on the output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace quillary::run {

// The two instruction lines a run shows under "PRESS `S' TO STOP PRINTING." (LBLPRINT
// takes them from its text table).
struct RunHelp {
  std::string line1, line2;
};

// At the cursor: " STARTING THE `PRINT'-OPERATION " (reverse), 32 dashes (heading colour),
// "PRESS `S' TO STOP PRINTING.", an empty line, the two help lines, an empty line. What a
// program adds (the output device, the interface file) follows.
void show_start_banner(platform::Screen& screen, const RunHelp& help);

// The stop screen: cleared, " PRINTING STOPPED. " (reverse), 19 dashes (heading colour),
// "PRESS `P' TO RESUME PRINTING.", `blank_lines` empty lines, the two help lines.
struct StopScreen {
  RunHelp help;
  int blank_lines = 2;
};

enum class PollResult {
  kGoOn,     // no key, or a key that means nothing here
  kResumed,  // S, then P: the caller shows its start screen again and goes on
  kCancel,   // R, or S then R
};
// Reads the keyboard between entries without waiting (S/s and R/r in either case).
PollResult poll_stop_keys(core::Session& session, const StopScreen& stop);

// "ENTRIES PROCESSED: " (green) at `row`, column 1, then n "OF" total in bright white and
// "  /  Set-#-" set (red), numbers in the printed number form.
void show_set_progress(platform::Screen& screen, int row, long n, long total, long set);

// The end of the entries: a note at row 20 when index entries named no master record,
// "END OF MASTER DATA-FILE. RETURNING TO THE MAIN-MENU." (red) at row 24 column 15, then
// " PRESS ANY KEY WHEN READY. " (reverse) at column 27 two lines down; waits for a key.
void show_end_of_file(core::Session& session, long skipped_records);

// The cancel notice's lines: 31 "*", "THIS PRINT-OPTION, #- n ,", "BEING CANCELLED.  FOR
// RE-START", "PURPOSES, THE `LAST-ENTRY'-", "PRINTED WAS # n ." (master order: "PRINTED WAS
// # n FROM THE `As-" and "Is', UNCONDENSED MASTER-FILE.").
std::vector<std::string> cancel_notice_lines(long option, long last_entry, bool master_order);

}  // namespace quillary::run

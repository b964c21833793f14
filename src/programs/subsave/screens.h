// SUBSAVE's screens: the diskette type, the sub-file's name and its confirmation, the
// diskette prompts, the notice of what is written where, the progress line and the reports.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/session.h"
#include "programs/subsave/sub_file.h"

namespace quillary::subsave {

// The diskette-type table and its one-key answer: the type 1 to 4.
int ask_diskette_type(core::Session& session);

// The name screen, the typed name turned into the sub-file's name and the confirmation;
// `error` (a refused destination) stands at row 19 while the name is asked again. An empty
// name is refused there too.
std::string ask_name(core::Session& session, bool diskette, const std::string& error);

// The prompt to insert a diskette (a new one, or one whose sub-file is appended to). False
// when the user stops the copy there (R or Esc).
bool insert_diskette(core::Session& session, char drive);

// What is written where: a new file, or entries appended to an existing one (and what of its
// end was replaced); then the key wait.
void show_writing(core::Session& session, const Destination& dest, const std::string& name,
                  bool diskette, char drive);

// The diskette-full message for a diskette holding `entries`. False when the user stops.
bool diskette_full(core::Session& session, char drive, long entries);

// The closing message of a diskette copy.
void remove_diskette(core::Session& session, char drive);

// "ENTRIES COPIED:" i "OF" n at row 21, written and shown at most every few hundredths of a
// second, and always at the end.
class CopyProgress {
 public:
  CopyProgress(core::Session& session, long total) : s_(session), total_(total) {}
  void set_total(long total) { total_ = total; }
  void show(long i, bool last = false);

 private:
  core::Session& s_;
  long total_;
  std::chrono::steady_clock::time_point shown_{};
};

// A copy that did not complete: why, what was written where, then a key.
struct WrittenPart {
  std::string where;  // "`A:LIST.5' (DISKETTE 2)" or "`LIST.5'"
  long entries = 0;
};
void show_cut_short(core::Session& session, const std::string& why, long copied, long total,
                    const std::vector<WrittenPart>& parts);

// A write that keeps failing: the message and the choice. True: try again; false: stop.
bool ask_retry_write(core::Session& session, const std::string& what);

}  // namespace quillary::subsave

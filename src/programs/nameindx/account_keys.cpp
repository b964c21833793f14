// The account-number key file in the master file's present order (the data-entry paths,
// and Option 3 when the master file could not be rewritten).
#include <cstring>

#include "core/records.h"
#include "programs/nameindx/steps.h"
#include "run/progress_line.h"
#include "run/record_stream.h"

namespace quillary::nameindx {

using run::BlockReader;
using run::BlockWriter;
using run::ProgressLine;

std::uint64_t write_account_keys(core::Session& s, const Paths& paths, bool skip_free,
                                 bool show_progress) {
  BlockReader master(paths.master, core::kMasterRecordLength);
  // Record numbers are 16 bits: the index cannot name a record beyond 65535.
  const std::uint64_t count = std::min<std::uint64_t>(master.count(), kMaxRecordNumber);
  BlockWriter out(paths.account_index);
  ProgressLine progress(s, 24, count);
  const std::size_t from = static_cast<std::size_t>(core::master::kAccount.from - 1);
  std::uint64_t written = 0;
  char line[core::kAccountIndexRecordLength];
  for (std::uint64_t i = 1; i <= count; ++i) {
    const char* rec = master.at(i);
    // A free record (active/delete code blank) is in no index, whatever else it holds.
    const bool free_record = rec[core::master::kActive.from - 1] == ' ';
    if (!(skip_free && free_record)) {
      std::memcpy(line, rec + from, 8);
      line[8] = static_cast<char>(i & 0xFF);
      line[9] = static_cast<char>((i >> 8) & 0xFF);
      line[10] = '\r';
      line[11] = '\n';
      out.write(line, sizeof line);
      ++written;
    }
    if (show_progress && i % 20 == 0) progress.show(i);
  }
  if (show_progress) progress.show(count);
  out.finish(true);
  return written;
}

}  // namespace quillary::nameindx

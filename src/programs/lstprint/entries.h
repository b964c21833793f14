// The entries of a listing run, by their position in the run: the n-th record of the
// selection index, or master record n in an as-is run.
#pragma once

#include <memory>

#include "platform/files.h"
#include "programs/lstprint/listing.h"

namespace quillary::lstprint {

enum class Got { kEntry, kSkip, kEnd };

class EntrySource {
 public:
  explicit EntrySource(Listing& l);
  // Entry n of the run. kSkip for a position that holds no entry (an empty master slot,
  // an index record naming no record of the master file, a record that is not an entry,
  // an unreadable record); the position still counts. kEnd after the index's end record.
  Got next(long n, core::MasterRecord& record, Entry& e);
  Got entry_at(long n, Entry& e);
  // The note on the end screen about positions that named no entry.
  void report() const;

 private:
  std::string read(platform::RecordFile& f, std::uint64_t n);
  Listing& l_;
  std::unique_ptr<platform::RecordFile> master_, index_;
  std::uint64_t index_count_ = 0;
  long skipped_ = 0, unreadable_ = 0;
  core::MasterRecord scratch_;
};

}  // namespace quillary::lstprint

/*
 * Fetches the entry at a given position of a listing run, through the selection index to a master
 * record, or straight from the master file in an as-is run. The constructor opens the files for
 * reading, next() turns a position into an entry, a skip or the end, and report() prints the two
 * counts that next() has gathered. The caller steps the position itself, so report() belongs after
 * the last next().
 */
#include "programs/lstprint/entries.h"

namespace quillary::lstprint {

namespace {
// A read that fails is tried this many times in all before the record is given up.
constexpr int kReadTries = 3;

bool is_entry(const core::MasterRecord& r) {
  const char f = r.format_code(), a = r.active_code();
  return (f == 'F' || f == 'L') && (a == 'A' || a == 'D');
}
}  // namespace

EntrySource::EntrySource(Listing& l) : l_(l) {
  platform::FileSystem& files = l.s.files;
  master_ = std::make_unique<platform::RecordFile>(files.resolve(l.st.master_file),
                                                   core::kMasterRecordLength,
                                                   platform::RecordFile::Mode::kRead);
  if (!l.as_is) {
    index_ = std::make_unique<platform::RecordFile>(files.resolve(l.st.selection_index_file),
                                                    core::kSelectionRecordLength,
                                                    platform::RecordFile::Mode::kRead);
    index_count_ = index_->count();
  }
}

std::string EntrySource::read(platform::RecordFile& f, std::uint64_t n) {
  for (int attempt = 1;; ++attempt) {
    try {
      return f.read(n);
    } catch (const platform::FileError&) {
      if (attempt >= kReadTries) throw;
    }
  }
}

// On kSkip e is left untouched, but record may already hold the rejected master record. The counts
// rise per call, so asking twice for one bad position counts it twice.
Got EntrySource::next(long n, core::MasterRecord& record, Entry& e) {
  if (n < 1) return Got::kSkip;
  std::uint64_t r = static_cast<std::uint64_t>(n);
  try {
    if (index_) {
      if (static_cast<std::uint64_t>(n) > index_count_) return Got::kEnd;
      const std::string raw = read(*index_, static_cast<std::uint64_t>(n));
      // The end record stops the run even when the file holds more records after it.
      if (raw.size() >= 2 && raw[0] == '*' && raw[1] == '*') return Got::kEnd;
      r = core::read_record_number(raw);
    }
    // In an as-is run r is n, so passing the last master record ends the run. From the index it is
    // one bad number, counted and passed over.
    if (r < 1 || r > static_cast<std::uint64_t>(l_.master_count)) {
      if (!l_.as_is) ++skipped_;
      return l_.as_is ? Got::kEnd : Got::kSkip;
    }
    record = core::MasterRecord::parse(read(*master_, r));
  } catch (const platform::FileError&) {
    ++unreadable_;
    return Got::kSkip;
  }
  if (!is_entry(record)) {
    if (!l_.as_is) ++skipped_;
    return Got::kSkip;
  }
  core::unpack_entry_into(record, false, e.e);
  for (int i = 0; i < 3; ++i) e.cat[static_cast<std::size_t>(i)] = record.bytes[240 + i];
  e.position = n;
  return Got::kEntry;
}

Got EntrySource::entry_at(long n, Entry& e) { return next(n, scratch_, e); }

void EntrySource::report() const {
  if (skipped_ == 0 && unreadable_ == 0) return;
  platform::Screen& sc = l_.s.screen;
  if (sc.col() != 1) sc.newline();
  if (skipped_ > 0)
    core::print_in(sc,
                   "NOTE:" + number_text(skipped_) +
                       "ENTRIES OF THE INDEX-FILE NAMED NO ENTRY OF THE MASTER-FILE.",
                   core::colours::kBright);
  if (skipped_ > 0) sc.newline();
  if (unreadable_ > 0)
    core::print_in(sc, "NOTE:" + number_text(unreadable_) + "ENTRIES COULD NOT BE READ.",
                   core::colours::kBright);
  if (unreadable_ > 0) sc.newline();
}

}  // namespace quillary::lstprint

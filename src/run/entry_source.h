// The entries of a print run, one after another: from the selection index (the INDX-file
// that SELECT wrote, each record naming a master record) or from the master file in its own
// order. The program's printing loop asks for the next entry and composes it.
//
// The rules kept here, so that every printing program reads a data set alike:
// - Index order stops at the "**" end record, at the entry count, or at the index's end
//   ("**" before the index's last record, in a master file of 10794 entries or more, is
//   record number 10794, whose bytes they are);
//   a record number past the master file is passed over and counted (skipped_records).
// - Master order takes the records after the start position up to the entry count (or the
//   master file's end); only active or deleted-marked entries of layout L or F are taken,
//   free records are passed over. A single entry is taken whatever its codes.
// - A master record that cannot be read is tried three times, then passed over with the
//   message "DISK-READ ERROR. ENTRY # n COULD NOT BE READ AND IS NOT PRINTED." at row 24
//   (counted in unreadable_records).
// - The ZIP-count filter (index order only) takes the entries of ZIP groups of 10 or more
//   (mode 1) or of fewer than 10 (mode 2), by the data set's NAME.9 file; a missing or empty
//   NAME.9 turns the filter off (the file is removed, `zipcount_filter` set to 0).
// - The chain state's `entry_position` is the position of the entry last taken (the restart
//   point a cancelled run reports); at the end of index order `zipcount_filter` is 0.
//
//   run::EntrySource source(session, {.master_order = false, .entry_count = n});
//   source.open(start_position);
//   core::MasterRecord rec;
//   long number = 0;
//   while (source.next(rec, number)) { ... }
#pragma once

#include <cstdint>
#include <memory>

#include "core/records.h"
#include "core/session.h"
#include "platform/files.h"

namespace quillary::run {

// Whether a run reads the master file in its own order: only for a single entry, or in an
// as-is run (`as_is_run` 17). Otherwise the selection index holds the run, whatever
// `order_source` says: an option-10 "M" choice with selections is printed through the
// selection SELECT made of it.
bool reads_master_file(const core::ChainState& state);

struct EntrySourceSettings {
  bool master_order = false;  // the master file in its own order, not the selection index
  bool single = false;        // one entry, the one after the start position, whatever it holds
  long entry_count = 0;       // entries of the run (master order: 0 means the whole file)
  double zip_filter = 0;      // 0 off, 1 ZIP groups of 10 or more, 2 groups of fewer than 10
  // The master file is read into memory when it is opened (at most 65,535 entries, 16.7 MB),
  // so that an index in any order costs no disk read per entry. A master file that cannot be
  // read whole is read entry by entry as without it.
  bool whole_master_in_memory = false;
};

class EntrySource {
 public:
  EntrySource(core::Session& session, const EntrySourceSettings& settings);
  ~EntrySource();
  EntrySource(const EntrySource&) = delete;
  EntrySource& operator=(const EntrySource&) = delete;

  // Opens the data set's files named by the chain state and starts after `start_position`.
  // A file that is missing or cannot be mapped holds no entries.
  void open(long start_position);
  // The next entry and its master record number; false at the end of the entries.
  bool next(core::MasterRecord& record, long& record_number);
  void close();

  // The position of the entry last taken (index or master record position).
  long position() const { return position_; }
  long entry_count() const { return settings_.entry_count; }
  // The filter in force: 0 once a missing ZIP-count file turned it off.
  double zip_filter() const { return settings_.zip_filter; }
  std::uint64_t master_count() const { return master_count_; }
  // Index entries naming no record of the master file, and unreadable master records.
  long skipped_records() const { return skipped_; }
  long unreadable_records() const { return unreadable_; }

 private:
  struct ZipFilter {
    bool on = false;
    double mode = 0;
    std::uint64_t record = 1, records = 0;
    bool in_group = false;
  };
  bool read_master(long n, core::MasterRecord& record);
  bool read_from_window(long n, char* out);
  bool zip_filter_takes(const core::MasterRecord& record);
  void prefetch_ahead();

  core::Session& s_;
  EntrySourceSettings settings_;
  std::unique_ptr<platform::RecordFile> master_, index_, zipcount_;
  std::uint64_t master_count_ = 0, index_count_ = 0;
  ZipFilter zf_;
  long position_ = 0;
  long skipped_ = 0, unreadable_ = 0;
  bool single_taken_ = false;
  std::string index_record_, zip_record_;
  // Records 1.. when the master file is read whole (left uninitialised until read: the
  // read fills it, and zeroing 16.7 MB first would cost as much again).
  std::unique_ptr<char[]> whole_master_;
  std::size_t whole_bytes_ = 0;
  // Master order reads the master file a window of records at a time, straight into a
  // buffer that is not cleared first; a window that cannot be read leaves the records to
  // the record-by-record path, which retries and reports them.
  static constexpr std::size_t kWindowRecords = 1024;
  std::unique_ptr<platform::RawFile> master_raw_;
  std::unique_ptr<char[]> window_;
  long window_first_ = 0;  // record number of the window's first record; 0: none
  long window_records_ = 0;
};

}  // namespace quillary::run

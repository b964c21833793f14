/*
 * Hands out the records of a print run one at a time, by number from the selection index or in the
 * master file's order. open() settles how they are fetched: from a copy in memory, through a
 * window that moves forward in master order, or by single reads, which stand in when the other two
 * fail. next() moves position_ on, fetches through read_master() and loops past whatever does not
 * qualify. In index order the ZIP filter walks its count file alongside, so it depends on entries
 * coming in that file's order. open() must run before next().
 */
#include "run/entry_source.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "core/screen_conventions.h"
#include "run/print_buffer.h"

namespace quillary::run {

namespace {

constexpr int kReadAttempts = 3;

// Null stands for no entries: an empty name and a failed open both give it, so callers check the
// pointer before asking for a count.
std::unique_ptr<platform::RecordFile> open_records(core::Session& s, const std::string& name,
                                                   std::size_t length) {
  try {
    if (name.empty()) return nullptr;
    return std::make_unique<platform::RecordFile>(s.files.resolve(name), length,
                                                  platform::RecordFile::Mode::kRead);
  } catch (const std::exception&) {
    return nullptr;  // a name that cannot be mapped holds no entries
  }
}

}  // namespace

bool reads_master_file(const core::ChainState& st) {
  const char single = st.single_entry.empty() ? ' ' : st.single_entry[0];
  return single == 'Y' || single == 'y' || st.as_is_run == 17;
}

EntrySource::EntrySource(core::Session& session, const EntrySourceSettings& settings)
    : s_(session), settings_(settings) {}

EntrySource::~EntrySource() = default;

void EntrySource::open(long start_position) {
  position_ = start_position;
  single_taken_ = false;
  const core::ChainState& st = s_.state;
  master_ = open_records(s_, st.master_file, core::kMasterRecordLength);
  master_count_ = master_ ? master_->count() : 0;
  whole_master_.reset();
  whole_bytes_ = 0;
  if (settings_.whole_master_in_memory && master_count_ > 0) {
    try {
      // Records past 65,535 stay out of the copy; read_master() fetches them from disk.
      const std::uint64_t records = std::min<std::uint64_t>(master_count_, 65535);
      const std::size_t bytes = static_cast<std::size_t>(records * core::kMasterRecordLength);
      whole_master_.reset(new char[bytes]);
      platform::RawFile whole(s_.files.resolve(st.master_file), platform::RawFile::Mode::kRead);
      // A short read counts as a failure, because the rest of the buffer would be uninitialised
      // bytes.
      if (whole.read_at(0, whole_master_.get(), bytes) == bytes) whole_bytes_ = bytes;
    } catch (const std::exception&) {
      whole_bytes_ = 0;
    }
    if (whole_bytes_ == 0) whole_master_.reset();
  }
  master_raw_.reset();
  window_first_ = 0;
  window_records_ = 0;
  if (settings_.master_order && !settings_.single && master_count_ > 0 && whole_bytes_ == 0) {
    try {
      master_raw_ = std::make_unique<platform::RawFile>(s_.files.resolve(st.master_file),
                                                        platform::RawFile::Mode::kRead);
      if (!window_) window_.reset(new char[kWindowRecords * core::kMasterRecordLength]);
    } catch (const std::exception&) {
      master_raw_.reset();
    }
  }
  index_.reset();
  index_count_ = 0;
  if (!settings_.master_order) {
    index_ = open_records(s_, st.selection_index_file, core::kSelectionRecordLength);
    index_count_ = index_ ? index_->count() : 0;
  }
  zipcount_.reset();
  zf_ = ZipFilter{};
  if (!settings_.master_order && settings_.zip_filter != 0) {
    const std::string name = st.data_set_name + ".9";
    zipcount_ = open_records(s_, name, core::kZipCountRecordLength);
    if (!zipcount_ || zipcount_->count() == 0) {
      // A missing or empty ZIP-count file turns the filter off.
      zipcount_.reset();
      try {
        s_.files.remove(name);
      } catch (const std::exception&) {
      }
      // Cleared in the settings too, so zip_filter() reports it off and a later open() does not
      // look for the file again.
      settings_.zip_filter = 0;
      s_.state.zipcount_filter = 0;
    } else {
      zf_.on = true;
      zf_.mode = settings_.zip_filter;
      zf_.records = zipcount_->count();
    }
  }
}

// Positions and counts are left standing, so the accessors still answer after the run.
void EntrySource::close() {
  whole_master_.reset();
  whole_bytes_ = 0;
  master_raw_.reset();
  window_.reset();
  window_first_ = 0;
  window_records_ = 0;
  master_.reset();
  index_.reset();
  zipcount_.reset();
}

// False means the record was reported on screen and has to be passed over. Without a master file
// it gives a default record and true.
bool EntrySource::read_master(long n, core::MasterRecord& rec) {
  if (!master_) {
    rec = core::MasterRecord();
    return true;
  }
  rec.bytes.resize(core::kMasterRecordLength);
  const std::size_t at = static_cast<std::size_t>(n - 1) * core::kMasterRecordLength;
  // n >= 1 is needed: for n = 0 the offset wraps round, and adding the record length brings it
  // back to 0, which passes the size test.
  if (n >= 1 && at + core::kMasterRecordLength <= whole_bytes_) {
    std::memcpy(rec.bytes.data(), whole_master_.get() + at, core::kMasterRecordLength);
    return true;
  }
  if (master_raw_ && read_from_window(n, rec.bytes.data())) return true;
  // Only FileError is retried; other exceptions go to the caller. Failures 1 and 2 go round again,
  // and the third is counted and reported.
  for (int attempt = 1;; ++attempt) {
    try {
      master_->read_into(static_cast<std::uint64_t>(n), rec.bytes.data());
      return true;
    } catch (const platform::FileError&) {
      if (attempt < kReadAttempts) continue;
      ++unreadable_;
      core::print_at(
          s_.screen, 24, 1,
          "DISK-READ ERROR. ENTRY #" + number_text(n) + "COULD NOT BE READ AND IS NOT PRINTED.",
          core::colours::kBright);
      return false;
    }
  }
}

bool EntrySource::read_from_window(long n, char* out) {
  if (n < 1 || static_cast<std::uint64_t>(n) > master_count_) return false;
  // A new window starts at the record asked for. With 2,500 records, n = 1025 loads min(1024,
  // 1476) = 1024 records, up to 2048, and n = 2049 loads the last 452.
  if (window_first_ == 0 || n < window_first_ || n >= window_first_ + window_records_) {
    // Marked empty first, since a failed read may have overwritten part of the buffer.
    window_first_ = 0;
    const long records = static_cast<long>(
        std::min<std::uint64_t>(kWindowRecords, master_count_ - static_cast<std::uint64_t>(n) + 1));
    const std::size_t bytes = static_cast<std::size_t>(records) * core::kMasterRecordLength;
    try {
      if (master_raw_->read_at(static_cast<std::uint64_t>(n - 1) * core::kMasterRecordLength,
                               window_.get(), bytes) != bytes)
        return false;
    } catch (const std::exception&) {
      return false;
    }
    window_first_ = n;
    window_records_ = records;
  }
  std::memcpy(
      out, window_.get() + static_cast<std::size_t>(n - window_first_) * core::kMasterRecordLength,
      core::kMasterRecordLength);
  return true;
}

// With the master file in memory an index in name order reads it at random, and every
// entry would wait for the memory: the entry a few places ahead is asked for early.
void EntrySource::prefetch_ahead() {
  constexpr long kAhead = 16;
  const long ahead = position_ + kAhead;
  if (static_cast<std::uint64_t>(ahead) > index_count_) return;
  char raw[core::kSelectionRecordLength];
  index_->read_into(static_cast<std::uint64_t>(ahead), raw);
  const std::size_t n = core::read_record_number(std::string_view(raw, 2));
  const std::size_t at = (n - 1) * core::kMasterRecordLength;
  if (n < 1 || at + core::kMasterRecordLength > whole_bytes_) return;
  for (std::size_t b = 0; b < core::kMasterRecordLength; b += 64)
    __builtin_prefetch(whole_master_.get() + at + b);
}

// Entries and ZIP groups are walked side by side. A differing ZIP after a match means the group is
// finished, so the next group is tried once; without a match the group is kept for a later entry
// and this one is refused. With groups 10001 (12 entries) and 10002 (3) in mode 1, the 10001
// entries are taken, the first 10002 entry moves on to the second group, and it is refused because
// 3 is below 10.
bool EntrySource::zip_filter_takes(const core::MasterRecord& rec) {
  const core::MasterField zip = core::master::kZip;
  const std::string_view z =
      std::string_view(rec.bytes).substr(static_cast<std::size_t>(zip.from - 1), 5);
  zip_record_.resize(core::kZipCountRecordLength);
  for (;;) {
    if (zf_.record > zf_.records) return false;
    zipcount_->read_into(zf_.record, zip_record_.data());
    const core::ZipCountRecord cur = core::ZipCountRecord::parse(zip_record_);
    if (z != core::fit(cur.zip, 5)) {
      if (!zf_.in_group) return false;
      ++zf_.record;
      zf_.in_group = false;
      continue;
    }
    zf_.in_group = true;
    return (zf_.mode == 1 && cur.count >= 10) || (zf_.mode == 2 && cur.count < 10);
  }
}

bool EntrySource::next(core::MasterRecord& rec, long& record_number) {
  core::ChainState& st = s_.state;
  const long count = settings_.entry_count;
  for (;;) {
    if (settings_.master_order) {
      // The count limits the position, not how many are taken: from start position 100 with a
      // count of 150, positions 101 to 150 are looked at.
      const long limit = count > 0 ? count : static_cast<long>(master_count_);
      if (settings_.single && single_taken_) return false;
      if (!settings_.single && position_ + 1 > limit) return false;
      ++position_;
      st.entry_position = static_cast<float>(position_);
      record_number = position_;
      if (!read_master(record_number, rec)) continue;
      if (settings_.single) {
        single_taken_ = true;
        return true;
      }
      const char a = rec.active_code(), fmt = rec.format_code();
      if ((a == 'A' || a == 'D') && (fmt == 'L' || fmt == 'F')) return true;
      continue;
    }
    if (position_ + 1 > count || position_ + 1 > static_cast<long>(index_count_)) {
      st.zipcount_filter = 0;
      return false;
    }
    ++position_;
    st.entry_position = static_cast<float>(position_);
    index_record_.resize(core::kSelectionRecordLength);
    index_->read_into(static_cast<std::uint64_t>(position_), index_record_.data());
    const auto sel = core::SelectionRecord::parse(index_record_);
    // Bytes that do not parse end the run only if selection_end_at() agrees from the position and
    // both counts; otherwise they are decoded as a record number below.
    if (!sel && core::selection_end_at(static_cast<std::uint64_t>(position_), index_count_,
                                       master_count_)) {
      st.zipcount_filter = 0;
      return false;
    }
    record_number = sel ? sel->record : core::read_record_number(index_record_.substr(0, 2));
    if (whole_bytes_ > 0) prefetch_ahead();
    if (record_number < 1 || static_cast<std::uint64_t>(record_number) > master_count_) {
      ++skipped_;
      continue;
    }
    if (!read_master(record_number, rec)) continue;
    if (!zf_.on || zip_filter_takes(rec)) return true;
  }
}

}  // namespace quillary::run

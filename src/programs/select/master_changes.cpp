// Change sets and the mark code in the master file. The whole file is written anew beside
// the old one and renamed over it when complete and flushed: a record straddles disk
// blocks, so writing records in place could leave one half old and half new after a crash,
// while the rename leaves every record wholly old or wholly new. Entries that were not
// selected are copied byte for byte.
#include <cstring>
#include <string>

#include "core/records.h"
#include "platform/files.h"
#include "programs/select/steps.h"
#include "run/record_stream.h"

namespace quillary::select {

std::vector<core::AccountChange> rewrite_master(
    const std::filesystem::path& master, const Criteria& criteria,
    const std::vector<std::uint16_t>& selected_records) {
  std::vector<core::AccountChange> accounts;
  const std::size_t acct = static_cast<std::size_t>(core::master::kAccount.from - 1);
  const std::uintmax_t size = std::filesystem::file_size(master);
  run::BlockReader in(master, core::kMasterRecordLength, 1024 * 1024);
  platform::AtomicFile out(master);
  const std::uint64_t records = in.count();
  std::string chunk;
  std::string rec;
  std::size_t next = 0;  // the next selected record to change
  for (std::uint64_t i = 1; i <= records; ++i) {
    rec.assign(in.at(i), core::kMasterRecordLength);
    while (next < selected_records.size() && selected_records[next] < i) ++next;
    if (next < selected_records.size() && selected_records[next] == i) {
      const bool was_free = core::is_free_record(rec);
      const std::string account = rec.substr(acct, 8);
      apply_changes(criteria, rec);
      const bool now_free = core::is_free_record(rec);
      if (rec.compare(acct, 8, account) != 0 || (now_free && !was_free))
        accounts.push_back({static_cast<std::uint16_t>(i),
                            now_free ? std::nullopt : std::optional(rec.substr(acct, 8))});
    }
    chunk += rec;
    if (chunk.size() >= 1024 * 1024) {
      out.write(chunk);
      chunk.clear();
    }
  }
  if (!chunk.empty()) out.write(chunk);
  // Bytes after the last whole record stay as they were.
  const std::uint64_t whole = records * core::kMasterRecordLength;
  if (size > whole) {
    platform::RawFile tail(master, platform::RawFile::Mode::kRead);
    std::string rest(static_cast<std::size_t>(size - whole), '\0');
    if (tail.is_open()) rest.resize(tail.read_at(whole, rest.data(), rest.size()));
    out.write(rest);
  }
  out.commit();
  return accounts;
}

}  // namespace quillary::select

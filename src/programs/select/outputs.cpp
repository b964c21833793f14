// The files SELECT hands on: the selection index, the ZIP-count file and PRSRTF.
#include <cstring>
#include <string>

#include "core/records.h"
#include "platform/files.h"
#include "programs/select/steps.h"
#include "run/record_stream.h"

namespace quillary::select {

void write_selection_index(const std::filesystem::path& path,
                           const std::vector<std::uint16_t>& records,
                           const std::vector<std::uint32_t>& order) {
  std::string bytes;
  bytes.reserve((order.size() + 1) * core::kSelectionRecordLength);
  for (std::uint32_t k : order) bytes += core::SelectionRecord{records[k]}.format();
  bytes += core::SelectionRecord::end_record();
  platform::write_file_atomic(path, bytes);
}

void write_zip_counts(const std::filesystem::path& path, const Selection& selection,
                      const std::vector<std::uint32_t>& order) {
  std::string bytes;
  std::string zip;
  long count = 0;
  auto close_group = [&]() {
    if (count > 0) bytes += core::ZipCountRecord{zip, count}.format();
    count = 0;
  };
  for (std::uint32_t k : order) {
    const std::string& z = selection.zips[k];
    const bool five_digits =
        z.size() == 5 && z.find_first_not_of("0123456789") == std::string::npos;
    if (!five_digits) {
      close_group();
      continue;
    }
    if (count > 0 && z != zip) close_group();
    zip = z;
    ++count;
  }
  close_group();
  platform::write_file_atomic(path, bytes);
}

std::uint64_t write_presort_file(const std::filesystem::path& path,
                                 const std::filesystem::path& master, run::ProgressLine* progress) {
  run::BlockReader in(master, core::kMasterRecordLength);
  const std::uint64_t count = std::min<std::uint64_t>(in.count(), kMaxEntries);
  // A work file: NAMEINDX reads it at once and deletes it, so it needs no flush.
  run::BlockWriter out(path);
  std::uint64_t written = 0;
  for (std::uint64_t i = 1; i <= count; ++i) {
    if (progress && i % 500 == 0) progress->show(i);
    const std::string_view rec(in.at(i), core::kMasterRecordLength);
    // A free record is no entry: an index naming it would let a search or a browse by name
    // find an entry that was given up, under its old name.
    if (core::is_free_record(rec)) continue;
    // The pre-sort record (core::NameIndexRecord): plain key, record number, CR LF.
    char key[core::kNameIndexRecordLength];
    core::plain_name_key_into(rec, key);
    const std::string number = core::record_number_bytes(static_cast<std::uint16_t>(i));
    std::memcpy(key + core::kNameKeyLength, number.data(), 2);
    key[27] = '\r';
    key[28] = '\n';
    out.write(key, sizeof key);
    ++written;
  }
  if (progress) progress->show(count);
  out.finish(false);
  return written;
}

}  // namespace quillary::select

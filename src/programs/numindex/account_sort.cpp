#include "programs/numindex/account_sort.h"

#include <new>
#include <system_error>

#include "core/records.h"
#include "platform/files.h"
#include "run/progress_line.h"

namespace quillary::numindex {

run::ChunkPlan account_chunk_plan(std::uint64_t n) {
  return run::plan_chunks(n, kAccountKeyCost, kAccountMemoryLimit, kAccountDefaultChunk);
}

std::uint64_t sort_account_keys(core::Session& s, const AccountSortFiles& files) {
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(files.key_file, ec);
  // N is the key file's own record count, so that the sort covers exactly what NAMEINDX
  // wrote whatever the entry count says.
  const std::uint64_t n =
      ec ? 0 : static_cast<std::uint64_t>(size) / core::kAccountIndexRecordLength;

  run::SortSpec sort_spec;
  sort_spec.record_length = core::kAccountIndexRecordLength;
  sort_spec.key_length = kAccountKeyLength;
  sort_spec.plan = account_chunk_plan(n);
  run::ProgressLine progress(s, 6, n);
  try {
    run::chunk_sort(
        {files.key_file, files.tindx, files.merga}, n, sort_spec,
        [&](std::uint64_t before, std::uint64_t written) { progress.show(before + written); });
  } catch (const std::bad_alloc&) {
    throw platform::FileError(platform::FileError::Kind::kIo, "out of memory");
  }
  progress.show(n);

  // On the disk before it replaces the key file.
  platform::RawFile sorted(files.tindx, platform::RawFile::Mode::kRead);
  if (sorted.is_open()) {
    sorted.sync();
    sorted.close();
  }
  return n;
}

}  // namespace quillary::numindex

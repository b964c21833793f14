// The name sort: the sorted-name index and the index-info line.
#include <new>
#include <system_error>

#include "core/records.h"
#include "platform/files.h"
#include "programs/nameindx/steps.h"
#include "run/chunk_sort.h"

namespace quillary::nameindx {

using run::chunk_sort;
using run::plan_chunks;
using run::SortCounters;
using run::SortSpec;

void write_index_info(const Paths& paths, std::uint64_t n) {
  platform::write_file_atomic(paths.index_info, core::index_info_line(static_cast<long>(n)));
}

std::uint64_t build_name_index(core::Session& /*session*/, const Paths& paths) {
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(paths.prsrtf, ec);
  // N is what PRSRTF holds: every one of its records is sorted, and nothing beyond it.
  const std::uint64_t n = ec ? 0 : static_cast<std::uint64_t>(size) / core::kNameIndexRecordLength;

  SortSpec sort_spec;
  sort_spec.record_length = core::kNameIndexRecordLength;
  sort_spec.key_length = kSortKeyLength;
  sort_spec.plan = plan_chunks(n, kNameKeyCost, kNameMemoryLimit, kNameDefaultChunk);
  sort_spec.trailer = core::name_index_sentinel();
  SortCounters counters;
  try {
    chunk_sort({paths.prsrtf, paths.tindx, paths.merga}, n, sort_spec, nullptr, &counters);
  } catch (const std::bad_alloc&) {
    throw OutOfKeyMemory{counters.keys_loaded};
  }

  // Option 3 writes the line once the reorder has decided which order it describes.
  std::filesystem::rename(paths.tindx, paths.name_index, ec);
  if (ec)
    throw platform::FileError(platform::FileError::Kind::kIo,
                              "cannot rename TINDX: " + ec.message());
  return n;
}

}  // namespace quillary::nameindx

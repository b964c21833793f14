// The steps of NAMEINDX, each in the file named after it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/session.h"

namespace quillary::nameindx {

constexpr std::uint64_t kNameMemoryLimit = 35000;
constexpr std::uint64_t kNameDefaultChunk = 2000;
constexpr std::uint64_t kNameKeyCost = 25 + 3;  // key length + 3 bytes per key
constexpr std::size_t kSortKeyLength = 27;      // name key + record number
constexpr std::uint64_t kMaxRecordNumber = 65535;

// Host paths of every file NAMEINDX works with.
struct Paths {
  std::filesystem::path prsrtf, tindx, merga, orglistt, srtdnmt;
  std::filesystem::path master, name_index, index_info, name_additions, account_index;
  // The selection index and ZIP-count file name master records by position: a reordered
  // master file makes them name the wrong entries.
  std::filesystem::path selection_index, zip_count;
};
Paths resolve_paths(core::Session& session);

// Memory for the key array could not be had; `loaded` keys were in memory by then.
struct OutOfKeyMemory {
  std::uint64_t loaded = 0;
};

// The name sort: sorts PRSRTF into the name index (with its "*" end record). The index-info
// line is left to the end of the option, when the account-number index is sorted too.
// Returns N. Throws platform::FileError when a file cannot
// be written and OutOfKeyMemory when the key array cannot be had.
std::uint64_t build_name_index(core::Session& session, const Paths& paths);

// The index-info line for N entries, replacing the file only when complete.
void write_index_info(const Paths& paths, std::uint64_t n);

// The account-number key file from the master file in its present order: every record
// 1..count gives account number + record number; with skip_free, free records (active/delete
// code blank) are left out. Progress at row 24 when asked.
// Returns the number of key records written. Throws platform::FileError.
std::uint64_t write_account_keys(core::Session& session, const Paths& paths, bool skip_free,
                                 bool show_progress);

// The master reorder: rewrites the master file in name order through ORGLISTT, renumbers the name
// index and writes the account-number key file and the index-info line in the new order. The master
// file is replaced only by renaming the complete, flushed ORGLISTT over it. With kMasterKept the
// name index describes the master file as it was; the caller writes the index-info line.
enum class ReorderResult {
  kDone,        // master rewritten, indexes renumbered
  kMasterKept,  // ORGLISTT could not be completed: the master file is as it was
  kIndexUnfit,  // the pre-sort file does not name every entry once: the master file is
                // as it was, and the name index covers only what the pre-sort file held
  kIndexLost,   // the master was replaced but the name index could not be renamed
};
// How ORGLISTT is gathered: `window` entries at a time (the memory the reorder holds; at
// most 65,536, as an entry's place in its window is kept in 16 bits), and
// with by_regions, beyond two windows, through one pass over the master file that puts each
// entry into its window's region of ORGLISTT. Either way gives the same bytes; the passes
// alone are the plain way the other is checked against.
struct ReorderMethod {
  std::uint64_t window = 8192;
  bool by_regions = true;
};
ReorderResult reorder_master(core::Session& session, const Paths& paths, std::uint64_t count,
                             const ReorderMethod& method = {});

// Screens of the failure paths.
void show_insufficient_memory(core::Session& session, std::uint64_t loaded);
// The index files could not all be created; waits for a key.
void show_cannot_complete(core::Session& session);
// The master file was not reordered because the pre-sort file does not name each of its
// entries once; waits for a key.
void show_presort_unfit(core::Session& session);

// Deletes a file without an error when it is missing.
void remove_file(const std::filesystem::path& path);

}  // namespace quillary::nameindx

// The master reorder: the master file rewritten in name order. ORGLISTT receives the entries in the
// order of the name index; only when it is complete and on the disk does it take the master
// file's name, in one rename, so that at every moment the master file is either the old one
// or the complete new one. The renumbered name index goes the same way through SRTDNMT.
#include <algorithm>
#include <bitset>
#include <cstring>
#include <memory>
#include <vector>

#include "core/records.h"
#include "platform/files.h"
#include "programs/nameindx/steps.h"
#include "run/progress_line.h"
#include "run/record_stream.h"

namespace quillary::nameindx {

using run::BlockReader;
using run::BlockWriter;
using run::ProgressLine;

namespace {

// Entries gathered per pass over the master file: the memory in use stays the same
// however large the data set is.
constexpr std::uint64_t kWindow = 8192;

// The name index does not describe the master file (a record named twice or not at all,
// or a record number outside the file): rewriting would lose entries.
struct IndexMismatch {};

struct Need {
  std::uint16_t record;
  std::uint32_t slot;
};

void write_orglistt(core::Session& s, const Paths& paths, std::uint64_t count) {
  BlockReader index(paths.name_index, core::kNameIndexRecordLength);
  BlockReader master(paths.master, core::kMasterRecordLength);
  if (index.count() < count) throw IndexMismatch{};
  const std::uint64_t master_records = master.count();

  BlockWriter org(paths.orglistt, /*write_behind=*/true);
  BlockWriter names(paths.srtdnmt, /*write_behind=*/true);
  BlockWriter accounts(paths.account_index);
  ProgressLine progress(s, 24, count);

  auto seen = std::make_unique<std::bitset<65536>>();
  std::vector<char> window(static_cast<std::size_t>(std::min(kWindow, count)) *
                           core::kMasterRecordLength);
  std::vector<Need> needs;
  needs.reserve(static_cast<std::size_t>(std::min(kWindow, count)));
  const std::size_t acct = static_cast<std::size_t>(core::master::kAccount.from - 1);

  for (std::uint64_t base = 0; base < count; base += kWindow) {
    const std::uint64_t w = std::min(kWindow, count - base);
    needs.clear();
    for (std::uint64_t j = 0; j < w; ++j) {
      const std::uint64_t i = base + j + 1;
      const char* rec = index.at(i);
      const std::uint16_t r = core::read_record_number(std::string_view(rec + 25, 2));
      if (r == 0 || r > master_records || seen->test(r)) throw IndexMismatch{};
      seen->set(r);
      needs.push_back({r, static_cast<std::uint32_t>(j)});
      // The name index renumbered: record I names master record I.
      names.write(rec, 25);
      names.write(core::record_number_bytes(static_cast<std::uint16_t>(i)));
      names.write("\r\n", 2);
    }
    // One forward pass over the master file fetches the window's entries.
    std::sort(needs.begin(), needs.end(),
              [](const Need& a, const Need& b) { return a.record < b.record; });
    for (const Need& n : needs) {
      char* dst = window.data() + n.slot * core::kMasterRecordLength;
      std::memcpy(dst, master.at(n.record), core::kMasterDataLength);
      dst[253] = '\r';
      dst[254] = '\n';
    }
    for (std::uint64_t j = 0; j < w; ++j) {
      const std::uint64_t i = base + j + 1;
      const char* rec = window.data() + j * core::kMasterRecordLength;
      org.write(rec, core::kMasterRecordLength);
      accounts.write(rec + acct, 8);
      accounts.write(core::record_number_bytes(static_cast<std::uint16_t>(i)));
      accounts.write("\r\n", 2);
      if (i % 20 == 0) progress.show(i);
    }
  }
  progress.show(count);

  // Every entry the master file holds must be in the index; only free records (active or
  // delete code blank) are left out of the new master file.
  for (std::uint64_t r = 1; r <= std::min<std::uint64_t>(master_records, 65535); ++r) {
    if (!seen->test(r) && master.at(r)[core::master::kActive.from - 1] != ' ')
      throw IndexMismatch{};
  }
  if (master_records > 65535) throw IndexMismatch{};

  names.write(core::name_index_sentinel());
  org.finish(/*sync=*/true);
  names.finish(/*sync=*/true);
  accounts.finish(/*sync=*/false);  // NUMINDEX sorts it and flushes the result
}

}  // namespace

ReorderResult reorder_master(core::Session& s, const Paths& paths, std::uint64_t count) {
  // A master file that is a symbolic link is not replaced by a file of its own (which
  // would leave the link's target behind, out of date): it keeps its order, and the menu
  // names the link when it opens the data set.
  if (std::filesystem::is_symlink(paths.master)) return ReorderResult::kMasterKept;
  remove_file(paths.account_index);
  remove_file(paths.orglistt);
  remove_file(paths.srtdnmt);
  try {
    write_orglistt(s, paths, count);
  } catch (const platform::FileError&) {
    return ReorderResult::kMasterKept;
  } catch (const IndexMismatch&) {
    return ReorderResult::kIndexUnfit;
  } catch (const std::bad_alloc&) {
    return ReorderResult::kMasterKept;
  }

  // Until the index-info line is written the name index counts as missing, so that an
  // interruption between the two renames below makes the next run build the index again
  // rather than trust one that names the old positions.
  remove_file(paths.index_info);
  // Both files were flushed before they are renamed; the directory is flushed once, after
  // the second rename, for both. Until then a crash leaves the old master file or the new
  // one, each whole, and no index-info line: the state a kill between the renames leaves.
  try {
    s.files.rename("ORGLISTT", s.state.master_file, /*flush_directory=*/false);
  } catch (const platform::FileError&) {
    return ReorderResult::kMasterKept;  // the old master file and its name index stand
  }
  try {
    s.files.rename("SRTDNMT", s.state.name_index_file);
  } catch (const platform::FileError&) {
    return ReorderResult::kIndexLost;
  }
  return ReorderResult::kDone;
}

}  // namespace quillary::nameindx

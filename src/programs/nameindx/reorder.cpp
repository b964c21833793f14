// The master reorder: the master file rewritten in name order. ORGLISTT receives the entries in the
// order of the name index; only when it is complete and on the disk does it take the master
// file's name, in one rename, so that at every moment the master file is either the old one
// or the complete new one. The renumbered name index goes the same way through SRTDNMT.
//
// The entries are gathered a window of 8,192 at a time, so that the memory in use is the
// same however large the data set is. Up to two windows, each window makes one forward pass
// over the master file for its entries. Beyond that every pass would read nearly the whole
// master file again (a window's entries are spread over all of it), so the master file is
// read once instead and each entry is put into its window's region of ORGLISTT (the byte
// range the window's entries will fill), the entries of a region in master-file order; then
// each region is read back and written over in name order. ORGLISTT is its own work file:
// the data set needs no more room than for the new master file, and nothing else is left
// behind when a run is cut off.
#include <algorithm>
#include <array>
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

constexpr std::size_t kRecord = core::kMasterRecordLength;

// The name index does not describe the master file (a record named twice or not at all,
// or a record number outside the file): rewriting would lose entries.
struct IndexMismatch {};

std::uint16_t named_record(const char* index_record) {
  return core::read_record_number(std::string_view(index_record + 25, 2));
}

// An entry as the new master file holds it: its bytes, then CR LF whatever ended it before.
void put_entry(char* dst, const char* rec) {
  std::memcpy(dst, rec, core::kMasterDataLength);
  dst[core::kMasterDataLength] = '\r';
  dst[core::kMasterDataLength + 1] = '\n';
}

bool is_free(const char* rec) { return rec[core::master::kActive.from - 1] == ' '; }

// The three files written in name order: ORGLISTT, SRTDNMT and the account-number key file.
class Output {
 public:
  Output(core::Session& s, const Paths& paths, std::uint64_t count)
      : org_(paths.orglistt, /*write_behind=*/true),
        names_(paths.srtdnmt, /*write_behind=*/true),
        // Twelve bytes an entry: a smaller block holds as many entries as the others.
        accounts_(paths.account_index, /*write_behind=*/false, /*overwrite=*/false, 64 * 1024),
        progress_(s, 24, count) {}

  // The name index renumbered: record I names master record I.
  void name(std::uint64_t i, const char* index_record) {
    names_.write(index_record, 25);
    names_.write(core::record_number_bytes(static_cast<std::uint16_t>(i)));
    names_.write("\r\n", 2);
  }

  // Entry I of the new master file, as put_entry made it.
  void entry(std::uint64_t i, const char* rec) {
    org_.write(rec, kRecord);
    account(i, rec);
  }

  // Entries first, first + 1, ... of the new master file, n of them one after another:
  // handed to ORGLISTT in one write, without a copy into its block.
  void entries(std::uint64_t first, const char* recs, std::uint64_t n) {
    org_.write(recs, n * kRecord);
    for (std::uint64_t j = 0; j < n; ++j) account(first + j, recs + j * kRecord);
  }

  void finish(std::uint64_t count) {
    progress_.show(count);
    names_.write(core::name_index_sentinel());
    // Both files must be on the disk before they are renamed over the old ones; their
    // writing is started together, so that the first flush waits for both at once and the
    // second finds little left.
    org_.start_write_back();
    names_.start_write_back();
    org_.finish(/*sync=*/true);
    names_.finish(/*sync=*/true);
    accounts_.finish(/*sync=*/false);  // NUMINDEX sorts it and flushes the result
  }

 private:
  void account(std::uint64_t i, const char* rec) {
    accounts_.write(rec + kAccount, 8);
    accounts_.write(core::record_number_bytes(static_cast<std::uint16_t>(i)));
    accounts_.write("\r\n", 2);
    if (i % 20 == 0) progress_.show(i);
  }

  static constexpr std::size_t kAccount = core::master::kAccount.from - 1;
  BlockWriter org_, names_, accounts_;
  ProgressLine progress_;
};

// A window's entries, each as its master record number (high half) and its place in the
// window (low half), put in master-file order: a byte of the record number at a time.
void sort_by_record(std::vector<std::uint32_t>& needs, std::vector<std::uint32_t>& spare) {
  spare.resize(needs.size());
  for (const int shift : {16, 24}) {
    std::array<std::size_t, 257> start{};
    for (const std::uint32_t v : needs) ++start[((v >> shift) & 0xFF) + 1];
    for (std::size_t b = 0; b < 256; ++b) start[b + 1] += start[b];
    for (const std::uint32_t v : needs) spare[start[(v >> shift) & 0xFF]++] = v;
    needs.swap(spare);
  }
}

// One forward pass over the master file per window.
void write_by_passes(BlockReader& index, BlockReader& master, Output& out, std::uint64_t count,
                     std::uint64_t window) {
  const std::uint64_t master_records = master.count();
  auto seen = std::make_unique<std::bitset<65536>>();
  const std::size_t held = static_cast<std::size_t>(std::min(window, count));
  auto gathered = std::make_unique_for_overwrite<char[]>(held * kRecord);
  std::vector<std::uint32_t> needs, spare;
  needs.reserve(held);
  spare.reserve(held);

  for (std::uint64_t base = 0; base < count; base += window) {
    const std::uint64_t w = std::min(window, count - base);
    needs.clear();
    for (std::uint64_t j = 0; j < w; ++j) {
      const std::uint64_t i = base + j + 1;
      const char* rec = index.at(i);
      const std::uint16_t r = named_record(rec);
      if (r == 0 || r > master_records || seen->test(r)) throw IndexMismatch{};
      seen->set(r);
      needs.push_back(std::uint32_t{r} << 16 | static_cast<std::uint32_t>(j));
      out.name(i, rec);
    }
    sort_by_record(needs, spare);
    for (const std::uint32_t n : needs)
      put_entry(gathered.get() + (n & 0xFFFF) * kRecord, master.at(n >> 16));
    out.entries(base + 1, gathered.get(), w);
  }

  // Every entry the master file holds must be in the index; only free records (active or
  // delete code blank) are left out of the new master file.
  for (std::uint64_t r = 1; r <= std::min<std::uint64_t>(master_records, 65535); ++r) {
    if (!seen->test(r) && !is_free(master.at(r))) throw IndexMismatch{};
  }
  if (master_records > 65535) throw IndexMismatch{};
}

// place[r]: the new position of master record r, 0 for a record the index does not name.
// False when the index names a record twice or one the master file does not hold: such an
// index is left to the passes, which find the fault where they always have.
bool place_records(BlockReader& index, std::uint64_t count, std::uint64_t master_records,
                   std::uint16_t* place) {
  for (std::uint64_t i = 1; i <= count; ++i) {
    const std::uint16_t r = named_record(index.at(i));
    if (r == 0 || r > master_records || place[r] != 0) return false;
    place[r] = static_cast<std::uint16_t>(i);
  }
  return true;
}

// One pass over the master file puts every entry into its window's region of ORGLISTT;
// then each region is read back and written over in name order. place[] comes from
// place_records; each record's new position is replaced by its place in its region.
void write_by_regions(BlockReader& index, BlockReader& master, Output& out,
                      const std::filesystem::path& orglistt, std::uint64_t count,
                      std::uint64_t window, std::uint16_t* place) {
  const std::uint64_t master_records = master.count();
  const std::uint64_t windows = (count + window - 1) / window;
  // The window's memory is shared out among the regions while the master file is read.
  const std::uint64_t per_region = std::max<std::uint64_t>(1, window / windows);
  auto block = std::make_unique_for_overwrite<char[]>(
      static_cast<std::size_t>(std::max(window, windows * per_region)) * kRecord);
  std::vector<std::uint64_t> held(windows, 0), written(windows, 0);
  bool unnamed_entry = false;
  {
    platform::RawFile regions(orglistt, platform::RawFile::Mode::kOverwrite);
    auto put_region = [&](std::uint64_t w) {
      regions.write_at((w * window + written[w]) * kRecord, block.get() + w * per_region * kRecord,
                       held[w] * kRecord);
      written[w] += held[w];
      held[w] = 0;
    };
    const std::uint64_t last = std::min<std::uint64_t>(master_records, 65535);
    for (std::uint64_t r = 1; r <= last; ++r) {
      const char* rec = master.at(r);
      const std::uint16_t p = place[r];
      if (p == 0) {
        // Every entry the master file holds must be in the index; only free records
        // (active or delete code blank) are left out of the new master file.
        if (!is_free(rec)) unnamed_entry = true;
        continue;
      }
      const std::uint64_t w = (p - 1) / window;
      place[r] = static_cast<std::uint16_t>(written[w] + held[w]);
      put_entry(block.get() + (w * per_region + held[w]) * kRecord, rec);
      if (++held[w] == per_region) put_region(w);
    }
    for (std::uint64_t w = 0; w < windows; ++w)
      if (held[w] > 0) put_region(w);
    regions.close();
  }
  master.close();  // read to its end: its block goes back before the writers fill theirs

  platform::RawFile regions(orglistt, platform::RawFile::Mode::kRead);
  for (std::uint64_t base = 0; base < count; base += window) {
    const std::uint64_t w = std::min(window, count - base);
    const std::size_t bytes = static_cast<std::size_t>(w * kRecord);
    if (regions.read_at(base * kRecord, block.get(), bytes) != bytes)
      throw platform::FileError(platform::FileError::Kind::kIo, "ORGLISTT is short");
    for (std::uint64_t j = 0; j < w; ++j) {
      const std::uint64_t i = base + j + 1;
      const char* named = index.at(i);
      out.name(i, named);
      out.entry(i, block.get() + place[named_record(named)] * kRecord);
    }
  }
  if (unnamed_entry || master_records > 65535) throw IndexMismatch{};
}

void write_orglistt(core::Session& s, const Paths& paths, std::uint64_t count,
                    const ReorderMethod& method) {
  BlockReader index(paths.name_index, core::kNameIndexRecordLength);
  BlockReader master(paths.master, core::kMasterRecordLength);
  if (index.count() < count) throw IndexMismatch{};
  const std::uint64_t window = method.window;
  Output out(s, paths, count);
  if (method.by_regions && count > 2 * window) {
    auto place = std::make_unique<std::uint16_t[]>(65536);
    if (place_records(index, count, master.count(), place.get())) {
      write_by_regions(index, master, out, paths.orglistt, count, window, place.get());
      out.finish(count);
      return;
    }
  }
  write_by_passes(index, master, out, count, window);
  out.finish(count);
}

}  // namespace

ReorderResult reorder_master(core::Session& s, const Paths& paths, std::uint64_t count,
                             const ReorderMethod& method) {
  // A master file that is a symbolic link is not replaced by a file of its own (which
  // would leave the link's target behind, out of date): it keeps its order, and the menu
  // names the link when it opens the data set.
  if (std::filesystem::is_symlink(paths.master)) return ReorderResult::kMasterKept;
  remove_file(paths.account_index);
  remove_file(paths.orglistt);
  remove_file(paths.srtdnmt);
  try {
    write_orglistt(s, paths, count, method);
  } catch (const platform::FileError&) {
    return ReorderResult::kMasterKept;
  } catch (const IndexMismatch&) {
    return ReorderResult::kIndexUnfit;
  } catch (const std::bad_alloc&) {
    return ReorderResult::kMasterKept;
  }

  // Until the index-info line is written the name index counts as missing, so that an
  // interruption between the two renames below makes the next run build the index again
  // rather than trust one that names the old positions. (It was removed, and its removal
  // put on the disk, when the run began; a line that stands here again is removed the same way.)
  platform::remove_durably(paths.index_info);
  // Both files were flushed before they are renamed, so that either name stands for a whole
  // file whenever its rename reaches the disk. The directory is flushed once, at the end of
  // the option, when the index-info line is written beside them (its own rename flushes
  // the folder and with it these two renames). Until then a crash leaves the old master
  // file or the new one, each whole, and no index-info line, so the indexes count as
  // missing and are built again: the state a kill between the renames leaves. A master
  // file in another folder than the index-info line has its folder flushed here.
  const bool flushed_at_the_end = paths.master.parent_path() == paths.index_info.parent_path() &&
                                  paths.name_index.parent_path() == paths.index_info.parent_path();
  try {
    s.files.rename("ORGLISTT", s.state.master_file, !flushed_at_the_end);
  } catch (const platform::FileError&) {
    return ReorderResult::kMasterKept;  // the old master file and its name index stand
  }
  try {
    s.files.rename("SRTDNMT", s.state.name_index_file, !flushed_at_the_end);
  } catch (const platform::FileError&) {
    return ReorderResult::kIndexLost;
  }
  return ReorderResult::kDone;
}

}  // namespace quillary::nameindx

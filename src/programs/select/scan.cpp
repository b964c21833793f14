// The one pass over the master file that selects the entries of a run.
#include <string>

#include "core/records.h"
#include "programs/select/steps.h"
#include "run/record_stream.h"

namespace quillary::select {

Selection scan_master(const std::filesystem::path& master, const Criteria& criteria,
                      const SortPlan& plan, run::ProgressLine* progress) {
  Selection out;
  run::BlockReader in(master, core::kMasterRecordLength);
  const std::uint64_t count = std::min<std::uint64_t>(in.count(), kMaxEntries);
  std::string changed;
  for (std::uint64_t i = 1; i <= count; ++i) {
    std::string_view rec(in.at(i), core::kMasterRecordLength);
    if (progress && i % 500 == 0) progress->show(i);
    if (!selected(criteria, rec)) continue;
    // The new values go into a copy, so the sort key and ZIP code taken below match the entry as
    // rewrite_master will leave it, while the selection itself was judged on the old bytes.
    if (criteria.modifies()) {
      changed.assign(rec);
      if (apply_changes(criteria, changed)) out.any_change = true;
      rec = changed;
    }
    out.records.push_back(static_cast<std::uint16_t>(i));
    if (plan.key_bytes > 0) {
      // Keys lie end to end in the order of records: with key_bytes 12, the third selected entry's
      // key starts at byte 24.
      const std::size_t at = out.keys.size();
      out.keys.resize(at + plan.key_bytes);
      make_sort_key(plan, rec, out.keys.data() + at);
    }
    // A block entry has no ZIP code; its five blanks make write_zip_counts close the group it is
    // counting.
    const bool block = rec[0] == 'F' && rec[core::master::kTitle.from - 1] == core::kBlockTitleCode;
    out.zips.emplace_back(block ? std::string(5, ' ')
                                : std::string(rec.substr(core::master::kZip.from - 1, 5)));
  }
  if (progress) progress->show(count);
  return out;
}

}  // namespace quillary::select

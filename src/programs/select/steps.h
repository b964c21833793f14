// The steps of SELECT, each in the file named after it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/account_index.h"
#include "core/session.h"
#include "programs/select/criteria.h"
#include "programs/select/sort_keys.h"
#include "run/progress_line.h"

namespace quillary::select {

constexpr std::uint64_t kMaxEntries = 65535;  // record numbers in the index files are 16 bits

// The entries a run takes, in master-file order, with their sort keys.
struct Selection {
  std::vector<std::uint16_t> records;  // master record numbers
  std::vector<char> keys;              // plan.key_bytes per selected entry
  std::vector<std::string> zips;       // first five ZIP characters (blank for block format)
  bool any_change = false;             // a change set or the mark code alters an entry
};

// Reads the master file once and selects; the keys are those of the entries as changed.
Selection scan_master(const std::filesystem::path& master, const Criteria& criteria,
                      const SortPlan& plan, run::ProgressLine* progress);

// Writes the master file anew with the selected entries changed, every other byte as it was;
// the new file replaces the old one only when it is complete (throws platform::FileError,
// leaving the master file untouched). Returns the selected records whose account number
// changed (or that became free), for the account-number index.
std::vector<core::AccountChange> rewrite_master(const std::filesystem::path& master,
                                                const Criteria& criteria,
                                                const std::vector<std::uint16_t>& selected_records);

// The selection index: record numbers in run order, then the "**" record.
void write_selection_index(const std::filesystem::path& path,
                           const std::vector<std::uint16_t>& records,
                           const std::vector<std::uint32_t>& order);

// One record per run of entries with the same five-digit ZIP code, in run order; entries
// whose ZIP code does not begin with five digits end a group and are not counted.
void write_zip_counts(const std::filesystem::path& path, const Selection& selection,
                      const std::vector<std::uint32_t>& order);

// PRSRTF: the plain name key and record number of every entry that is not a free record
// (active/delete code blank), in master order. Returns the number of records written.
std::uint64_t write_presort_file(const std::filesystem::path& path,
                                 const std::filesystem::path& master, run::ProgressLine* progress);

}  // namespace quillary::select

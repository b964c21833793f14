// The master file in memory and the orders Option 2 goes through it in: by name, by account
// number, by category codes, or physical (entry-number) order. Built from the master file
// itself, so no index has to be up to date.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

namespace quillary::secondop {

// Index files number records in 16 bits: Option 2 reaches the first 65,535 records.
constexpr long kMaxRecords = 65535;

struct MasterImage {
  std::string bytes;  // the whole records, 255 bytes each
  long count() const { return static_cast<long>(bytes.size() / core::kMasterRecordLength); }
  core::MasterRecord record(long n) const;  // n from 1
  void replace(long n, const core::MasterRecord& record);
};

// Whole records of `content` (a master file's bytes), at most kMaxRecords of them.
MasterImage master_image(std::string content);

// Order codes as the chain state's opt2_order holds them.
constexpr char kByName = 'N', kByAccount = 'A', kByCategory = 'C', kPhysical = 'P';
// "BY NAME", "BY ACCNT-NOS.", "BY CTGRY-CDES", "PHYSCL/SEQNTL".
const char* order_caption(char code);

// Record numbers in the order `code`. Physical order holds every record; the other orders
// leave free records out (they have no name, account or codes to be ordered by) and sort
// case-blind on the name key, the account number plus the name, or the three category codes
// plus the name; equal keys keep the record order.
std::vector<long> build_order(const MasterImage& master, char code);

// Where record `n` stands in `order`; nothing when it is not there.
std::optional<std::size_t> position_of(const std::vector<long>& order, long n);

// Whether the entry's name begins with `letters` (case-blind): the last name of a last-name
// entry, any word of a full name or of a block entry's first line.
bool name_begins_with(const core::MasterRecord& record, std::string_view letters);
// The first entry after position `from` (wrapping round, `from` itself last) whose name
// begins with `letters`.
std::optional<std::size_t> find_name(const MasterImage& master, const std::vector<long>& order,
                                     std::size_t from, std::string_view letters);

}  // namespace quillary::secondop

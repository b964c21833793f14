/*
 * Keeps the master file as one string of fixed-length records and builds lists of record numbers
 * over it. For a sorted order, one key per used record goes into a single buffer, slot numbers are
 * sorted by those keys, and the slots are turned back into record numbers. The searches then walk
 * such a list, where positions count from 0 but record numbers from 1. A list does not follow
 * later changes to the records: it must be built again.
 */
#include "programs/secondop/orders.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/entry_names.h"

namespace quillary::secondop {

namespace {

constexpr std::size_t kRec = core::kMasterRecordLength;
namespace m = core::master;

// Only a to z change; other bytes, accented letters among them, keep their values and sort by
// them.
void upper_in_place(std::string& s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

// Field positions count from 1, hence the step back by one.
std::string field_of(std::string_view rec, core::MasterField f) {
  return std::string(
      rec.substr(static_cast<std::size_t>(f.from - 1), static_cast<std::size_t>(f.length)));
}

// The plain 25-character name key of a record given as its bytes.
std::string name_key(std::string_view rec) {
  std::string k = core::plain_name_key(core::MasterRecord::parse(rec));
  upper_in_place(k);
  return k;
}

}  // namespace

// A number out of range gives a default record rather than a read outside the bytes. Record 3
// starts at byte 2 * 255 = 510.
core::MasterRecord MasterImage::record(long n) const {
  if (n < 1 || n > count()) return core::MasterRecord{};
  return core::MasterRecord::parse(
      std::string_view(bytes).substr(static_cast<std::size_t>(n - 1) * kRec, kRec));
}

// `record.bytes` must be exactly one record long, or every later record would shift.
void MasterImage::replace(long n, const core::MasterRecord& record) {
  if (n < 1 || n > count()) return;
  bytes.replace(static_cast<std::size_t>(n - 1) * kRec, kRec, record.bytes);
}

MasterImage master_image(std::string content) {
  // The division drops a partial last record: 600 bytes give 2 records, and 510 bytes are kept.
  std::size_t whole = content.size() / kRec;
  if (whole > static_cast<std::size_t>(kMaxRecords)) whole = kMaxRecords;
  content.resize(whole * kRec);
  return MasterImage{std::move(content)};
}

const char* order_caption(char code) {
  switch (code) {
    case kByName:
      return "BY NAME";
    case kByAccount:
      return "BY ACCNT-NOS.";
    case kByCategory:
      return "BY CTGRY-CDES";
    default:
      return "PHYSCL/SEQNTL";
  }
}

std::vector<long> build_order(const MasterImage& master, char code) {
  const long n = master.count();
  std::vector<long> order;
  if (code != kByName && code != kByAccount && code != kByCategory) {
    order.resize(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 1L);
    return order;
  }
  // One sort key per record, all of one length, so that the sort compares bytes only.
  const std::size_t prefix = code == kByAccount ? 8 : (code == kByCategory ? 3 : 0);
  // By account a key is 8 + 25 = 33 bytes. The comparison finds key `a` at a * key_length, so each
  // key must have exactly this length.
  const std::size_t key_length = prefix + core::kNameKeyLength;
  std::string keys;
  keys.reserve(static_cast<std::size_t>(n) * key_length);
  order.reserve(static_cast<std::size_t>(n));
  for (long i = 1; i <= n; ++i) {
    const std::string_view rec =
        std::string_view(master.bytes).substr(static_cast<std::size_t>(i - 1) * kRec, kRec);
    // Skipped before both the key and the number are added, so slot i in `keys` still belongs to
    // order[i].
    if (rec[static_cast<std::size_t>(m::kActive.from - 1)] == ' ') continue;  // a free record
    std::string k = code == kByAccount    ? field_of(rec, m::kAccount)
                    : code == kByCategory ? field_of(rec, m::kCat1) + field_of(rec, m::kCat2) +
                                                field_of(rec, m::kCat3)
                                          : std::string();
    upper_in_place(k);
    keys += k + name_key(rec);
    order.push_back(i);
  }
  std::vector<std::size_t> slots(order.size());
  std::iota(slots.begin(), slots.end(), std::size_t{0});
  const char* base = keys.data();
  std::stable_sort(slots.begin(), slots.end(), [&](std::size_t a, std::size_t b) {
    return std::memcmp(base + a * key_length, base + b * key_length, key_length) < 0;
  });
  std::vector<long> sorted(order.size());
  for (std::size_t i = 0; i < slots.size(); ++i) sorted[i] = order[slots[i]];
  return sorted;
}

std::optional<std::size_t> position_of(const std::vector<long>& order, long n) {
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] == n) return i;
  return std::nullopt;
}

bool name_begins_with(const core::MasterRecord& record, std::string_view letters) {
  return core::entry_matches(record, letters);
}

std::optional<std::size_t> find_name(const MasterImage& master, const std::vector<long>& order,
                                     std::size_t from, std::string_view letters) {
  // With an empty order the loop does not run, so there is no division by zero. From position 3 of
  // 5 the search visits 4, 0, 1, 2, 3.
  const std::size_t n = order.size();
  for (std::size_t step = 1; step <= n; ++step) {
    const std::size_t i = (from + step) % n;
    if (name_begins_with(master.record(order[i]), letters)) return i;
  }
  return std::nullopt;
}

}  // namespace quillary::secondop

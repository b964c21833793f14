#include "core/account_index.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <system_error>
#include <unordered_map>

#include "core/records.h"
#include "platform/files.h"

namespace quillary::core {

namespace {

constexpr std::size_t kRec = kAccountIndexRecordLength;
constexpr std::size_t kKey = 10;  // account number and record number

bool before(const std::string& a, const std::string& b) {
  return std::memcmp(a.data(), b.data(), kKey) < 0;
}

}  // namespace

std::string apply_account_changes(const std::string& index,
                                  const std::vector<AccountChange>& changes) {
  const std::size_t whole = index.size() / kRec * kRec;
  std::vector<std::string> entries;
  entries.reserve(whole / kRec);
  for (std::size_t at = 0; at < whole; at += kRec) entries.push_back(index.substr(at, kRec));

  // The last change of a record counts.
  std::unordered_map<std::uint16_t, const AccountChange*> by_record;
  for (const AccountChange& c : changes) by_record[c.record] = &c;

  // The entries left as they were keep their order; the changed ones, sorted, are merged
  // in, each at its sorted place among them.
  std::vector<std::string> kept, moved;
  kept.reserve(entries.size());
  for (std::string& e : entries) {
    const auto it = by_record.find(read_record_number(std::string_view(e).substr(8, 2)));
    if (it == by_record.end()) {
      kept.push_back(std::move(e));
    } else if (it->second->account) {
      // The entry keeps its own line end.
      e.replace(0, 8, fit(*it->second->account, 8));
      moved.push_back(std::move(e));
    }
  }
  std::stable_sort(moved.begin(), moved.end(), before);
  entries.clear();
  std::merge(std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()),
             std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()),
             std::back_inserter(entries), before);

  std::string out;
  out.reserve(index.size());
  for (const std::string& e : entries) out += e;
  out.append(index, whole, std::string::npos);
  return out;
}

void update_account_index(const std::filesystem::path& path,
                          const std::vector<AccountChange>& changes) {
  std::error_code ec;
  if (changes.empty() || !std::filesystem::is_regular_file(path, ec)) return;
  const std::string index = platform::TextReader::read_all(path);
  const std::string updated = apply_account_changes(index, changes);
  if (updated != index) platform::write_file_atomic(path, updated);
}

}  // namespace quillary::core

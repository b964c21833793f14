/*
 * Takes a record's keys out of the name files, puts a new key into the additions file, and passes
 * account changes on to the core index code. Name files are read whole, filtered in memory by
 * record number and written back in one piece. The index-info file links the steps: its presence
 * decides whether the additions file is touched, and losing it marks the indexes for rebuilding.
 * File errors are left to the caller.
 */
#include "programs/secondop/name_files.h"

#include <system_error>
#include <vector>

#include "core/account_index.h"
#include "core/records.h"
#include "platform/files.h"

namespace quillary::secondop {

namespace {

constexpr std::size_t kRec = core::kNameIndexRecordLength;

std::string read_whole(core::Session& s, const std::string& name) {
  if (name.empty() || !s.files.exists(name)) return {};
  return platform::TextReader::read_all(s.files.resolve(name));
}

// The records of a name file up to its end or the index's "*" sentinel.
std::vector<std::string> name_records(const std::string& bytes) {
  std::vector<std::string> out;
  // A partial record at the end is dropped: two records and 5 stray bytes give two strings.
  for (std::size_t at = 0; at + kRec <= bytes.size(); at += kRec) {
    std::string rec = bytes.substr(at, kRec);
    if (core::is_name_index_sentinel(rec)) break;
    out.push_back(std::move(rec));
  }
  return out;
}

// The files hold record numbers in 16 bits, so `record` is cut to that width before comparing;
// callers must stay within 65,535.
bool names_record(const std::string& rec, long record) {
  return core::NameIndexRecord::parse(rec).record == static_cast<std::uint16_t>(record);
}

}  // namespace

void update_name_files(core::Session& s, long record, const std::optional<std::string>& new_key) {
  auto& st = s.state;
  // An empty index-info file counts as none.
  const bool info_exists = !st.index_info_file.empty() && s.files.size(st.index_info_file) > 0;

  if (!st.name_index_file.empty() && s.files.size(st.name_index_file) >= kRec) {
    std::vector<std::string> keys = name_records(read_whole(s, st.name_index_file));
    const std::size_t before = keys.size();
    std::erase_if(keys, [&](const std::string& rec) { return names_record(rec, record); });
    // Nothing is written when the index held no key of this record, but index_count is still set
    // below.
    if (keys.size() != before) {
      std::string out;
      out.reserve((keys.size() + 1) * kRec);
      for (const std::string& k : keys) out += k;
      // name_records leaves the sentinel out, so it is put back here; the reserve above allows one
      // record for it.
      out += core::name_index_sentinel();
      platform::write_file_atomic(s.files.resolve(st.name_index_file), out);
      if (info_exists)
        platform::write_file_atomic(s.files.resolve(st.index_info_file),
                                    core::index_info_line(static_cast<long>(keys.size())));
    }
    st.index_count = static_cast<float>(keys.size());
  }

  // Without an index-info line the data set keeps no name files yet.
  if (!info_exists || st.name_additions_file.empty()) return;
  std::vector<std::string> adds = name_records(read_whole(s, st.name_additions_file));
  const std::size_t before = adds.size();
  std::erase_if(adds, [&](const std::string& rec) { return names_record(rec, record); });
  // The old key goes before the new one is appended, so a record renamed twice keeps one key here,
  // not two.
  if (adds.size() == before && !new_key) return;
  std::string out;
  for (const std::string& a : adds) out += a;
  if (new_key)
    out += core::NameIndexRecord{core::fit(*new_key, core::kNameKeyLength),
                                 static_cast<std::uint16_t>(record)}
               .format();
  platform::write_file_atomic(s.files.resolve(st.name_additions_file), out);
}

void update_account_index(core::Session& s, long record,
                          const std::optional<std::string>& new_account) {
  const std::string& name = s.state.account_index_file;
  if (name.empty() || !s.files.exists(name)) return;
  try {
    core::update_account_index(s.files.resolve(name),
                               {{static_cast<std::uint16_t>(record), new_account}});
  } catch (const platform::FileError&) {
    // An index that names the record under its old account no longer counts as complete:
    // without the index-info line Option 3 builds the indexes anew.
    std::error_code ec;
    // The error code form keeps a failed removal from throwing in place of the file error passed
    // on below.
    if (!s.state.index_info_file.empty() && s.files.exists(s.state.index_info_file))
      std::filesystem::remove(s.files.resolve(s.state.index_info_file), ec);
    throw;
  }
}

long record_at_index_position(core::Session& s, long position) {
  const std::string& name = s.state.name_index_file;
  if (position < 1 || name.empty() || !s.files.exists(name)) return 0;
  platform::RecordFile f(s.files.resolve(name), kRec, platform::RecordFile::Mode::kRead);
  // The count takes in the sentinel: with 3 keys and a sentinel, position 4 passes here and is
  // turned into 0 by the next test.
  if (static_cast<std::uint64_t>(position) > f.count()) return 0;
  const std::string rec = f.read(static_cast<std::uint64_t>(position));
  if (core::is_name_index_sentinel(rec)) return 0;
  return core::NameIndexRecord::parse(rec).record;
}

}  // namespace quillary::secondop

/*
 * Looks through a data set's files without changing them and returns one line of text for the
 * first thing that does not fit, or an empty string. The master file comes first, because its
 * number of entries is the limit that record numbers in the index files are held against. The
 * index files follow, then the field names. The settings file has a separate check that does not
 * depend on a data set.
 */
#include "core/data_set_check.h"

#include <filesystem>
#include <optional>

#include "core/menu_settings.h"
#include "core/records.h"

namespace quillary::core {

namespace {

namespace fs = std::filesystem;

// Missing, unreadable and empty files all come back as "", so callers cannot tell them apart.
std::string read_or_empty(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return {};
  try {
    return platform::TextReader::read_all(p);
  } catch (const platform::FileError&) {
    return {};
  }
}

// Whole records of `length` whose record number at `at` lies within 1..entries; the end
// record of the name index (29 "*") is passed over.
bool index_fits(const std::string& bytes, std::size_t length, std::size_t at, std::uint64_t entries,
                std::uint64_t* records = nullptr) {
  // An empty file passes with 0 records. The length must not be 0.
  if (bytes.size() % length != 0) return false;
  std::uint64_t n = 0;
  for (std::size_t off = 0; off < bytes.size(); off += length) {
    const std::string_view rec(bytes.data() + off, length);
    if (length == kNameIndexRecordLength && is_name_index_sentinel(rec)) continue;
    const std::uint16_t r = read_record_number(rec.substr(at, 2));
    if (r == 0 || r > entries) return false;
    ++n;
  }
  if (records) *records = n;
  return true;
}

// Seven names of 20 characters in quotes, with commas between, start 23 bytes apart. The last
// begins at 138 and its closing quote is at 159, hence the least size of 160. Later bytes are not
// looked at.
bool field_names_whole(const std::string& content) {
  if (content.size() < 160) return false;
  for (std::size_t i = 0; i < 7; ++i) {
    const std::size_t at = 23 * i;
    if (content[at] != '"' || content[at + 21] != '"') return false;
    if (i < 6 && content[at + 22] != ',') return false;
  }
  return true;
}

}  // namespace

std::string data_set_damage(const platform::FileSystem& files, std::string_view data_set) {
  if (data_set.empty()) return {};
  const DataSetFiles names = data_set_files(data_set);
  std::error_code ec;
  fs::path master;
  try {
    master = files.resolve(names.master);
  } catch (const platform::FileError&) {
    return {};
  }
  // Tested before the size, because exists and file_size follow a link to its target.
  if (fs::is_symlink(master, ec))
    return names.master + " IS A SYMBOLIC LINK: IT IS NOT WRITTEN. COPY THE FILE IN ITS PLACE.";
  // A missing master file counts as 0 entries, so any record number in an index is then out of
  // range.
  const std::uint64_t size = fs::exists(master, ec) ? fs::file_size(master, ec) : 0;
  if (size % kMasterRecordLength != 0)
    return names.master + " ENDS IN A CUT-OFF ENTRY: OPTION 3 KEEPS THE WHOLE ENTRIES.";
  const std::uint64_t entries = size / kMasterRecordLength;
  if (entries > 0) {
    platform::RecordFile in(master, kMasterRecordLength, platform::RecordFile::Mode::kRead);
    std::uint64_t bad = 0;
    char rec[kMasterRecordLength];
    for (std::uint64_t i = 1; i <= entries; ++i) {
      in.read_into(i, rec);
      // Record numbers start at 1. Only the two end bytes are compared, and the loop runs on to
      // count every bad record for the message.
      if (rec[kMasterRecordLength - 2] != '\r' || rec[kMasterRecordLength - 1] != '\n') ++bad;
    }
    if (bad > 0)
      return names.master + ": " + std::to_string(bad) +
             " RECORDS ARE DAMAGED (NO RECORD END). CORRECT THEM WITH OPTION 2.";
  }

  const std::string rebuild =
      "THE INDEX FILES OF " + std::string(data_set) + " DO NOT FIT ITS MASTER FILE: RUN OPTION 3.";
  std::uint64_t indexed = 0;
  const std::string name_index = read_or_empty(files.resolve(names.name_index));
  if (!index_fits(name_index, kNameIndexRecordLength, 25, entries, &indexed)) return rebuild;
  const std::string info = read_or_empty(files.resolve(names.index_info));
  if (!info.empty()) {
    const std::optional<long> n = parse_index_info(info.substr(0, info.find('\r')));
    // An index with fewer records than the info line counts is refused: 118 against 120 fails, 121
    // passes. A negative count turns into a huge unsigned number and fails as well.
    if (!n || static_cast<std::uint64_t>(*n) > indexed) return rebuild;
  }
  if (!index_fits(read_or_empty(files.resolve(names.name_additions)), kNameIndexRecordLength, 25,
                  entries) ||
      !index_fits(read_or_empty(files.resolve(names.account_index)), 12, 8, entries))
    return rebuild;

  const fs::path field_names = files.resolve(names.field_names);
  // The file may be missing, but one that exists and reads as empty is reported.
  if (fs::exists(field_names, ec) && !field_names_whole(read_or_empty(field_names)))
    return names.field_names + " (FIELD NAMES) IS DAMAGED: CHECK AND SAVE THEM WITH OPTION 13.";
  return {};
}

std::string settings_damage(const platform::FileSystem& files) {
  const std::string text = read_or_empty(files.resolve(kSettingsFile));
  if (text.empty() || settings_text_whole(text)) return {};
  return std::string(kSettingsFile) +
         " IS DAMAGED: DEFAULT SETTINGS STAND IN. OPTION 12 SAVES NEW ONES.";
}

}  // namespace quillary::core

// The data set's record formats as value types: parse and format only, no I/O.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/chain_state.h"

namespace quillary::core {

constexpr std::size_t kMasterRecordLength = 255;
constexpr std::size_t kMasterDataLength = 253;  // the record without its CR LF
constexpr std::size_t kFieldNamesRecordLength = 163;
constexpr std::size_t kNameIndexRecordLength = 29;  // also PRSRTF and the additions file
constexpr std::size_t kAccountIndexRecordLength = 12;
constexpr std::size_t kSelectionRecordLength = 4;
constexpr std::size_t kZipCountRecordLength = 13;
constexpr std::size_t kNameKeyLength = 25;
constexpr char kBlockTitleCode = 28;  // layout B: title-code byte of a block-format entry

// Pads with blanks or cuts to exactly n bytes.
std::string fit(std::string_view s, std::size_t n);
// Trailing blanks removed.
std::string rtrim(std::string_view s);
// True when the text is empty or nothing but blanks. Composing a label asks this of every
// line, most of them blank-filled to the label's width: eight bytes are compared at a time.
inline bool all_blank(std::string_view s) {
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;
  const char* p = s.data();
  std::size_t n = s.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t eight;
    std::memcpy(&eight, p, 8);
    if (eight != kEightBlanks) return false;
  }
  for (; n > 0; ++p, --n)
    if (*p != ' ') return false;
  return true;
}
// The length of the text without its trailing blanks, found eight bytes at a time.
inline std::size_t trimmed_length(std::string_view s) {
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;
  std::size_t n = s.size();
  for (; n >= 8; n -= 8) {
    std::uint64_t eight;
    std::memcpy(&eight, s.data() + n - 8, 8);
    if (eight != kEightBlanks) break;
  }
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

// ---- Master record, layouts A and B --------------------------------------------------
// The master file NAME.1 is records of 255 bytes, record n at byte offset 255 (n - 1);
// its entry count is the file length / 255, rounded down. Positions are 1-based as in the
// record layout; every field is fixed-width, left-justified, blank-padded text.
//
//   offset len  layout A (L or F format)        layout B (block format)
//        0   1  format code: L last-name-first, F full name as typed ("F" in a block entry)
//        1  25  name: L the packed name key     block line 1 (31 bytes, offsets 1-31)
//       26  31  2nd line                        block line 2 (32-62)
//       57  31  3rd line                        block line 3 (63-93)
//       88  31  street                          block line 4 (94-124)
//      119  16  city                            block line 5 (125-155)
//      135   2  state (or country code)
//      137   9  ZIP code
//      146   3  area code
//      149   7  phone number
//      156  17  user field 1 (comments)        (157 onwards as in layout A)
//      173  31  user field 2
//      204  30  user field 3
//      234   6  date stamp
//      240   3  categories 1, 2, 3 (one code each)
//      243   1  addressee-title code A-K      byte 28: this is a block entry
//      244   1  active/delete code: A active, D marked deleted, blank a free record
//      245   8  account number
//      253   2  CR LF
//
// Example: an L entry for SMITH, JOHN Q begins with "L" and the packed key (each name
// part's last letter coded: H becomes 09, N becomes A8), blank-padded to 25 bytes:
//   4C | 53 4D 49 54 09 4A 4F 48 A8 51 20 20 ... 20 | (2nd line at offset 26) ...
// and an active entry with title code A and account A1234567 ends
//   ... 41 | 41 | 41 31 32 33 34 35 36 37 | 0D 0A
struct MasterField {
  int from;    // first position (1-based)
  int length;  // width
};
namespace master {
constexpr MasterField kFormat{1, 1}, kName{2, 25}, kLine2{27, 31}, kLine3{58, 31}, kStreet{89, 31},
    kCity{120, 16}, kState{136, 2}, kZip{138, 9}, kArea{147, 3}, kPhone{150, 7}, kUser1{157, 17},
    kUser2{174, 31}, kUser3{205, 30}, kDate{235, 6}, kCat1{241, 1}, kCat2{242, 1}, kCat3{243, 1},
    kTitle{244, 1}, kActive{245, 1}, kAccount{246, 8};
// Layout B: block lines 1 to 5 at 2, 33, 64, 95, 126, 31 characters each.
constexpr MasterField block_line(int i) { return MasterField{2 + 31 * (i - 1), 31}; }
}  // namespace master

// A free record (active/delete code blank) of a master record's bytes.
inline bool is_free_record(std::string_view record) {
  return record.size() > 244 && record[244] == ' ';
}

struct MasterRecord {
  // The 255 bytes (253 data bytes, then CR LF when written by this system).
  std::string bytes = std::string(kMasterRecordLength, ' ');

  MasterRecord();
  // Takes any bytes: shorter input is blank-padded, longer input cut to 255.
  static MasterRecord parse(std::string_view raw);
  // The 255-byte record with CR LF at 254-255.
  std::string format() const;

  std::string get(MasterField f) const;
  void set(MasterField f, std::string_view value);
  char format_code() const { return bytes[0]; }
  char title_code() const { return bytes[243]; }
  char active_code() const { return bytes[244]; }
  bool is_block() const { return format_code() == 'F' && title_code() == kBlockTitleCode; }
  // A free record (active/delete code blank) may be reused.
  bool is_free() const { return is_free_record(bytes); }
};

// Fills field_from/field_length 1..23 with the positions of the entry fields in the
// 253-byte image (the table of core/entry_fields.h).
void standard_field_positions(ChainState& state);

// ---- Packed name key -------------------------------------------------------------------
struct PersonName {
  std::string last, first, middle;  // middle: 0 or 1 character
  bool operator==(const PersonName&) const = default;
};
// The 25-byte packed key of an L-format entry.
std::string pack_name_key(const PersonName& name);
PersonName unpack_name_key(std::string_view key25);
// The same into a name whose storage is reused (the per-entry path of a run).
void unpack_name_key_into(std::string_view key25, std::string& last, std::string& first,
                          std::string& middle);
// The printed name of an L-format key: first + " " + [middle + ". "] + last, written into
// out[0..kNameTextLength) without making a string; returns its length. The same text as
// those parts of unpack_name_key_into joined.
constexpr std::size_t kNameTextLength = kNameKeyLength + 4;
std::size_t name_text_of_key(std::string_view key25, char* out);
// The plain 25-character key used for duplicate checking, PRSRTF and the additions file:
// L: last + first + middle; F: the full name; block format: block line 1; blank-padded.
std::string plain_name_key(const MasterRecord& record);
// The same key of the master record's 255 bytes, written into out[0..25) without making a
// string (the pre-sort file is written from it for every entry).
void plain_name_key_into(std::string_view record, char* out);

// ---- Field-names file ------------------------------------------------------------------
using FieldNames = std::array<std::string, 8>;  // 1..7 used, 20 characters each
FieldNames default_field_names();
// The 162-byte line that FLDNAMES writes.
std::string format_field_names(const FieldNames& names);
// Reads the file content as a 163-byte record: name i is the 20 bytes at offset 23 i - 22
// (the quotes and commas between are not read); a name the content does not hold whole is
// the default name.
FieldNames parse_field_names(std::string_view content);

// ---- Index files -----------------------------------------------------------------------
// Every index file is fixed-length records; record numbers are 16-bit little-endian,
// read as unsigned (1..65535), so a data set holds at most 65,535 entries.
//
//   file                          len  offset len  field
//   NAME.4 name index,             29      0  25   the plain name key (plain_name_key)
//   PRSRTF (pre-sort),                    25   2   master record number
//   NAME.6 name additions                 27   2   CR LF
//                                         the sorted index ends with 29 "*"
//   NAME.8 account index           12      0   8   account number
//                                          8   2   master record number
//                                         10   2   CR LF
//   NAME.7 selection index          4      0   2   master record number
//     (the INDX-file)                      2   2   CR LF; "**" + CR LF ends the index
//   NAME.9 ZIP counts              13      0   5   ZIP code (first five characters)
//                                          5   6   entries with that ZIP, digits
//                                         11   2   CR LF
//   NAME.3 index-info line          -          " 25***" + N right-justified in 6 + CR LF
//
// Examples: the name-index record of SMITH JOHN Q at record 258 (0x0102):
//   53 4D 49 54 48 4A 4F 48 4E 51 20 ... 20 | 02 01 | 0D 0A   ("SMITHJOHNQ", 25 bytes)
// the selection record of entry 3: 03 00 0D 0A; the ZIP count of 02134 with 12 entries:
// "02134" "    12" 0D 0A; the index-info line for 1,500 entries: " 25***  1500" 0D 0A.
std::string record_number_bytes(std::uint16_t n);
std::uint16_t read_record_number(std::string_view two_bytes);

struct NameIndexRecord {  // sorted name index, PRSRTF, name-additions file: 29 bytes
  std::string key;        // 25 bytes
  std::uint16_t record = 0;
  std::string format() const;  // key + number + CR LF
  static NameIndexRecord parse(std::string_view raw);
};
std::string name_index_sentinel();  // 29 "*"
bool is_name_index_sentinel(std::string_view raw);

struct AccountIndexRecord {  // 12 bytes
  std::string account;       // 8 bytes
  std::uint16_t record = 0;
  std::string format() const;
  static AccountIndexRecord parse(std::string_view raw);
};

struct SelectionRecord {  // 4 bytes: record number + CR LF; "**" ends the index
  std::uint16_t record = 0;
  std::string format() const;
  static std::string end_record();  // "**" + CR LF
  // nullopt for the end record.
  static std::optional<SelectionRecord> parse(std::string_view raw);
};

// Whether the "**" record at `position` (1-based) of a selection index of `index_records`
// records ends it. Record number 10794 (0x2A2A) is written as the bytes "**" as well: it is
// that entry only in a master file that holds it, and where the "**" is not the index's last
// record (a stale index may carry old records after its end record).
bool selection_end_at(std::uint64_t position, std::uint64_t index_records,
                      std::uint64_t master_records);

struct ZipCountRecord {  // 13 bytes: ZIP 5, count 6 digits, 2 unused (CR LF)
  std::string zip;
  long count = 0;
  std::string format() const;
  static ZipCountRecord parse(std::string_view raw);
};

// The index-info line: " 25***" + N right-justified in 6, CR LF.
std::string index_info_line(long n);
// N from an index-info line; nullopt when it is not one.
std::optional<long> parse_index_info(std::string_view line);

// ---- Data-set file names ---------------------------------------------------------------
// Every file of data set NAME is NAME + "." + one character, so NAME.* names them all:
//   .1 master, .2 field names, .3 index-info line, .4 sorted name index,
//   .6 name additions, .8 account index, .7 selection index (the INDX-file),
//   .9 ZIP counts, .0 run parameters; a sub-file is the name the user types + ".5".
struct DataSetFiles {
  std::string master, field_names, index_info, name_index, name_additions, account_index,
      selection_index, zip_count, run_parameters;
};
DataSetFiles data_set_files(std::string_view data_set_name);
// Sets the chain state's file names (and data_set_name) for the data set.
void set_data_set_files(ChainState& state, std::string_view data_set_name);

// ---- Diskettes -------------------------------------------------------------------------
struct DisketteCapacity {
  const char* label;  // "360 Kilo-Bytes"
  long entries;       // 1421
};
DisketteCapacity diskette_capacity(std::string_view diskette_type);

}  // namespace quillary::core

// The data set's record formats as value types: parse and format only, no I/O.
#pragma once

#include <array>
#include <cstdint>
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

// ---- Master record, layouts A and B --------------------------------------------------
// Positions are 1-based as in the record layout; every field is fixed-width,
// left-justified, blank-padded text.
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
  bool is_free() const { return active_code() == ' '; }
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
// The plain 25-character key used for duplicate checking, PRSRTF and the additions file:
// L: last + first + middle; F: the full name; block format: block line 1; blank-padded.
std::string plain_name_key(const MasterRecord& record);

// ---- Field-names file ------------------------------------------------------------------
using FieldNames = std::array<std::string, 8>;  // 1..7 used, 20 characters each
FieldNames default_field_names();
// The 162-byte line that FLDNAMES writes.
std::string format_field_names(const FieldNames& names);
// Reads the file content as a 163-byte record: defaults when empty or shorter than 160
// bytes; otherwise name i is the 20 bytes at 23 i - 22 of the middle.
FieldNames parse_field_names(std::string_view content);

// ---- Index files -----------------------------------------------------------------------
// 16-bit little-endian record numbers, read as unsigned (1..65535).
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

/*
 * Converts the master record, packed name keys, field names and small index records between C++
 * values and fixed-width bytes. Most formats go through fit for their exact width, and record
 * numbers go through record_number_bytes and read_record_number. pack_name_key marks where a name
 * part ends by coding its last letter; unpack_name_key_into, name_text_of_key and
 * plain_name_key_into read that same coding, so a change to it must reach all of them. Nothing is
 * kept between calls; set_data_set_files and standard_field_positions write into the ChainState
 * they are given.
 */
#include "core/records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/entry_fields.h"

namespace quillary::core {

// Gives exactly n characters: longer text loses its right end, shorter text is filled with blanks.
// The fixed offsets in the parsers below rest on this.
std::string fit(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, n));
  out.resize(n, ' ');
  return out;
}

// Removes blanks only, and gives an empty string for text that is all blanks. pack_name_key needs
// it so that the letter it codes is the real last letter and not padding.
std::string rtrim(std::string_view s) {
  std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// ---- Master record ---------------------------------------------------------------------

MasterRecord::MasterRecord() {
  bytes[253] = '\r';
  bytes[254] = '\n';
}

MasterRecord MasterRecord::parse(std::string_view raw) {
  MasterRecord r;
  // The content is not checked: a short record is padded with blanks, a long one cut, and the last
  // two bytes are taken as they come.
  r.bytes = fit(raw, kMasterRecordLength);
  return r;
}

std::string MasterRecord::format() const {
  std::string out = fit(bytes, kMasterRecordLength);
  // The line end is written again whatever bytes holds, so a record padded by parse still goes out
  // with CR LF.
  out[253] = '\r';
  out[254] = '\n';
  return out;
}

std::string MasterRecord::get(MasterField f) const {
  return bytes.substr(static_cast<std::size_t>(f.from - 1), static_cast<std::size_t>(f.length));
}

// Positions in a MasterField count from 1, hence from - 1. The value is fitted to the field's
// length, so the replacement is as long as what it replaces and later fields stay in place.
void MasterRecord::set(MasterField f, std::string_view value) {
  bytes.replace(static_cast<std::size_t>(f.from - 1), static_cast<std::size_t>(f.length),
                fit(value, static_cast<std::size_t>(f.length)));
}

void standard_field_positions(ChainState& s) {
  // Fields are numbered from 1; element 0 of both arrays is left as it was.
  for (int i = 1; i <= kEntryFieldCount; ++i) {
    s.field_from[i] = static_cast<float>(entry_field(i).at.from);
    s.field_length[i] = static_cast<float>(entry_field(i).at.length);
  }
}

// ---- Packed name key -------------------------------------------------------------------
namespace {

unsigned char sanitize(unsigned char c) {
  // Codes above 165 cannot be told from coded part ends, so they become '?', except the
  // two that have codes of their own.
  if (c > 165 && c != 135 && c != 225) return '?';
  return c;
}

// Codes the last letter of a name part so that it also marks the end: 'H' (72) becomes 9 and 'N'
// (78) becomes 168. 135 needs its own code because 135 + 90 is 225, which may stand as an ordinary
// letter inside a part. Characters without a code, such as digits, become 1 and read back as '?'.
unsigned char code_last(unsigned char c) {
  if (c == '.') return 0;
  if (c >= 'A' && c <= 'K') return static_cast<unsigned char>(c - 63);
  if (c == 135) return '=';
  if (c == 225) return '<';
  if (c >= 76 && c <= 165) return static_cast<unsigned char>(c + 90);
  return 1;
}

// Must accept exactly the values code_last gives: 0 to 12, '<', '=' and 166 to 255 without 225.
bool is_part_end(unsigned char b) {
  return b == '=' || b == '<' || b < 13 || (b > 165 && b != 225);
}

// The reverse of code_last, meant only for bytes that is_part_end accepts; for others the
// subtraction gives a meaningless character.
unsigned char decode_end(unsigned char b) {
  if (b == 0) return '.';
  if (b == 1) return '?';
  if (b >= 2 && b <= 12) return static_cast<unsigned char>(b + 63);
  if (b == '<') return 225;
  if (b == '=') return 135;
  return static_cast<unsigned char>(b - 90);  // 166..255
}

std::string coded(std::string_view part) {
  std::string out;
  for (unsigned char c : part) out.push_back(static_cast<char>(sanitize(c)));
  // An empty part gives no bytes at all, so it leaves no end mark in the key.
  if (!out.empty())
    out.back() = static_cast<char>(code_last(static_cast<unsigned char>(out.back())));
  return out;
}

}  // namespace

// SMITH, JOHN, Q becomes "SMIT", 9, "JOH", 168, "Q" and then blanks. No separators are needed, as
// the coded letters show where the parts end.
std::string pack_name_key(const PersonName& name) {
  std::string last = rtrim(name.last), first = rtrim(name.first);
  std::string key = coded(last) + coded(first);
  // The initial goes in only when the two parts leave room. It is not coded, because its place
  // right after the second end mark identifies it.
  if (key.size() < kNameKeyLength && !name.middle.empty() && name.middle[0] != ' ') {
    unsigned char m = static_cast<unsigned char>(name.middle[0]);
    key.push_back(static_cast<char>(m > 165 ? '?' : m));
  }
  // Names too long for the key are cut here and may lose an end mark; the readers then take the
  // rest of the key as the part.
  return fit(key, kNameKeyLength);
}

PersonName unpack_name_key(std::string_view key) {
  PersonName n;
  unpack_name_key_into(key, n.last, n.first, n.middle);
  return n;
}

// The outputs are cleared before the key is read, so key must not be a view into one of them.
void unpack_name_key_into(std::string_view key, std::string& last, std::string& first,
                          std::string& middle) {
  last.clear();
  first.clear();
  middle.clear();
  std::size_t i = 0;
  // A part is the bytes up to its coded last letter, which is decoded.
  auto take_part = [&](std::string& out) -> bool {
    const std::size_t start = i;
    while (i < key.size() && !is_part_end(static_cast<unsigned char>(key[i]))) ++i;
    out.assign(key.substr(start, i - start));
    if (i == key.size()) return false;
    out.push_back(static_cast<char>(decode_end(static_cast<unsigned char>(key[i++]))));
    return true;
  };
  // A part without a coded end is taken as it stands, less its trailing blanks.
  auto trim = [](std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
  };
  // Without an end mark the whole key belongs to the last name, and first and middle stay empty.
  if (!take_part(last)) {
    trim(last);
    return;
  }
  if (!take_part(first)) {
    trim(first);
    return;
  }
  // The size test repeats the room rule of pack_name_key, so in a longer view the byte after the
  // key is not taken for an initial.
  if (last.size() + first.size() < kNameKeyLength && i < key.size() && key[i] != ' ')
    middle.assign(1, key[i]);
}

// Writes first name, initial and last name, such as "JOHN Q. SMITH", and returns the length, here
// 13. No terminating zero is written. The caller's buffer needs up to key.size() + 3 bytes: the
// key's own characters plus two blanks and a full stop.
std::size_t name_text_of_key(std::string_view key, char* out) {
  // The parts as unpack_name_key_into takes them: each up to its coded last letter
  // (decoded); a part without one is the rest of the key less its trailing blanks.
  std::size_t i = 0;
  std::string_view parts[2];
  char ends[2] = {0, 0};
  bool ended[2] = {false, false};
  int taken = 0;
  for (; taken < 2; ++taken) {
    const std::size_t start = i;
    while (i < key.size() && !is_part_end(static_cast<unsigned char>(key[i]))) ++i;
    parts[taken] = key.substr(start, i - start);
    if (i == key.size()) {
      // taken stays below 2 after this break, which rules out an initial below; a first name not
      // reached stays empty.
      parts[taken] = parts[taken].substr(0, trimmed_length(parts[taken]));
      break;
    }
    ends[taken] = static_cast<char>(decode_end(static_cast<unsigned char>(key[i++])));
    ended[taken] = true;
  }
  const std::size_t last_size = parts[0].size() + (ended[0] ? 1 : 0);
  const std::size_t first_size = parts[1].size() + (ended[1] ? 1 : 0);
  char middle = ' ';
  if (taken == 2 && last_size + first_size < kNameKeyLength && i < key.size() && key[i] != ' ')
    middle = key[i];
  std::size_t n = 0;
  auto put = [&](int k) {
    const std::string_view part = parts[k];
    if (!part.empty()) std::memcpy(out + n, part.data(), part.size());
    n += part.size();
    if (ended[k]) out[n++] = ends[k];
  };
  // The key holds the last name first, so the parts are put out in reverse order.
  put(1);
  out[n++] = ' ';
  if (middle != ' ') {
    out[n++] = middle;
    out[n++] = '.';
    out[n++] = ' ';
  }
  put(0);
  return n;
}

// Fills exactly kNameKeyLength bytes at out, without a terminating zero. Only format 'L' holds a
// coded name; the other formats have their text copied as it stands.
void plain_name_key_into(std::string_view rec, char* out) {
  auto field = [&](MasterField f) {
    return rec.substr(static_cast<std::size_t>(f.from - 1), static_cast<std::size_t>(f.length));
  };
  std::memset(out, ' ', kNameKeyLength);
  auto copy = [&](std::string_view v) {
    std::memcpy(out, v.data(), std::min(v.size(), kNameKeyLength));
  };
  const char format = rec.empty() ? ' ' : rec[0];
  const char title = rec.size() > 243 ? rec[243] : ' ';
  if (format == 'F' && title == kBlockTitleCode) return copy(field(master::block_line(1)));
  if (format != 'L') return copy(field(master::kName));
  // Last and first name, each ended by its coded last letter (decoded here), then the
  // middle initial. A part without a coded end is taken as it stands, with the rest of the
  // key; each byte of the key gives one byte of the plain key.
  const std::string_view key = field(master::kName);
  std::size_t i = 0;
  for (int part = 0; part < 2; ++part) {
    bool ended = false;
    while (i < key.size()) {
      const unsigned char b = static_cast<unsigned char>(key[i]);
      ended = is_part_end(b);
      // Decoding is byte for byte, so i serves as the position in both key and out. This relies on
      // the name field being no longer than kNameKeyLength.
      out[i++] = static_cast<char>(ended ? decode_end(b) : b);
      if (ended) break;
    }
    if (!ended) return;
  }
  if (i < key.size() && i < kNameKeyLength && key[i] != ' ') out[i] = key[i];
}

std::string plain_name_key(const MasterRecord& r) {
  char key[kNameKeyLength];
  plain_name_key_into(r.bytes, key);
  return std::string(key, kNameKeyLength);
}

// ---- Field names -----------------------------------------------------------------------

FieldNames default_field_names() {
  // Element 0 is a filler, so that an index equals the field's number, 1 to 7.
  return {"",
          "Comments.......(17).",
          "Miscell.#-1....(31).",
          "Miscell.#-2....(30).",
          "Category-1-Code.(1).",
          "Category-2-Code.(1).",
          "Category-3-Code.(1).",
          "Account-No......(8)."};
}

std::string format_field_names(const FieldNames& names) {
  std::string out;
  for (int i = 1; i <= 7; ++i) {
    if (i > 1) out.push_back(',');
    // A name takes 22 bytes with its quotes and 23 with the comma, which gives the step of 23 in
    // parse_field_names. The whole line is 162 bytes.
    out += '"' + fit(names[static_cast<std::size_t>(i)], 20) + '"';
  }
  out += "\r\n";
  return out;
}

FieldNames parse_field_names(std::string_view content) {
  // Name i is the 20 bytes at offset 23 i - 22. A short file (cut off, or written by hand)
  // gives the names whose 20 bytes it holds whole; the defaults stand for the rest.
  FieldNames names = default_field_names();
  for (int i = 1; i <= 7; ++i) {
    const std::size_t at = static_cast<std::size_t>(23 * i - 22);
    // With 60 bytes, names 1 and 2 end at 21 and 44 and are read; name 3 would need 67, so it and
    // the later ones keep their defaults.
    if (content.size() < at + 20) break;
    names[static_cast<std::size_t>(i)] = std::string(content.substr(at, 20));
  }
  return names;
}

// ---- Index files -----------------------------------------------------------------------

std::string record_number_bytes(std::uint16_t n) {
  std::string out(2, '\0');
  // Low byte first: 300 is stored as 2C 01 in hexadecimal.
  out[0] = static_cast<char>(n & 0xFF);
  out[1] = static_cast<char>(n >> 8);
  return out;
}

std::uint16_t read_record_number(std::string_view b) {
  if (b.size() < 2) return 0;
  // The casts to unsigned char keep bytes above 127 from turning negative and spoiling the other
  // half.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[0]) |
                                    (static_cast<unsigned char>(b[1]) << 8));
}

std::string NameIndexRecord::format() const {
  return fit(key, kNameKeyLength) + record_number_bytes(record) + "\r\n";
}

NameIndexRecord NameIndexRecord::parse(std::string_view raw) {
  std::string r = fit(raw, kNameIndexRecordLength);
  // Offset 25 is where format puts the number, right after the key, so it must follow
  // kNameKeyLength. In a record cut off before it, the padding blanks read as 8224, not 0.
  return NameIndexRecord{r.substr(0, kNameKeyLength),
                         read_record_number(std::string_view(r).substr(25, 2))};
}

std::string name_index_sentinel() { return std::string(kNameIndexRecordLength, '*'); }

// A sentinel cut short still counts from two asterisks up; bytes beyond the record length are
// ignored.
bool is_name_index_sentinel(std::string_view raw) {
  return raw.size() >= 2 && raw[0] == '*' && raw[1] == '*' &&
         raw.substr(0, kNameIndexRecordLength).find_first_not_of('*') == std::string_view::npos;
}

std::string AccountIndexRecord::format() const {
  return fit(account, 8) + record_number_bytes(record) + "\r\n";
}

AccountIndexRecord AccountIndexRecord::parse(std::string_view raw) {
  std::string r = fit(raw, kAccountIndexRecordLength);
  return AccountIndexRecord{r.substr(0, 8), read_record_number(std::string_view(r).substr(8, 2))};
}

std::string SelectionRecord::format() const { return record_number_bytes(record) + "\r\n"; }
std::string SelectionRecord::end_record() { return "**\r\n"; }

// The end mark "**" has the same bytes as record number 10794 (2A2A in hexadecimal), so
// SelectionRecord::parse cannot tell them apart. With fewer master records than that, the mark can
// only be the end; otherwise the position in the index decides.
bool selection_end_at(std::uint64_t position, std::uint64_t index_records,
                      std::uint64_t master_records) {
  constexpr std::uint64_t kStarStar = 0x2A2A;
  return position >= index_records || master_records < kStarStar;
}

std::optional<SelectionRecord> SelectionRecord::parse(std::string_view raw) {
  if (raw.size() >= 2 && raw[0] == '*' && raw[1] == '*') return std::nullopt;
  return SelectionRecord{read_record_number(raw)};
}

std::string ZipCountRecord::format() const {
  char count_text[16];
  // The field is six characters wide, so counts up to 999999 fit; fit would cut a longer one on
  // its right.
  std::snprintf(count_text, sizeof count_text, "%6ld", count);
  return fit(zip, 5) + fit(count_text, 6) + "\r\n";
}

ZipCountRecord ZipCountRecord::parse(std::string_view raw) {
  std::string r = fit(raw, kZipCountRecordLength);
  ZipCountRecord z;
  z.zip = r.substr(0, 5);
  z.count = std::strtol(r.substr(5, 6).c_str(), nullptr, 10);
  return z;
}

// For 120 the line is " 25***   120" and CR LF. Six is a minimum width, so a larger number makes
// the line longer, which parse_index_info accepts.
std::string index_info_line(long n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, " 25***%6ld\r\n", n);
  return buf;
}

std::optional<long> parse_index_info(std::string_view line) {
  if (line.substr(0, 6) != " 25***") return std::nullopt;
  std::string digits(line.substr(6));
  while (!digits.empty() && (digits.back() == '\r' || digits.back() == '\n')) digits.pop_back();
  char* end = nullptr;
  long n = std::strtol(digits.c_str(), &end, 10);
  // strtol skips the leading blanks; end still at the start means there was no number, which must
  // not pass for 0.
  if (end == digits.c_str()) return std::nullopt;
  while (*end == ' ') ++end;
  // Only blanks may follow the number; other text or a negative number makes the line invalid.
  if (*end != '\0' || n < 0) return std::nullopt;
  return n;
}

// ---- Data-set file names ---------------------------------------------------------------

DataSetFiles data_set_files(std::string_view name) {
  std::string n(name);
  // The values follow the member order of DataSetFiles, not the order of the suffixes.
  return DataSetFiles{n + ".1", n + ".2", n + ".3", n + ".4", n + ".6",
                      n + ".8", n + ".7", n + ".9", n + ".0"};
}

void set_data_set_files(ChainState& s, std::string_view name) {
  DataSetFiles f = data_set_files(name);
  s.data_set_name = std::string(name);
  s.master_file = f.master;
  s.field_names_file = f.field_names;
  s.index_info_file = f.index_info;
  s.name_index_file = f.name_index;
  s.name_additions_file = f.name_additions;
  s.account_index_file = f.account_index;
  s.selection_index_file = f.selection_index;
  s.run_parameters_file = f.run_parameters;
}

DisketteCapacity diskette_capacity(std::string_view type) {
  if (type == "1") return {"360 Kilo-Bytes", 1421};
  if (type == "2") return {"1.2 MEGA-Bytes", 4760};
  if (type == "3") return {"720 Kilo-Bytes", 2842};
  // Any other type, an empty one included, gets this capacity.
  return {"1.44 MEGA-Bytes", 5500};
}

}  // namespace quillary::core

/*
 * Translates between a master record and the 22 values of the entry screen. values_of reads the
 * fields at their standard places, then corrects those that the layout stores differently.
 * apply_changes goes the other way: it starts from a copy of the old record and compares two sets
 * of values, so `before` must come from values_of on that same record. duplicate_image builds the
 * copy that data entry takes over, with the packed name spelled out.
 */
#include "programs/secondop/entry_fields.h"

#include <cstdio>

#include "core/entry_fields.h"
#include "core/entry_screen_names.h"

namespace quillary::secondop {

namespace {

namespace m = core::master;

// Where field f lies in the record of a last-name or full-name entry (the name parts 2 to
// 4 all lie in the name field, so only field 2 is read or written through it).
core::MasterField standard_at(int f) {
  if (f == 3 || f == 4) return {0, 0};
  return core::entry_field(f).at;
}

// Keeps the counted labels 20 characters long: 5 gives " 5", and a count above 99 shows as 99.
std::string two_columns(std::size_t n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%2zu", n > 99 ? std::size_t{99} : n);
  return buf;
}

}  // namespace

// The free test comes first because a freed record may still hold an old format code. Any code
// other than L, once block is ruled out, is taken as full name.
Layout layout_of(const core::MasterRecord& record) {
  if (record.is_free()) return Layout::kFree;
  if (record.is_block()) return Layout::kBlock;
  return record.format_code() == 'L' ? Layout::kLastName : Layout::kFullName;
}

bool field_used(Layout layout, int f) {
  if (f < 1 || f > kFields) return false;
  switch (layout) {
    case Layout::kBlock:
      return !(f >= 7 && f <= 12) && f != 20;
    case Layout::kFullName:
      return f != 3 && f != 4;
    default:
      return true;
  }
}

// The block test must come first: field 3 is 31 wide as a block line but 25 as a first name.
int field_width(Layout layout, int f) {
  if (layout == Layout::kBlock && f >= 2 && f <= 6) return 31;
  if (f == 3) return 25;
  if (f == 4) return 1;
  return core::entry_field(f).width;
}

EntryValues values_of(const core::MasterRecord& rec) {
  EntryValues e;
  e.layout = layout_of(rec);
  for (int f = 1; f <= kFields; ++f) {
    // Length 0 marks fields 3 and 4, which have no place of their own; they stay empty until the
    // name is unpacked below.
    if (standard_at(f).length > 0) e.v[f] = rec.get(standard_at(f));
  }
  if (e.layout == Layout::kBlock) {
    for (int i = 1; i <= 5; ++i) e.v[1 + i] = rec.get(m::block_line(i));
    for (int f = 7; f <= 12; ++f) e.v[f].clear();
    e.v[20].clear();
  } else if (e.layout == Layout::kLastName) {
    const core::PersonName n = core::unpack_name_key(rec.get(m::kName));
    e.v[2] = core::rtrim(n.last);
    e.v[3] = core::rtrim(n.first);
    e.v[4] = n.middle;
  } else if (e.layout == Layout::kFullName) {
    e.v[3].clear();
    e.v[4].clear();
  }
  return e;
}

std::string field_label(Layout layout, int f, const EntryValues& values,
                        const core::FieldNames& user_names) {
  if (const int user = core::entry_field(f).user; user > 0)
    return core::fit(user_names[static_cast<std::size_t>(user)], 20);
  if (layout == Layout::kBlock && f >= 2 && f <= 6)
    return "Line-#-" + std::to_string(f - 1) + ".......(31).";
  if (layout == Layout::kFullName && f == 2) return "FULL-NAME( 25)......";
  if (layout == Layout::kLastName && f == 2)
    return "LAST-NAME(" + two_columns(core::rtrim(values.v[2]).size()) + ").......";
  if (layout == Layout::kLastName && f == 3)
    return "First-Name(" + two_columns(core::rtrim(values.v[3]).size()) + ")......";
  return core::entry_screen_name(f);
}

core::MasterRecord apply_changes(const core::MasterRecord& old, const EntryValues& before,
                                 const EntryValues& after) {
  core::MasterRecord rec = old;
  auto differs = [&](int f) {
    const std::size_t w = static_cast<std::size_t>(field_width(after.layout, f));
    // Both sides are fitted to the same width, so trailing blanks alone do not count as a change.
    return core::fit(before.v[f], w) != core::fit(after.v[f], w);
  };
  const bool format_changed = before.layout != after.layout;
  // The stored code follows the layout, not v[1]. Every target but last-name writes F, so a layout
  // change must be between those two formats, as in change_entry.
  if (format_changed) rec.set(m::kFormat, after.layout == Layout::kLastName ? "L" : "F");
  if (after.layout == Layout::kBlock) {
    for (int i = 1; i <= 5; ++i)
      if (differs(1 + i)) rec.set(m::block_line(i), after.v[1 + i]);
  } else if (after.layout == Layout::kLastName) {
    // A new format forces a rewrite even when the text is equal, because a last-name entry stores
    // its name packed and a full-name entry stores it plain.
    if (format_changed || differs(2) || differs(3) || differs(4)) {
      rec.set(m::kName,
              core::pack_name_key(core::PersonName{core::rtrim(after.v[2]), core::rtrim(after.v[3]),
                                                   core::rtrim(after.v[4])}));
    }
  } else if (format_changed || differs(2)) {
    rec.set(m::kName, after.v[2]);
  }
  for (int f = 5; f <= kFields; ++f) {
    if (!field_used(after.layout, f) || !differs(f)) continue;
    std::string value = after.v[f];
    if (f == 9) {
      for (char& c : value)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    rec.set(standard_at(f), value);
  }
  return rec;
}

// SMITH, JOHN, Q becomes "SMITHJOHNQ" in the name field, "05" at the end and "4" in
// first_name_length. Other layouts keep their name bytes and give "00" and "0".
std::string duplicate_image(const core::MasterRecord& record, std::string& first_name_length) {
  std::string image = record.bytes.substr(0, core::kMasterDataLength);
  first_name_length = "0";
  std::size_t last_length = 0;
  if (layout_of(record) == Layout::kLastName) {
    const core::PersonName n = core::unpack_name_key(record.get(m::kName));
    const std::string last = core::rtrim(n.last), first = core::rtrim(n.first);
    std::string plain = last + first;
    // The initial is added only when the two names leave room for it within 25 characters.
    if (plain.size() < core::kNameKeyLength) plain += n.middle;
    // MasterField positions count from 1, string offsets from 0. Replacing 25 characters with 25
    // keeps the later fields in place.
    image.replace(static_cast<std::size_t>(m::kName.from - 1), core::kNameKeyLength,
                  core::fit(plain, core::kNameKeyLength));
    last_length = last.size();
    first_name_length = std::to_string(first.size());
  }
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02zu", last_length > 25 ? std::size_t{25} : last_length);
  return image + digits;
}

}  // namespace quillary::secondop

/*
 * Turns a fixed-position master record into the six lines of an address label. Unpacking copies
 * the record's fields into an UnpackedEntry, AddressSettings::from_state turns the chained program
 * state into checked numbers and flags, and compose_label_into then works on the lines in a fixed
 * order: entry text, wild-card message, additional items, line skip, removal of blank lines,
 * title, rearrangement, final fill. Each step relies on where the earlier ones left the name and
 * the second line. NumberingState carries counters from label to label, so labels have to be
 * composed in the order in which they are numbered. compose_plain_label is a shorter path for
 * settings that composes_plain_labels accepts, and has to stay in step with the long one.
 */
#include "core/address_block.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace quillary::core {

namespace {

// The text less its trailing blanks.
std::string_view trimmed(std::string_view s) { return s.substr(0, trimmed_length(s)); }

// " " and the decimal digits of n (with its minus sign), the form of a numbered item.
void set_numbered(std::string& dst, long n) {
  // A 64-bit number takes at most 20 characters with its sign, so to_chars cannot run out of room.
  // It writes no terminator; the length comes from the end pointer. 42 gives " 42".
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  dst.assign(1, ' ');
  dst.append(digits, static_cast<std::size_t>(end - digits));
}

// A negative count gives an empty string; cast directly to size_t it would ask for an enormous
// one.
std::string blanks(int n) { return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' '); }

std::string fit_to(std::string_view s, int n) {
  return fit(s, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Replaces double quotes, left to right, alternately by "`" and "'".
void replace_quotes_in(std::string& s) {
  // The alternation starts afresh with each string, so an unpaired quote in one field does not
  // turn the quotes of the next.
  bool opening = true;
  for (char& c : s) {
    if (c != '"') continue;
    c = opening ? '`' : '\'';
    opening = !opening;
  }
}

// The leading number of a text (blanks skipped, digits read until another character).
long leading_number(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  // No sign is read, so "-5" gives 0, while "1 2A3" gives 12.
  long v = 0;
  bool any = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ' ') continue;  // blanks between digits are ignored when a number is read
    if (c < '0' || c > '9') break;
    any = true;
    // Once eight digits are passed the value stops growing: the largest result is 999,999,999,
    // which fits a 32-bit long. Further digits are read but dropped.
    if (v < 100000000L) v = v * 10 + (c - '0');
  }
  return any ? v : 0;
}

// Writes `text` into `line` so that it ends at `end_column`; characters beyond the line's
// end are not written, and an item that would start before column 1 is not placed.
void place_at_end(std::string& line, std::string_view text, int end_column) {
  // Computed with signed numbers, since a text longer than end_column gives a start below 1. A
  // three-character text ending at column 10 starts at 10 - 3 + 1 = 8.
  const long start = static_cast<long>(end_column) - static_cast<long>(text.size()) + 1;
  if (start < 1 || static_cast<std::size_t>(start) > line.size()) return;
  for (std::size_t j = 0; j < text.size(); ++j) {
    const std::size_t at = static_cast<std::size_t>(start - 1) + j;
    if (at >= line.size()) break;
    line[at] = text[j];
  }
}

// The first byte alone decides. make_forced fills a whole line with this byte, and the last step
// of composing turns such a line into spaces.
bool forced_blank(std::string_view line) { return !line.empty() && line[0] == kForcedBlank; }

// dst := src cut or blank-padded to n, reusing dst's storage.
// (`src` is never a view of `dst`.)
void set_fit(std::string& dst, std::string_view src, int n) {
  // dst is resized before src is read, which is why src must not point into it: the resize may
  // move or cut those bytes.
  const std::size_t un = n > 0 ? static_cast<std::size_t>(n) : 0;
  const std::size_t taken = std::min(src.size(), un);
  dst.resize(un);
  if (taken > 0) std::memcpy(dst.data(), src.data(), taken);
  if (un > taken) std::memset(dst.data() + taken, ' ', un - taken);
}

void get_into(std::string& dst, const MasterRecord& r, MasterField f) {
  const std::size_t from = static_cast<std::size_t>(f.from - 1);
  const std::size_t length = static_cast<std::size_t>(f.length);
  // Field positions count from 1. A record that ends inside the field gives just the bytes it has:
  // with 100 bytes, a field of 20 from position 91 gives min(20, 100 - 90) = 10. A field wholly
  // past the end gives an empty string.
  dst.resize(std::min(length, r.bytes.size() - std::min(from, r.bytes.size())));
  if (!dst.empty()) std::memcpy(dst.data(), r.bytes.data() + from, dst.size());
}

// Line i of a block was taken out and the lines below it moved up: the positions of the name
// and of the second line follow them, and a name that stood on line i is gone.
void follow_removed_line(int i, int& name_pos, int& line2_pos, bool& name_removed) {
  if (name_pos == i) {
    name_pos = 0;
    name_removed = true;
  } else if (name_pos > i) {
    --name_pos;
  }
  if (line2_pos == i)
    line2_pos = 0;
  else if (line2_pos > i)
    --line2_pos;
}

}  // namespace

// ---- Unpacking ---------------------------------------------------------------------------

void unpack_entry_into(const MasterRecord& record, bool replace_quotes, UnpackedEntry& e,
                       EntryFields fields) {
  // The caller may reuse e from entry to entry, so each branch below either fills a text field or
  // clears it; one left out would show the previous entry's text.
  e.fields = fields;
  e.format = record.format_code();
  e.block = record.is_block();
  e.title = record.title_code();
  e.active = record.active_code();
  get_into(e.name_field, record, master::kName);
  if (e.block) {
    for (int i = 1; i <= 5; ++i)
      get_into(e.block_lines[static_cast<std::size_t>(i - 1)], record, master::block_line(i));
    for (std::string* f :
         {&e.line2, &e.line3, &e.street, &e.city, &e.state, &e.zip, &e.area, &e.phone})
      f->clear();
  } else if (fields == EntryFields::kName) {
    for (std::string& l : e.block_lines) l.clear();
    for (std::string* f :
         {&e.line2, &e.line3, &e.street, &e.city, &e.state, &e.zip, &e.area, &e.phone})
      f->clear();
  } else {
    for (std::string& l : e.block_lines) l.clear();
    get_into(e.line2, record, master::kLine2);
    get_into(e.line3, record, master::kLine3);
    get_into(e.street, record, master::kStreet);
    get_into(e.city, record, master::kCity);
    get_into(e.state, record, master::kState);
    get_into(e.zip, record, master::kZip);
    if (fields == EntryFields::kAll) {
      get_into(e.area, record, master::kArea);
      get_into(e.phone, record, master::kPhone);
    } else {
      e.area.clear();
      e.phone.clear();
    }
  }
  // This applies to block entries as well: their user fields, date and account number are unpacked
  // when all fields are asked for.
  if (fields == EntryFields::kAll) {
    get_into(e.user1, record, master::kUser1);
    get_into(e.user2, record, master::kUser2);
    get_into(e.user3, record, master::kUser3);
    get_into(e.date, record, master::kDate);
    get_into(e.account, record, master::kAccount);
  } else {
    for (std::string* f : {&e.user1, &e.user2, &e.user3, &e.date, &e.account}) f->clear();
  }
  // Just a non-block entry of format L holds its name as a packed key; for others the three parts
  // stay empty and name_text_into uses name_field whole.
  if (e.format == 'L' && !e.block) {
    unpack_name_key_into(e.name_field, e.last, e.first, e.middle);
  } else {
    e.last.clear();
    e.first.clear();
    e.middle.clear();
  }
  // Done after the name key is split, so last, first and middle name each start with an opening
  // quote of their own.
  if (replace_quotes) {
    for (std::string* f :
         {&e.name_field, &e.last, &e.first, &e.middle, &e.line2, &e.line3, &e.street, &e.city,
          &e.state, &e.zip, &e.area, &e.phone, &e.user1, &e.user2, &e.user3, &e.date, &e.account})
      replace_quotes_in(*f);
    for (std::string& l : e.block_lines) replace_quotes_in(l);
  }
}

UnpackedEntry unpack_entry(const MasterRecord& record, bool replace_quotes) {
  UnpackedEntry e;
  unpack_entry_into(record, replace_quotes, e);
  return e;
}

std::string name_text(const UnpackedEntry& e) {
  std::string out;
  name_text_into(out, e);
  return out;
}

void name_text_into(std::string& out, const UnpackedEntry& e) {
  if (e.format != 'L' || e.block) {
    out.assign(e.name_field);
    return;
  }
  // First "ANN", middle "Q" and last "SMITH" give "ANN Q. SMITH"; with an empty or one-blank
  // middle part the result is "ANN SMITH".
  out.assign(e.first);
  out += ' ';
  if (!e.middle.empty() && e.middle != " ") {
    out += e.middle;
    out += ". ";
  }
  out += e.last;
}

// ---- Titles --------------------------------------------------------------------------------

std::string TitleRules::apply(char code, std::string_view name) const {
  std::string out;
  apply_into(out, code, name);
  return out;
}

void TitleRules::apply_into(std::string& out, char code, std::string_view name) const {
  // An empty result tells the caller that no title applies: titles are switched off, the code is
  // outside A to Z, or the title has no text.
  out.clear();
  if (!wanted) return;
  // Codes A to K pick builtin[0] to builtin[10]. The name follows directly, so a blank between
  // them has to be part of the built-in text.
  if (code >= 'A' && code <= 'K') {
    const std::string& t = builtin[static_cast<std::size_t>(code - 'A')];
    if (t.empty()) return;
    out.assign(t);
    out.append(name);
  } else if (code >= 'L' && code <= 'Z') {
    // Codes L to Z pick user[1] to user[15], the slots from_state fills. These titles are trimmed,
    // so the separating blank is added here.
    const std::string_view t = trimmed(user[static_cast<std::size_t>(code - 'K')]);
    if (t.empty()) return;
    out.assign(t);
    out += ' ';
    out.append(name);
  }
}

// ---- Settings ------------------------------------------------------------------------------

ExtraItem ExtraItem::parse(std::string_view item_text, float line, float end_column) {
  // The specification holds a flag in its first character, a number in the next four and the rest
  // after that. "Y1003500" gives scheme 3 with base 500; "Y 150156" gives the record's bytes 150
  // to 156. An early return leaves the item without its on flag being set.
  ExtraItem item;
  if (item_text.empty() || item_text[0] == 'N' || item_text[0] == 'n') return item;
  const long from = leading_number(item_text.substr(1, 4));
  const std::string_view rest = item_text.size() > 5 ? item_text.substr(5) : std::string_view{};
  item.line = static_cast<int>(line);
  item.end_column = static_cast<int>(end_column);
  // compose_label_into indexes the label's lines with this number without a further check, so this
  // is the test that keeps it within 1 to 6.
  if (item.line < 1 || item.line > 6) return item;
  if (from >= 1001 && from <= 1004) {
    item.scheme = static_cast<int>(from - 1000);
    item.base = leading_number(rest);
    item.on = true;
    return item;
  }
  const long to = leading_number(rest.substr(0, 3));
  // The range must lie inside the record's data and be at most 82 characters long, the greatest
  // label width.
  if (from < 1 || to < from || to > static_cast<long>(kMasterDataLength) || to - from + 1 > 82)
    return item;
  item.from = static_cast<int>(from);
  item.to = static_cast<int>(to);
  item.on = true;
  return item;
}

AddressSettings AddressSettings::from_state(const ChainState& st, const BuiltinTitles& builtin,
                                            const RegionTable& regions, bool effects,
                                            bool all_condensed, double f) {
  auto first = [](const std::string& s) { return s.empty() ? ' ' : s[0]; };
  AddressSettings a;
  // Zero or a negative width falls back to 31, and wider labels are held at 82. The fraction is
  // cut off first.
  int w = static_cast<int>(st.label_width);
  if (w <= 0) w = 31;
  if (w > 82) w = 82;
  a.width = w;
  a.line5_condensed = effects && !all_condensed && first(st.line_effects[5]) == 'C';
  // The small addend keeps a product such as 50.9999999, left by floating-point rounding, from
  // being cut to 50 instead of 51.
  a.line5_width = static_cast<int>(std::floor(f * w + 1e-6));
  a.titles.wanted = first(st.titles_wanted) == 'Y';  // a never-set flag is "N"
  a.titles.builtin = builtin;
  for (int i = 1; i <= 15; ++i) a.titles.user[static_cast<std::size_t>(i)] = st.user_titles[i];
  a.wildcard = first(st.wildcard_wanted) == 'Y';
  a.wildcard_replace = first(st.wildcard_mode) == 'R';
  a.wildcard_replace_line = static_cast<int>(st.wildcard_replace_line);
  a.wildcard_add_at = static_cast<int>(std::floor(st.wildcard_add_line + 0.5 + 1e-6));
  a.wildcard_text = st.wildcard_text;
  a.markers = wildcard_markers(st.wildcard_text);
  a.skip = first(st.skip_line_wanted) == 'Y';
  a.skip_line = static_cast<int>(st.skip_line);
  a.extras[0] = ExtraItem::parse(st.extra1_spec, st.extra1_line, st.extra1_end_column);
  a.extras[1] = ExtraItem::parse(st.extra2_spec, st.extra2_line, st.extra2_end_column);
  a.rearrange = first(st.rearrange_wanted) == 'Y';
  a.rearrange_code = first(st.rearrange_code);
  const bool interface_run = first(st.wp_file_wanted) == 'Y';
  // Envelopes and word-processor files can take a name line wider than the label; elsewhere a
  // title that makes the name too long is left off.
  a.keep_long_titled_name = first(st.envelopes_wanted) == 'Y' || interface_run;
  const int system = static_cast<int>(st.wp_system);
  const bool quoted = system == 1 || system == 2 || system == 3 || system == 6 || system == 10 ||
                      system == 13 || system == 15;
  a.replace_quotes = interface_run && quoted;
  // Just the address is kept, so the caller's table has to outlive these settings.
  a.regions = &regions;
  return a;
}

// Schemes 2 and 4 start again at base + 1 after a set. Scheme 1 runs on through the sets, and
// scheme 3 numbers by record and has no use for the counter.
void NumberingState::end_of_set(const AddressSettings& settings) {
  for (std::size_t i = 0; i < 2; ++i) {
    const int scheme = settings.extras[i].scheme;
    if (scheme == 2 || scheme == 4) count[i] = 0;
  }
}

// ---- Wild-card message ---------------------------------------------------------------------

std::uint8_t wildcard_markers(std::string_view text) {
  // Bit i stands for a "%" in character i + 1 of the first four: "% %%" gives 1 + 4 + 8 = 13.
  // Later percent signs are plain text.
  std::uint8_t m = 0;
  for (std::size_t i = 0; i < 4 && i < text.size(); ++i)
    if (text[i] == '%') m = static_cast<std::uint8_t>(m | (1u << i));
  return m;
}

std::string wildcard_text_restored(std::string_view text, int width) {
  // The first four characters are kept and the rest blanked. A width below 4 still gives four
  // characters.
  return fit(text, 4) + blanks(width - 4);
}

std::string wildcard_phone_text(std::string_view area, std::string_view phone) {
  // The trimmed copies decide which parts appear; the number itself is padded to 7 so that it can
  // be split 3 and 4. Area "217" and phone "5551234" give "(217)555-1234", exactly 13 characters.
  const std::string a = rtrim(area);
  const std::string p = rtrim(phone);
  std::string out;
  if (!a.empty()) out = "(" + a + ")";
  if (!p.empty()) {
    const std::string p7 = fit(phone, 7);
    out += p7.substr(0, 3) + "-" + p7.substr(3, 4);
  }
  return fit(out, 13);
}

std::string wildcard_message(std::uint8_t markers, const UnpackedEntry& e, int width) {
  const bool phone = markers & 1, u1 = markers & 2, u2 = markers & 4, u3 = markers & 8;
  const std::string ptext = phone ? wildcard_phone_text(e.area, e.phone) : std::string();
  const std::string f1 = rtrim(e.user1), f2 = rtrim(e.user2), f3 = rtrim(e.user3);
  std::string left, right, over;
  bool has_right = false, has_over = false;
  // At least one marker must be set: a count of 0 would fall through to the last branch, the one
  // for four markers. compose_label_into checks this before it calls.
  const int count = phone + u1 + u2 + u3;
  if (count == 1) {
    left = phone ? ptext : u1 ? f1 : u2 ? f2 : f3;
  } else if (phone && u1 && !u2 && !u3) {
    left = ptext + " " + f1;
  } else if (count == 2) {
    // Phone with user field 1 is already handled, so the remaining pairs put the lower-numbered
    // item at the left and the higher at the right. Fields 2 and 3, for example, give f2 left and
    // f3 right.
    left = phone ? ptext : u1 ? f1 : f2;
    right = u3 ? f3 : f2;
    has_right = true;
  } else if (count == 3 && phone && u1) {
    left = ptext + " " + f1;
    right = u2 ? f2 : f3;
    has_right = true;
  } else if (count == 3) {
    // Phone or user field 1 at the left, user field 2 at the right, user field 3 over the
    // start of the line.
    left = phone ? ptext : f1;
    right = f2;
    over = f3;
    has_right = has_over = true;
  } else {
    left = ptext + " " + f1;
    right = f3;
    over = f2;
    has_right = has_over = true;
  }
  std::string line = blanks(width);
  auto write_from_start = [&](std::string_view t) {
    for (std::size_t i = 0; i < t.size() && i < line.size(); ++i) line[i] = t[i];
  };
  write_from_start(left);
  // The right-hand text may cover the end of the left one. If it is longer than the line it is
  // left out whole rather than cut.
  if (has_right && right.size() <= line.size()) {
    line.replace(line.size() - right.size(), right.size(), right);
  }
  // Written last, it replaces just as many characters as it has: "VIP" over "(217)555-1234" leaves
  // "VIP7)555-1234".
  if (has_over) write_from_start(over);
  return line;
}

// ---- Composition ---------------------------------------------------------------------------

bool ComposedLabel::blank() const {
  // Lines are numbered from 1 as on the label; element 0 of the array is not used.
  for (int i = 1; i <= 6; ++i)
    if (!all_blank(lines[static_cast<std::size_t>(i)])) return false;
  return true;
}

ComposedLabel compose_label(const MasterRecord& record, const UnpackedEntry& e, long record_number,
                            bool new_entry, const AddressSettings& s, NumberingState& numbering) {
  ComposedLabel label;
  compose_label_into(label, record, e, record_number, new_entry, s, numbering);
  return label;
}

void compose_label_into(ComposedLabel& label, const MasterRecord& record, const UnpackedEntry& e,
                        long record_number, bool new_entry, const AddressSettings& s,
                        NumberingState& numbering) {
  const int w = s.width;
  // Set anew for each label, because a long titled name may have widened the previous one.
  label.width = w;
  label.counts_as_f = false;
  auto& L = label.lines;
  const std::size_t uw = static_cast<std::size_t>(w);
  auto make_blank = [&](std::string& line) { line.assign(uw, ' '); };
  auto make_forced = [&](std::string& line) { line.assign(uw, kForcedBlank); };
  L[6].assign(uw, ' ');

  // Where the name and the entry's 2nd line stand as the lines move (0: no longer there).
  int name_pos = 1;
  int line2_pos = 2;
  bool name_removed = false;
  std::string& name = label.scratch.name;
  name_text_into(name, e);
  // An address line as unpacked, or the record's own bytes when only the name was.
  auto field = [&](const std::string& unpacked, MasterField f) -> std::string_view {
    // The views returned point into e or into the record, so both must stay unchanged while the
    // label is composed.
    if (e.fields != EntryFields::kName) return unpacked;
    return std::string_view(record.bytes)
        .substr(static_cast<std::size_t>(f.from - 1), static_cast<std::size_t>(f.length));
  };
  const std::string_view line2 = e.block ? std::string_view() : field(e.line2, master::kLine2);

  // The lines of the entry.
  if (e.block) {
    for (int i = 1; i <= 5; ++i)
      set_fit(L[static_cast<std::size_t>(i)], e.block_lines[static_cast<std::size_t>(i - 1)], w);
    line2_pos = 0;
  } else {
    set_fit(L[1], name, w);
    set_fit(L[2], line2, w);
    set_fit(L[3], field(e.line3, master::kLine3), w);
    set_fit(L[4], field(e.street, master::kStreet), w);
    static const RegionTable kNoRegions;
    const RegionTable& regions = s.regions ? *s.regions : kNoRegions;
    // A condensed line 5 holds INT(f * W) characters: the city gives up letters only when
    // the line is longer than that, so that the postal code is never the part cut off.
    const int w5 = s.line5_condensed ? s.line5_width : w;
    city_line_into(
        L[5],
        {field(e.city, master::kCity), field(e.state, master::kState), field(e.zip, master::kZip)},
        w5, false, regions);
    // Cuts or pads to the condensed width, which may exceed W: with f = 1.7 and W = 30 the line
    // holds 51 characters.
    L[5].resize(static_cast<std::size_t>(w5 > 0 ? w5 : 0), ' ');
  }

  // Forgets a position without setting name_removed. A name overwritten by the message or the line
  // skip therefore gets no title, and the title does not pass to the second line, as it does when
  // a blank name line is removed.
  auto lose = [&](int n) {
    if (name_pos == n) name_pos = 0;
    if (line2_pos == n) line2_pos = 0;
  };

  // The wild-card message.
  if (s.wildcard) {
    const std::string msg =
        s.markers ? wildcard_message(s.markers, e, w) : fit_to(s.wildcard_text, w);
    if (s.wildcard_replace) {
      const int n = s.wildcard_replace_line;
      if (n >= 1 && n <= 6) {
        L[static_cast<std::size_t>(n)] = msg;
        lose(n);
      } else if (n <= -1 && n >= -6) {
        make_forced(L[static_cast<std::size_t>(-n)]);
        lose(-n);
      }
    } else {
      const int k = s.wildcard_add_at;
      if (k >= 1 && k <= 6) {
        for (int i = 6; i > k; --i)
          L[static_cast<std::size_t>(i)].swap(L[static_cast<std::size_t>(i - 1)]);
        L[static_cast<std::size_t>(k)] = msg;
        auto shift = [&](int& pos) {
          // A tracked line at or below the insertion moves with it: with k = 2 the name stays at 1
          // and the second line goes to 3.
          if (pos >= k) pos = pos + 1 > 6 ? 0 : pos + 1;
        };
        shift(name_pos);
        shift(line2_pos);
      }
    }
  }

  // The additional data items.
  for (std::size_t i = 0; i < 2; ++i) {
    const ExtraItem& item = s.extras[i];
    if (!item.on) continue;
    std::string& text = label.scratch.text;
    switch (item.scheme) {
      case 1:
      case 2:
        // Both schemes count every label, each item with its own counter; they differ only in
        // end_of_set. From a counter of 0, base 100 prints 101 first.
        ++numbering.count[i];
        set_numbered(text, item.base + numbering.count[i]);
        break;
      case 3:
        set_numbered(text, item.base + record_number);
        break;
      case 4:
        // The counter moves only for a new entry, so further copies of it carry the same number.
        // The test for less than 1 gives the first label after a reset its number even if it is
        // not marked as new.
        if (new_entry || numbering.count[i] < 1) ++numbering.count[i];
        set_numbered(text, item.base + numbering.count[i]);
        break;
      default: {
        const std::string_view b = record.bytes;
        auto at = [&](int pos, int len) {
          return b.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(len));
        };
        // Exactly these two ranges are printed with separators: seven bytes "5551234" become
        // "555-1234", and ten bytes "2175551234" become "217/555-1234". Other ranges are copied as
        // they stand.
        if (item.from == 150 && item.to == 156) {
          text.assign(at(150, 3));
          text += '-';
          text.append(at(153, 4));
        } else if (item.from == 147 && item.to == 156) {
          text.assign(at(147, 3));
          text += '/';
          text.append(at(150, 3));
          text += '-';
          text.append(at(153, 4));
        } else {
          text.assign(at(item.from, item.to - item.from + 1));
        }
      }
    }
    std::string& line = L[static_cast<std::size_t>(item.line)];
    // The marker bytes must go before the item is placed; if the first one stayed, the final step
    // would blank the whole line, item included.
    if (forced_blank(line)) make_blank(line);
    place_at_end(line, text, item.end_column);
    // The title step rewrites the name line from name, so name has to take in the item or a titled
    // line would lose it.
    if (item.line == name_pos) name = line;
  }

  // The line skip.
  if (s.skip) {
    // A line blanked by a positive number is closed up by the blank-line removal below; a negative
    // number leaves a forced blank, to hold a gap on the label.
    const int n = s.skip_line;
    if (n >= 1 && n <= 6) {
      make_blank(L[static_cast<std::size_t>(n)]);
      lose(n);
    } else if (n <= -1 && n >= -6) {
      make_forced(L[static_cast<std::size_t>(-n)]);
      lose(-n);
    }
  }

  // No line is wider than the label; a condensed line 5 is as wide as INT(f * W).
  for (int i = 1; i <= 6; ++i) {
    const int limit = i == 5 && s.line5_condensed ? std::max(w, s.line5_width) : w;
    if (L[static_cast<std::size_t>(i)].size() > static_cast<std::size_t>(limit))
      L[static_cast<std::size_t>(i)].resize(static_cast<std::size_t>(limit));
  }

  // Blank lines are removed, the lines below move up. Whether each line is blank is found
  // once and moves with the line.
  std::array<bool, 7> is_blank{};
  for (int i = 1; i <= 6; ++i)
    is_blank[static_cast<std::size_t>(i)] = all_blank(L[static_cast<std::size_t>(i)]);
  for (int i = 1; i <= 5;) {
    bool rest_blank = true;
    for (int j = i; j <= 6 && rest_blank; ++j) rest_blank = is_blank[static_cast<std::size_t>(j)];
    if (rest_blank) break;
    if (!is_blank[static_cast<std::size_t>(i)]) {
      ++i;
      continue;
    }
    // Swapping exchanges the strings without copying their text; the removed line sinks to
    // position 6 and is made blank again there.
    for (int j = i; j < 6; ++j) {
      L[static_cast<std::size_t>(j)].swap(L[static_cast<std::size_t>(j + 1)]);
      is_blank[static_cast<std::size_t>(j)] = is_blank[static_cast<std::size_t>(j + 1)];
    }
    make_blank(L[6]);
    is_blank[6] = true;
    follow_removed_line(i, name_pos, line2_pos, name_removed);
  }

  // The first line loses its trailing blanks.
  L[1].resize(trimmed(L[1]).size());

  // The addressee title.
  if (!e.block) {
    // When the blank name line was removed, the entry is handled as format F, so the title goes to
    // the second line.
    const char format = name_removed ? 'F' : e.format;
    std::string& titled = label.scratch.titled;
    if (format == 'L' && name_pos != 0) {
      s.titles.apply_into(titled, e.title, trimmed(name));
      if (!titled.empty()) {
        std::string& line = L[static_cast<std::size_t>(name_pos)];
        // Three outcomes: a titled name that fits replaces the line, a longer one is kept whole
        // and widens the label if the settings allow it, and otherwise the name stays without its
        // title.
        if (titled.size() <= static_cast<std::size_t>(w)) {
          set_fit(line, titled, w);
        } else if (s.keep_long_titled_name) {
          line = titled;
          label.width = static_cast<int>(titled.size());
        }
      }
    } else if (format == 'F' && line2_pos != 0) {
      const std::string_view second = trimmed(line2);
      if (!second.empty()) {
        s.titles.apply_into(titled, e.title, second);
        while (!titled.empty() && titled.back() == ' ') titled.pop_back();
        // The second line never widens the label; a titled text longer than W is dropped and the
        // plain line stays.
        if (!titled.empty() && titled.size() <= static_cast<std::size_t>(w))
          set_fit(L[static_cast<std::size_t>(line2_pos)], titled, w);
      }
    }
    label.counts_as_f = name_removed;
  }

  // Rearrangement of lines 1 to 3.
  if (s.rearrange) {
    static constexpr int kOrders[5][3] = {{1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
    const char c = s.rearrange_code;
    if (c >= 'A' && c <= 'E') {
      const int* order = kOrders[c - 'A'];
      // The three lines are moved out first, because filling one in place would overwrite a line
      // still needed.
      std::array<std::string, 3> old{std::move(L[1]), std::move(L[2]), std::move(L[3])};
      for (int i = 0; i < 3; ++i)
        L[static_cast<std::size_t>(i + 1)].swap(old[static_cast<std::size_t>(order[i] - 1)]);
      if (c != 'A') label.counts_as_f = true;
    }
  }

  // Forced-blank lines become blank, and every line is blank-filled to the label width for
  // the label row.
  for (int i = 1; i <= 6; ++i) {
    std::string& line = L[static_cast<std::size_t>(i)];
    if (forced_blank(line)) make_blank(line);
    if (line.size() < uw) line.resize(uw, ' ');
  }
}

// ---- Labels of the common kind ---------------------------------------------------------------

bool composes_plain_labels(const AddressSettings& s) {
  // Each condition rules out a step that compose_plain_label does not carry out. A new step in
  // compose_label_into needs either a condition here or its counterpart there, or the two paths
  // will print different labels.
  return s.width >= 1 && s.width <= 82 && !s.wildcard && !s.skip && !s.rearrange &&
         !s.extras[0].on && !s.extras[1].on && !s.line5_condensed && !s.keep_long_titled_name &&
         !s.replace_quotes;
}

// The same steps as compose_label_into takes for such settings, on views of the texts: the
// lines of the entry, blank lines removed (the lines below moving up), the title, and each
// line cut or blank-filled to W only when it is written.
bool compose_plain_label(char* to, std::size_t stride, const MasterRecord& record,
                         const AddressSettings& s, ComposeScratch& scratch) {
  // The buffer must hold 5 * stride + W bytes, with stride at least W so that lines do not
  // overlap. No terminators are written, and the result is true when the label is blank.
  const int w = s.width;
  const std::size_t uw = static_cast<std::size_t>(w);
  const std::string_view bytes = record.bytes;
  auto field = [&](MasterField f) {
    // The start is held to the record's length because substr throws beyond it; a field past the
    // end is empty.
    return bytes.substr(std::min(static_cast<std::size_t>(f.from - 1), bytes.size()),
                        static_cast<std::size_t>(f.length));
  };
  const bool block = record.is_block();
  const char format = record.format_code();
  std::array<std::string_view, 7> v{};
  int name_pos = 1;
  int line2_pos = 2;
  bool name_removed = false;
  std::string_view name, line2;
  char name_text[kNameTextLength];
  if (block) {
    for (int i = 1; i <= 5; ++i) v[static_cast<std::size_t>(i)] = field(master::block_line(i));
    line2_pos = 0;
  } else {
    name = format == 'L'
               ? std::string_view(name_text, name_text_of_key(field(master::kName), name_text))
               : field(master::kName);
    line2 = field(master::kLine2);
    v[1] = name;
    v[2] = line2;
    v[3] = field(master::kLine3);
    v[4] = field(master::kStreet);
    static const RegionTable kNoRegions;
    const RegionTable& regions = s.regions ? *s.regions : kNoRegions;
    city_line_into(scratch.text, {field(master::kCity), field(master::kState), field(master::kZip)},
                   w, false, regions);
    v[5] = scratch.text;
  }
  std::array<bool, 7> is_blank{};
  for (int i = 1; i <= 6; ++i) {
    const std::string_view l = v[static_cast<std::size_t>(i)];
    // Only the first W characters count, as the long path cuts its lines before it tests them:
    // with W = 10, text that begins in column 12 makes a blank line.
    is_blank[static_cast<std::size_t>(i)] = all_blank(l.substr(0, std::min(l.size(), uw)));
  }
  for (int i = 1; i <= 5;) {
    bool rest_blank = true;
    for (int j = i; j <= 6 && rest_blank; ++j) rest_blank = is_blank[static_cast<std::size_t>(j)];
    if (rest_blank) break;
    if (!is_blank[static_cast<std::size_t>(i)]) {
      ++i;
      continue;
    }
    for (int j = i; j < 6; ++j) {
      // Only the views move up; the text stays where it is.
      v[static_cast<std::size_t>(j)] = v[static_cast<std::size_t>(j + 1)];
      is_blank[static_cast<std::size_t>(j)] = is_blank[static_cast<std::size_t>(j + 1)];
    }
    v[6] = std::string_view();
    is_blank[6] = true;
    follow_removed_line(i, name_pos, line2_pos, name_removed);
  }
  bool blank = true;
  for (int i = 1; i <= 6; ++i) blank = blank && is_blank[static_cast<std::size_t>(i)];

  // The addressee title (a titled line replaces a line that is not blank).
  if (!block) {
    const char title = record.title_code();
    const char name_format = name_removed ? 'F' : format;
    std::string& titled = scratch.titled;
    if (name_format == 'L' && name_pos != 0) {
      s.titles.apply_into(titled, title, trimmed(name));
      // A title that makes the line too long is left off, since settings that keep long names do
      // not come this way.
      if (!titled.empty() && titled.size() <= uw) v[static_cast<std::size_t>(name_pos)] = titled;
    } else if (name_format == 'F' && line2_pos != 0) {
      const std::string_view second = trimmed(line2);
      if (!second.empty()) {
        s.titles.apply_into(titled, title, second);
        while (!titled.empty() && titled.back() == ' ') titled.pop_back();
        if (!titled.empty() && titled.size() <= uw) v[static_cast<std::size_t>(line2_pos)] = titled;
      }
    }
  }

  // A line that starts with the forced-blank byte is printed blank, as every composed line.
  for (int i = 1; i <= 6; ++i) {
    std::string_view l = v[static_cast<std::size_t>(i)];
    // Such a byte can come here only from the texts themselves, since the steps that make forced
    // blanks are ruled out for these settings.
    if (forced_blank(l)) l = std::string_view();
    char* line = to + static_cast<std::size_t>(i - 1) * stride;
    const std::size_t taken = std::min(l.size(), uw);
    if (taken > 0) std::memcpy(line, l.data(), taken);
    if (uw > taken) std::memset(line + taken, ' ', uw - taken);
  }
  // (All lines blank before the title stay blank; otherwise a line printed blank may have
  // made the label blank.)
  if (!blank) {
    blank = true;
    for (int i = 1; i <= 6 && blank; ++i)
      blank = all_blank(std::string_view(to + static_cast<std::size_t>(i - 1) * stride, uw));
  }
  return blank;
}

}  // namespace quillary::core

// Changing the entry on the display: field by field with data entry's editor and its rules
// for names, the format code, the State field and the help screens; F10 writes the one
// record in place, F9 gives the changes up.
#include <sstream>

#include "core/code_tables.h"
#include "core/field_editor.h"
#include "core/title_help.h"
#include "platform/basic_text.h"
#include "platform/files.h"
#include "programs/secondop/browse.h"
#include "programs/secondop/name_files.h"

namespace quillary::secondop {

namespace {

namespace colours = core::colours;

bool blank(std::string_view s) { return core::rtrim(s).empty(); }

// The fields visited by the cursor keys: every field of the layout but the active/delete
// code (changed by D and U), and the format code only between last-name and full-name
// format (a block entry keeps its layout).
bool visited(Layout layout, int f) {
  if (f == kActiveField || !field_used(layout, f)) return false;
  return !(f == 1 && layout == Layout::kBlock);
}

int next_field(Layout layout, int f) {
  for (int i = 0; i < kFields; ++i) {
    f = f >= kFields ? 1 : f + 1;
    if (visited(layout, f)) return f;
  }
  return 2;
}

int previous_field(Layout layout, int f) {
  for (int i = 0; i < kFields; ++i) {
    f = f <= 1 ? kFields : f - 1;
    if (visited(layout, f)) return f;
  }
  return 2;
}

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Field 1 changed between "L" and "F": the name is laid out for the new format, as a
// starting point the user corrects before saving.
void convert_name(EntryValues& e, Layout to) {
  if (to == Layout::kFullName) {
    std::string full = core::rtrim(e.v[3]);
    if (!blank(e.v[4])) full += (full.empty() ? "" : " ") + core::rtrim(e.v[4]);
    const std::string last = core::rtrim(e.v[2]);
    full += (full.empty() || last.empty() ? "" : " ") + last;
    e.v[2] = core::fit(full, core::kNameKeyLength);
    e.v[3].clear();
    e.v[4].clear();
  } else {
    // "JOHN Q SMITH": the last word is the last name, the first the first name, a single
    // letter between them the initial; a one-word name stays the last name.
    std::vector<std::string> w = words_of(e.v[2]);
    e.v[2] = e.v[3] = e.v[4] = "";
    if (!w.empty()) {
      e.v[2] = w.back();
      w.pop_back();
    }
    if (w.size() >= 2 && (w[1].size() == 1 || (w[1].size() == 2 && w[1][1] == '.'))) {
      e.v[4] = w[1].substr(0, 1);
      w.erase(w.begin() + 1);
    }
    std::string first;
    for (const std::string& x : w) first += (first.empty() ? "" : " ") + x;
    e.v[3] = first;
    if (e.v[2].size() + e.v[3].size() > core::kNameKeyLength)
      e.v[3] =
          e.v[3].substr(0, core::kNameKeyLength - std::min(e.v[2].size(), core::kNameKeyLength));
    if (e.v[2].size() + e.v[3].size() >= core::kNameKeyLength) e.v[4].clear();
  }
  e.layout = to;
}

// The name rules of data entry's F10; the field to correct, or 0 when the entry may be
// written.
int check_names(Browse& b, EntryValues& e) {
  if (e.layout == Layout::kBlock) return 0;
  if (blank(e.v[2])) {
    core::message_line(b.s, "LAST-NAME OR FULL-NAME ALL BLANKS. RE-ENTER.");
    return 2;
  }
  if (e.layout == Layout::kFullName) return 0;
  e.v[2] = core::rtrim(e.v[2]);
  e.v[3] = core::rtrim(e.v[3]);
  if (blank(e.v[4])) e.v[4].clear();
  const std::size_t total = e.v[2].size() + e.v[3].size();
  if (total > core::kNameKeyLength) {
    core::message_line(b.s, "Last-Name + First-Name GREATER THAN 25. RE-ENTER.");
    return 2;
  }
  if (total == core::kNameKeyLength && !e.v[4].empty()) {
    e.v[4].clear();
    draw_entry(b, e, true);
    core::message_line(b.s, "WARNING. Last-Name + First-Name = 25. NO ROOM FOR MIDDLE-INITIAL.", 1,
                       colours::kBright, false);
    return 5;
  }
  if ((e.v[3].empty() && e.v[4].empty()) || e.v[2].size() == core::kNameKeyLength) {
    // A name without first name or initial is kept as a full name, as data entry keeps it.
    convert_name(e, Layout::kFullName);
    e.v[2] = core::fit(e.v[2], core::kNameKeyLength);
    e.v[1] = "F";
    draw_entry(b, e, true);
    core::message_line(b.s, " NOTICE THE CHANGE IN THE FORMAT-CODE AND THE LAST-NAME. ", 1,
                       colours::kBanner);
    return 1;
  }
  return 0;
}

bool changed(const EntryValues& before, const EntryValues& after) {
  if (before.layout != after.layout) return true;
  for (int f = 1; f <= kFields; ++f) {
    const std::size_t w = static_cast<std::size_t>(field_width(after.layout, f));
    if (core::fit(before.v[f], w) != core::fit(after.v[f], w)) return true;
  }
  return false;
}

// Writes the changed entry and keeps the name files and the account index right; false when nothing
// was written.
bool save(Browse& b, const core::MasterRecord& old, const EntryValues& before,
          const EntryValues& after) {
  const long n = b.current();
  const core::MasterRecord rec = apply_changes(old, before, after);
  if (rec.bytes == old.bytes) {
    draw_entry(b, values_of(rec), false);
    core::message_line(b.s, " Nothing was changed. ", 1, colours::kReverse);
    return true;
  }
  if (!write_record(b, n, rec)) return false;
  std::string note;
  const std::string new_key = core::plain_name_key(rec);
  if (new_key != core::plain_name_key(old)) {
    try {
      update_name_files(b.s, n, new_key);
    } catch (const platform::FileError& e) {
      note = std::string(" Name-index NOT updated: ") + e.what();
    }
  }
  const std::string new_account = rec.get(core::master::kAccount);
  if (new_account != old.get(core::master::kAccount)) {
    try {
      update_account_index(b.s, n, new_account);
    } catch (const platform::FileError& e) {
      note += std::string(" Account-index NOT updated: ") + e.what();
    }
  }
  draw_entry(b, values_of(rec), false);
  core::message_line(b.s,
                     note.empty() ? " Entry-#" + platform::number_item(static_cast<double>(n)) +
                                        "CHANGED in the Master-Data-File. "
                                  : " Entry CHANGED." + note,
                     1, colours::kReverse);
  return true;
}

}  // namespace

bool write_record(Browse& b, long n, const core::MasterRecord& record) {
  try {
    platform::RecordFile f(b.s.files.resolve(b.s.state.master_file), core::kMasterRecordLength,
                           platform::RecordFile::Mode::kReadWrite);
    // The whole record in one write, on disk before the screen says so: a record is either
    // the old one or the new one, never a mixture.
    f.write(static_cast<std::uint64_t>(n), record.bytes);
    f.flush();
    f.close();
  } catch (const platform::FileError& e) {
    core::message_line(b.s, std::string("ERROR. Entry NOT written: ") + e.what());
    return false;
  }
  b.master.replace(n, record);
  return true;
}

bool change_entry(Browse& b) {
  Session& s = b.s;
  const core::MasterRecord old = b.master.record(b.current());
  const EntryValues before = values_of(old);
  if (before.layout == Layout::kFree) {
    core::message_line(s, "A FREE record holds no entry to change: data entry re-uses it.");
    return true;
  }
  EntryValues after = before;
  draw_entry(b, after, true);
  std::optional<platform::Key> carry;
  int f = 2, pos = 1;
  for (;;) {
    core::LineField field;
    field.row = field_row(f);
    field.col = kValueCol;
    field.width = field_width(after.layout, f);
    field.upper_letters = f == 1;
    field.upper_on_down = false;
    const core::LineEdit e = core::edit_line_field(s, field, pos, carry);
    pos = 1;
    after.v[f] = e.value;
    if (after.layout == Layout::kLastName && (f == 2 || f == 3)) after.v[f] = core::rtrim(e.value);
    core::clear_message_line(s);

    if (e.fkey == 1) {
      if (!changed(before, after) ||
          confirm(b, "The changes are NOT saved. Leave them for the Main-Menu?"))
        return false;
      continue;
    }
    if (e.fkey == 9) {
      draw_entry(b, before, false);
      core::message_line(s, " Changes CANCELLED: the entry is as it was. ", 1, colours::kReverse);
      return true;
    }
    if (e.fkey == 2 || e.fkey == 4 || e.fkey == 5 || e.fkey == 8) {
      // Keys of data entry that copy from a previous entry have nothing to copy here.
      core::tone_key_refused(s);
      pos = e.position;
      continue;
    }
    if (f == 1) {
      const char code = after.v[1].empty() ? ' ' : after.v[1][0];
      if (code != 'L' && code != 'F') {
        core::message_line(s,
                           code != 'B'       ? "Format-code NOT an `L' nor `F'. Re-enter."
                           : b.from_option_1 ? "BLOCK-FORMAT cannot be changed to here. Re-enter."
                                             : "BLOCK-FORMAT cannot be changed to here: F2 "
                                               "duplicates the entry. Re-enter.",
                           1, colours::kUrgent);
        continue;
      }
      const Layout to = code == 'L' ? Layout::kLastName : Layout::kFullName;
      if (to != after.layout) {
        convert_name(after, to);
        draw_entry(b, after, true);
      }
    }
    if (after.layout == Layout::kLastName && (f == 2 || f == 3)) {
      core::print_at(s.screen, field_row(f), kNameCol,
                     field_label(after.layout, f, after, s.field_names));
    }
    if (f == 9 && !e.up) {
      after.v[9] = core::upper_az(after.v[9]);
      core::print_at(s.screen, field_row(9), kValueCol, after.v[9], colours::kReverse);
    }
    if (e.fkey == 3) {
      core::state_code_help(s);
      draw_entry(b, after, true);
      f = field_used(after.layout, 9) ? 9 : f;
      continue;
    }
    if (e.fkey == 6) {
      if (!field_used(after.layout, 20)) continue;
      const char old_code = after.v[20].empty() ? ' ' : after.v[20][0];
      const char code = core::title_code_help(s, old_code, {colours::kBrown, {20, 0}});
      after.v[20] = std::string(1, code);
      draw_entry(b, after, true);
      f = 20;
      continue;
    }
    if (e.fkey == 10) {
      const int wrong = check_names(b, after);
      if (wrong != 0) {
        f = wrong;
        continue;
      }
      if (save(b, old, before, after)) return true;
      continue;
    }
    f = e.up ? previous_field(after.layout, f) : next_field(after.layout, f);
  }
}

}  // namespace quillary::secondop

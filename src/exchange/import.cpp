/*
 * Reads a CSV or vCard file and appends its rows as entries to a data set. run_import decodes the
 * file to UTF-8, brings either format into the same Table, maps the columns to entry fields and
 * lets build_entry make a record of each row. Rows that cannot be stored are collected with their
 * reason, while the good ones gather in memory as master records and name index records. Only when
 * all rows are done are the files written, the master file last, because its size decides how many
 * entries the data set has. A dry run takes the same path but leaves the data set alone.
 */
#include "exchange/import.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "core/data_sets.h"
#include "core/date_stamp.h"
#include "core/entry_fields.h"
#include "core/entry_names.h"
#include "core/menu_settings.h"
#include "core/records.h"
#include "exchange/csv.h"
#include "exchange/entry_builder.h"
#include "exchange/mapping.h"
#include "exchange/text_in.h"
#include "exchange/vcard.h"
#include "platform/cp437.h"

namespace quillary::exchange {

namespace {

namespace fs = std::filesystem;
namespace m = core::master;

// The common form of both formats. A CSV row may be shorter or longer than the header; vcard_table
// makes its rows equal to it.
struct Table {
  std::vector<std::string> header;  // UTF-8
  std::vector<CsvRow> rows;         // fields UTF-8
};

// Changes the ASCII letters only ('A' is 65, 'a' is 97), so the bytes of longer UTF-8 characters
// pass through as they are.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// Opened as binary because the same function reads the fixed-length record files, where a changed
// line end would shift each record after it. An empty file gives an empty string; one that cannot
// be opened throws.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Skips blanks and line ends, then compares eleven characters without regard to case. A shorter
// text gives a shorter piece and so does not match.
bool looks_like_vcard(std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size() && (utf8[i] == ' ' || utf8[i] == '\r' || utf8[i] == '\n')) ++i;
  return lower(std::string(utf8.substr(i, 11))) == "begin:vcard";
}

// The cards as a table: one column per part of a card the import knows (the parts of N
// and ADR apart), then every other simple property by its name, so that the dry run shows
// them and --map can place them.
Table vcard_table(const std::vector<Vcard>& cards, long& several_addresses) {
  // These columns are there even if no card fills them, so they come first and in the same order
  // for each file.
  static const std::vector<std::string> kFixed = {
      "FN",       "N-FAMILY",     "N-GIVEN",    "N-ADDITIONAL", "N-PREFIX",
      "ORG",      "ADR-EXTENDED", "ADR-STREET", "ADR-LOCALITY", "ADR-REGION",
      "ADR-CODE", "ADR-COUNTRY",  "TEL",        "NOTE",         "CATEGORIES"};
  Table t;
  t.header = kFixed;
  std::map<std::string, std::size_t> col;
  for (std::size_t i = 0; i < kFixed.size(); ++i) col[kFixed[i]] = i;
  // Leaves out empty items, so no separator stands without a text on both sides: "Acme", "" and
  // "Sales" give "Acme, Sales".
  auto join = [](const std::vector<std::string>& items, const char* sep) {
    std::string out;
    for (const std::string& s : items) {
      if (s.empty()) continue;
      if (!out.empty()) out += sep;
      out += s;
    }
    return out;
  };
  for (const Vcard& card : cards) {
    CsvRow row;
    row.line = card.line;
    row.fields.resize(t.header.size());
    // A property name not met before adds a column to the whole table. The first value that is not
    // empty stays: of two NOTE properties in one card the second is dropped.
    auto set = [&](const std::string& name, const std::string& value) {
      auto it = col.find(name);
      if (it == col.end()) {
        it = col.emplace(name, t.header.size()).first;
        t.header.push_back(name);
      }
      if (row.fields.size() < t.header.size()) row.fields.resize(t.header.size());
      if (row.fields[it->second].empty()) row.fields[it->second] = value;
    };
    // The preferred address and telephone, else the first.
    const VcardProperty* adr = nullptr;
    const VcardProperty* tel = nullptr;
    int addresses = 0;
    // Chosen ahead of the main loop, since the preferred one may come later in the card. With a
    // plain ADR followed by two marked PREF the first of the marked ones is taken, as a preferred
    // one is not replaced again.
    for (const VcardProperty& p : card.properties) {
      if (p.name == "ADR") {
        ++addresses;
        if (!adr || (p.has_type("PREF") && !adr->has_type("PREF"))) adr = &p;
      } else if (p.name == "TEL") {
        if (!tel || (p.has_type("PREF") && !tel->has_type("PREF"))) tel = &p;
      }
    }
    // Counts cards, not addresses: a card with three adds one.
    if (addresses > 1) ++several_addresses;
    // One part of a structured property, its several values joined by a separator. A part the card
    // leaves out gives an empty string, so callers may ask for any index.
    auto comp = [](const VcardProperty& p, std::size_t i, const char* sep = " ") {
      std::string out;
      if (i < p.components.size())
        for (const std::string& s : p.components[i]) {
          if (s.empty()) continue;
          if (!out.empty()) out += sep;
          out += s;
        }
      return out;
    };
    for (const VcardProperty& p : card.properties) {
      if (p.name == "N") {
        set("N-FAMILY", comp(p, 0));
        set("N-GIVEN", comp(p, 1));
        set("N-ADDITIONAL", comp(p, 2));
        set("N-PREFIX", comp(p, 3));
      } else if (p.name == "ORG") {
        std::vector<std::string> parts;
        for (std::size_t i = 0; i < p.components.size(); ++i) parts.push_back(comp(p, i));
        set("ORG", join(parts, ", "));
      } else if (p.name == "CATEGORIES") {
        // The codes keep their places: "A,,C" is categories 1 and 3.
        std::string codes;
        if (!p.components.empty())
          for (std::size_t i = 0; i < p.components[0].size(); ++i)
            codes += (i ? "," : "") + p.components[0][i];
        set("CATEGORIES", codes);
      } else if (p.name == "ADR" || p.name == "TEL") {
        // These two are set after the loop from the chosen ones; set here, the first would win
        // whether preferred or not.
        continue;
      } else if (p.name != "BEGIN" && p.name != "END") {
        set(p.name, p.text());
      }
    }
    // A block entry of this system's export: its lines stand in X-QUILLARY-LINE-2 to 5.
    bool block = false;
    for (const VcardProperty& p : card.properties)
      if (p.name == "X-QUILLARY-FORMAT" && p.text() == "B") block = true;
    // The address of a block entry repeats the texts of its line properties, so it is passed over
    // to keep them from arriving twice.
    if (adr && !block) {
      // "12 Main St" and "Apt 4" on two lines give the street "12 Main St" and the extended part
      // "Apt 4"; with "Bldg C" already there it becomes "Bldg C Apt 4".
      std::string street = comp(*adr, 2), extended = comp(*adr, 1);
      // A street written on two lines: the second is the second street line.
      if (const std::size_t nl = street.find('\n'); nl != std::string::npos) {
        std::string rest = street.substr(nl + 1);
        street.erase(nl);
        extended = extended.empty() ? rest : extended + " " + rest;
      }
      std::string pobox = comp(*adr, 0);
      // The box has no column of its own. Box 17 without a street becomes the street "PO Box 17";
      // beside a street it goes to the end of the extended part.
      if (!pobox.empty()) {
        if (street.empty())
          street = "PO Box " + pobox;
        else
          extended = extended.empty() ? "PO Box " + pobox : extended + " PO Box " + pobox;
      }
      set("ADR-EXTENDED", extended);
      set("ADR-STREET", street);
      set("ADR-LOCALITY", comp(*adr, 3));
      set("ADR-REGION", comp(*adr, 4));
      set("ADR-CODE", comp(*adr, 5));
      set("ADR-COUNTRY", comp(*adr, 6));
    }
    if (tel) set("TEL", tel->text());
    t.rows.push_back(std::move(row));
  }
  // A later card may have added columns, so the rows made before it are widened now. After this no
  // card can fail the check for more fields than the header.
  for (CsvRow& r : t.rows) r.fields.resize(t.header.size());
  return t;
}

struct Reject {
  long line;
  std::string reason;
  std::vector<std::string> fields;  // the row as read (UTF-8)
};

// Keys data entry's duplicate check looks through, with the entry each names.
using KeyMap = std::unordered_map<std::string, long>;

// With a valid index the entries fall into two groups: the first index_count are in the name
// index, the rest in the additions file in the order of their numbers.
struct NameFiles {
  bool index_valid = false;
  long index_count = 0;
  KeyMap keys;
};

// Gathers the name keys of the entries already stored. With 120 entries and an index count of 100,
// the first 100 keys come from the name index and 20 from the additions; without a usable count
// they are worked out from the master records.
NameFiles existing_keys(const platform::FileSystem& files, const core::DataSetFiles& f,
                        long entries, const std::string& master_bytes) {
  NameFiles n;
  std::optional<long> count;
  try {
    const fs::path info = files.resolve(f.index_info);
    if (fs::exists(info)) {
      std::string first = read_file(info);
      first = first.substr(0, first.find('\n'));
      count = core::parse_index_info(first);
    }
  } catch (const std::exception&) {
    count.reset();
  }
  // A count above the number of entries cannot belong to this master file, so the index is then
  // not used at all.
  if (count && *count >= 0 && *count <= entries) {
    n.index_valid = true;
    n.index_count = *count;
    auto take = [&](const std::string& name, long records) {
      if (records <= 0) return;
      std::string bytes;
      try {
        bytes = read_file(files.resolve(name));
      } catch (const std::exception&) {
        return;
      }
      for (long i = 0; i < records; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * core::kNameIndexRecordLength;
        // Stops at the last whole record if the file is shorter than the count says.
        if (at + core::kNameIndexRecordLength > bytes.size()) break;
        const auto rec = core::NameIndexRecord::parse(
            std::string_view(bytes).substr(at, core::kNameIndexRecordLength));
        // emplace keeps the first entry of a key, so a duplicate is reported against the first one
        // met.
        n.keys.emplace(rec.key, rec.record);
      }
    };
    take(f.name_index, n.index_count);
    take(f.name_additions, entries - n.index_count);
    return n;
  }
  // No index to go by: the keys of the master file's entries themselves.
  for (long i = 0; i < entries; ++i) {
    const auto rec = core::MasterRecord::parse(
        std::string_view(master_bytes)
            .substr(static_cast<std::size_t>(i) * core::kMasterRecordLength,
                    core::kMasterRecordLength));
    // Entry numbers start at 1, the loop at 0. Free records are passed over, as their old names
    // must not count as duplicates.
    if (!rec.is_free()) n.keys.emplace(core::plain_name_key(rec), i + 1);
  }
  return n;
}

std::string csv_line(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    append_csv_field(out, fields[i]);
  }
  return out + "\r\n";
}

std::string show(std::string_view cp437) { return platform::cp437_to_utf8(core::rtrim(cp437)); }

// An entry as the dry run shows it: its fields with their short labels.
void show_entry(std::ostream& out, const core::MasterRecord& r, long number, long line,
                const core::FieldNames& names) {
  out << "  entry " << number << " (line " << line << "): ";
  if (r.is_block()) {
    out << "F/B";
    for (int i = 1; i <= 5; ++i) {
      const std::string l = show(r.get(m::block_line(i)));
      if (!l.empty()) out << " | line " << i << ": " << l;
    }
  } else {
    out << r.format_code() << " " << platform::cp437_to_utf8(core::entry_display_name(r));
    for (int f = 5; f <= 12; ++f) {
      const core::EntryField& e = core::entry_field(f);
      const std::string v = show(r.get(e.at));
      if (!v.empty()) out << " | " << e.label << ": " << v;
    }
  }
  for (int f = 13; f <= 22; ++f) {
    if (f == 21) continue;
    const core::EntryField& e = core::entry_field(f);
    if (r.is_block() && f == 20) continue;
    const std::string v = show(r.get(e.at));
    if (v.empty()) continue;
    // A field without a fixed label is a user field and is shown under the name this data set
    // gives it.
    const std::string label =
        e.label ? e.label : show(plain_field_name(names[static_cast<std::size_t>(e.user)]));
    out << " | " << label << ": " << v;
  }
  out << "\n";
}

}  // namespace

// Returns 0 when done, also if rows were rejected, 1 when a file cannot be read or written, and 2
// when the format or the column mapping asked for does not work.
int run_import(const platform::FileSystem& files, const ImportRequest& req,
               const platform::DateTime& today, std::ostream& out, std::ostream& err,
               ImportSummary* summary_out) {
  ImportSummary sum;
  // Hands over the summary on failure too, so the caller sees the counts reached so far.
  auto fail = [&](const std::string& why, int status = 1) {
    err << "quillary import: " << why << "\n";
    if (summary_out) *summary_out = sum;
    return status;
  };

  // The file, its encoding and its rows.
  std::string bytes;
  try {
    bytes = read_file(req.file);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  const std::string encoding = req.encoding.empty() ? detect_encoding(bytes) : req.encoding;
  std::string text;
  try {
    text = decode_to_utf8(bytes, encoding);
  } catch (const std::exception& e) {
    return fail(req.file.string() + ": " + e.what());
  }
  bytes.clear();
  std::string format = lower(req.format);
  // A format given by the user wins, then the file's extension, then its first characters; what is
  // none of these is read as CSV.
  if (format.empty()) {
    const std::string ext = lower(req.file.extension().string());
    format = (ext == ".vcf" || ext == ".vcard" || looks_like_vcard(text)) ? "vcard" : "csv";
  }
  Table table;
  long several_addresses = 0;
  char delimiter = ',';
  try {
    if (format == "vcard") {
      table = vcard_table(parse_vcards(text), several_addresses);
    } else if (format == "csv") {
      delimiter = detect_delimiter(text);
      table.rows = parse_csv(text, delimiter);
      // The first row is the header and must leave the rows, or it would be taken for an entry. An
      // empty file keeps an empty header.
      if (!table.rows.empty()) {
        table.header = std::move(table.rows.front().fields);
        table.rows.erase(table.rows.begin());
      }
    } else {
      return fail("--format " + req.format + ": csv or vcard", 2);
    }
  } catch (const std::exception& e) {
    return fail(req.file.string() + ": " + e.what());
  }
  text.clear();

  // The data set and what its files hold now.
  const core::DataSetFiles f = core::data_set_files(req.data_set);
  const bool exists = core::data_set_exists(files, req.data_set);
  core::FieldNames names = core::default_field_names();
  std::string master_bytes;
  long entries = 0;
  try {
    if (exists) {
      // The names are needed to match the headers, so unlike in the export a names file that
      // cannot be read ends the run.
      const fs::path names_path = files.resolve(f.field_names);
      if (fs::exists(names_path)) names = core::parse_field_names(read_file(names_path));
      master_bytes = read_file(files.resolve(f.master));
      entries = static_cast<long>(master_bytes.size() / core::kMasterRecordLength);
      // Cuts off a partial record at the end: a file of two and a half records counts as two
      // entries, and the first new record then starts on a record boundary.
      master_bytes.resize(static_cast<std::size_t>(entries) * core::kMasterRecordLength);
    }
  } catch (const std::exception& e) {
    return fail(std::string("data set ") + req.data_set + ": " + e.what());
  }

  Mapping mapping;
  try {
    mapping = map_columns(table.header, names, req.maps);
  } catch (const std::invalid_argument& e) {
    return fail(e.what(), 2);
  }
  // Without a name column no row could give a usable name, so the run ends here with one message
  // instead of a reject per row. An empty file is let through and ends with nothing read.
  bool names_mapped = false;
  for (Target t : mapping.columns)
    if (t == Target::kLast || t == Target::kFull || t == Target::kFirst || t == Target::kCompany)
      names_mapped = true;
  if (!table.header.empty() && !names_mapped)
    return fail("no column of " + req.file.string() +
                    " is a name (last name, full name or company): name one with --map "
                    "COLUMN=last or COLUMN=name",
                2);

  if (req.dry_run) {
    out << "Mapping of " << req.file.string() << " (" << (format == "vcard" ? "vCard" : "CSV")
        << ", " << encoding << ") to the entry fields of data set " << req.data_set << ":\n";
    for (std::size_t i = 0; i < table.header.size(); ++i) {
      out << "  \"" << table.header[i] << "\" -> "
          << (mapping.columns[i] == Target::kNone ? "(not used)" : target_key(mapping.columns[i]))
          << "\n";
    }
  }

  const core::Settings settings = core::load_settings(files);
  // Entry numbers go into the name index records as 16-bit values, so kMaxCapacity must not be
  // raised above 65535.
  const long capacity = std::min(settings.capacity, core::kMaxCapacity);
  NameFiles name_files = existing_keys(files, f, entries, master_bytes);
  KeyMap in_file;  // keys of this file's entries, with the line of each
  BuildSettings build;
  build.date_format = req.date_format;
  if (req.date_stamp)
    build.date_stamp = core::date_value(req.date_format, today.year, today.month, today.day);

  // One converter serves all rows, so its counts cover the whole file, rows rejected later
  // included.
  PcText pc;
  std::string new_records;
  std::string new_additions;
  std::vector<Reject> rejects;
  std::vector<std::pair<core::MasterRecord, long>> preview;
  sum.first_record = entries + 1;
  for (CsvRow& row : table.rows) {
    ++sum.read;
    bool extra = false;
    // Empty fields beyond the header, as left by commas at the end of a line, are tolerated; one
    // with text has no column to go to, so the row is rejected rather than lose it.
    for (std::size_t i = table.header.size(); i < row.fields.size(); ++i)
      if (!row.fields[i].empty()) extra = true;
    if (extra) {
      // The parts of a braced list are evaluated from left to right, so the number of fields is
      // taken before the fields are moved away.
      rejects.push_back({row.line,
                         "the row has " + std::to_string(row.fields.size()) +
                             " fields, the header " + std::to_string(table.header.size()),
                         std::move(row.fields)});
      continue;
    }
    Answers a;
    // A row that ends early leaves its missing columns unmarked in given, as if the file did not
    // have them.
    for (std::size_t i = 0; i < mapping.columns.size() && i < row.fields.size(); ++i) {
      const Target t = mapping.columns[i];
      if (t == Target::kNone) continue;
      a.given[static_cast<std::size_t>(t)] = true;
      std::string& field = row.fields[i];
      // A street written on two lines in one field: the second is the second street line.
      if (t == Target::kStreet && a[Target::kStreet].empty()) {
        if (const std::size_t nl = field.find_first_of("\r\n"); nl != std::string::npos) {
          // Skips the whole line end, so CR LF counts as one break and the second line does not
          // start with a line feed.
          std::size_t rest = field.find_first_not_of("\r\n", nl);
          if (rest != std::string::npos && a[Target::kStreet2].empty()) {
            a[Target::kStreet2] = pc.convert(field.substr(rest));
            a.given[static_cast<std::size_t>(Target::kStreet2)] = true;
          }
          a[t] = pc.convert(field.substr(0, nl));
          continue;
        }
      }
      // Several columns may be mapped to one field; the first one with text wins, and later ones
      // only fill a field still empty.
      if (a[t].empty()) a[t] = pc.convert(field);
    }
    BuiltEntry e = build_entry(a, build);
    if (!e.problem.empty()) {
      rejects.push_back({row.line, e.problem, std::move(row.fields)});
      continue;
    }
    // Must be made by the same function as the keys in existing_keys, or equal names would not
    // meet.
    const std::string key = core::plain_name_key(e.record);
    // Entries of the data set are checked before those of this file. When duplicates are kept
    // neither check runs, and the duplicate count stays 0.
    if (!req.keep_duplicates) {
      if (auto it = name_files.keys.find(key); it != name_files.keys.end()) {
        ++sum.duplicates;
        rejects.push_back({row.line,
                           "duplicate of entry " + std::to_string(it->second) +
                               " (the same name key): not stored",
                           std::move(row.fields)});
        continue;
      }
      if (auto it = in_file.find(key); it != in_file.end()) {
        ++sum.duplicates;
        rejects.push_back({row.line,
                           "duplicate of line " + std::to_string(it->second) +
                               " of this file (the same name key): not stored",
                           std::move(row.fields)});
        continue;
      }
    }
    // Counts stored rows only, so rejected ones leave no gaps: with 120 entries and 3 rows stored
    // so far the next is 124.
    const long number = entries + sum.stored + 1;
    if (number > capacity) {
      // The loop goes on when the data set is full, so that each row left over is listed with its
      // reason.
      rejects.push_back(
          {row.line,
           "the data set is full: its capacity is " + std::to_string(capacity) + " entries",
           std::move(row.fields)});
      continue;
    }
    // Entered only once the row is sure to be stored; a rejected row must not make a later one
    // with the same name a duplicate.
    in_file.emplace(key, row.line);
    if (e.middle_shortened) ++sum.middle_shortened;
    // Both strings grow together, one record each per entry, so the two files stay in the same
    // order.
    new_records += e.record.format();
    new_additions += core::NameIndexRecord{key, static_cast<std::uint16_t>(number)}.format();
    if (static_cast<int>(preview.size()) < req.preview) preview.emplace_back(e.record, row.line);
    ++sum.stored;
  }
  // The list holds the duplicates as well, which the summary counts apart: 25 rows, 10 of them
  // duplicates, leave 15 rejected.
  sum.rejected = static_cast<long>(rejects.size()) - sum.duplicates;
  sum.transliterated = pc.transliterated();
  sum.replaced = pc.replaced();

  if (req.dry_run && !preview.empty()) {
    out << "The first entries as they would be stored:\n";
    for (std::size_t i = 0; i < preview.size(); ++i)
      show_entry(out, preview[i].first, entries + 1 + static_cast<long>(i), preview[i].second,
                 names);
  }

  // The rejects report: the rows as read, after their line and the reason.
  std::string report;
  if (req.rejects) {
    std::vector<std::string> head = {"Line", "Reason"};
    head.insert(head.end(), table.header.begin(), table.header.end());
    report += csv_line(head);
    for (const Reject& r : rejects) {
      // The fields keep the order of the header behind the two added columns, so a row can be
      // compared with the source file.
      std::vector<std::string> row = {std::to_string(r.line), r.reason};
      row.insert(row.end(), r.fields.begin(), r.fields.end());
      report += csv_line(row);
    }
  } else if (!rejects.empty()) {
    constexpr std::size_t kShown = 20;
    for (std::size_t i = 0; i < rejects.size() && i < kShown; ++i)
      err << "line " << rejects[i].line << ": " << rejects[i].reason << "\n";
    if (rejects.size() > kShown)
      err << "... and " << rejects.size() - kShown
          << " more rows not stored (--rejects FILE lists them all)\n";
  }

  try {
    if (!req.dry_run && sum.stored > 0) {
      // The new files take the old ones' places by a rename, which would put a file of its
      // own where a link stands: the system writes through no link, so it refuses.
      for (const std::string& name : {f.master, f.name_additions, f.index_info})
        if (fs::is_symlink(files.resolve(name)))
          throw std::runtime_error(name +
                                   " is a symbolic link, which the import does not "
                                   "replace");
      // Comes after the check for links, so a refused import does not create the data set first.
      if (!exists) core::create_data_set(files, req.data_set);
      platform::AtomicFile master(files.resolve(f.master));
      // The file is written anew as a whole: the old records, cut to whole ones above, then the
      // new ones.
      master.write(master_bytes);
      master.write(new_records);
      std::optional<platform::AtomicFile> additions, info;
      // A data set without entries can start its name files from nothing. One with entries but no
      // usable index gets neither file written, since the additions alone would not cover the
      // older entries.
      const bool fresh = !name_files.index_valid && entries == 0;
      if (name_files.index_valid || fresh) {
        std::string old;
        if (name_files.index_valid) {
          try {
            old = read_file(files.resolve(f.name_additions));
          } catch (const std::exception&) {
            old.clear();
          }
        }
        const long kept = entries - name_files.index_count;
        // Brings the old additions to exactly one record per entry after the index, cutting or
        // filling with blanks. With 120 entries and 100 in the index that is 20 records, so the
        // record for entry 121 lands in the 21st place, where a reader counting from the index
        // looks for it.
        old.resize(static_cast<std::size_t>(kept) * core::kNameIndexRecordLength, ' ');
        additions.emplace(files.resolve(f.name_additions));
        additions->write(old);
        additions->write(new_additions);
        if (fresh) {
          info.emplace(files.resolve(f.index_info));
          // An index count of 0 says that all entries are to be found in the additions file.
          info->write(core::index_info_line(0));
        }
      }
      // Written before anything is committed, so a report that cannot be written stops the import
      // while the old files are still in place.
      if (req.rejects) {
        std::ofstream r(*req.rejects, std::ios::binary | std::ios::trunc);
        r << report;
        r.flush();
        if (!r)
          throw std::runtime_error("cannot write the rejects report " + req.rejects->string());
      }
      // The master file goes last. The number of entries comes from its size, so additions already
      // in place beyond that number are not read until the new master is there.
      if (info) info->commit();
      if (additions) additions->commit();
      master.commit();
    } else if (req.rejects) {
      // A dry run, or a run in which no row could be stored, still gives the report asked for.
      std::ofstream r(*req.rejects, std::ios::binary | std::ios::trunc);
      r << report;
      r.flush();
      if (!r) throw std::runtime_error("cannot write the rejects report " + req.rejects->string());
    }
  } catch (const std::exception& e) {
    // Reset before fail copies the summary, so that the caller is not told of entries that were
    // not stored.
    sum.stored = 0;
    return fail(std::string(e.what()) + "; nothing was stored, data set " + req.data_set +
                " is as it was");
  }

  out << (req.dry_run ? "Dry run, nothing stored. " : "") << "Read " << sum.read
      << (format == "vcard" ? " cards" : " rows") << ": " << sum.stored
      << (req.dry_run ? " would be stored" : " stored");
  // With 120 entries before and 3 stored this reads "entries 121 to 123"; with none stored the
  // range would run backwards, so it is left out.
  if (sum.stored > 0)
    out << " (entries " << sum.first_record << " to " << sum.first_record + sum.stored - 1 << ")";
  out << ", " << sum.duplicates << (sum.duplicates == 1 ? " duplicate" : " duplicates")
      << (req.keep_duplicates ? "" : " skipped") << ", " << sum.rejected << " rejected; "
      << sum.transliterated << " characters transliterated, " << sum.replaced
      << " replaced by \"?\".\n";
  if (sum.middle_shortened > 0)
    out << sum.middle_shortened << " middle names were kept as their initial.\n";
  if (several_addresses > 0)
    out << several_addresses
        << " cards had more than one address: the preferred one (else the first) was taken.\n";
  // A dry run has already shown these columns as "(not used)" in its mapping.
  if (!mapping.unused.empty() && !req.dry_run) {
    out << "Columns not used:";
    for (std::size_t i : mapping.unused) out << " \"" << table.header[i] << "\"";
    out << " (--map COLUMN=FIELD places one).\n";
  }
  if (req.rejects) out << "Rows not stored are listed in " << req.rejects->string() << ".\n";
  if (summary_out) *summary_out = sum;
  return 0;
}

}  // namespace quillary::exchange

/*
 * Turns the entries of one data set into a single CSV or vCard text and writes it to a file or to
 * the output stream. run_export opens a session on the data set, takes the records one after
 * another from the entry source, drops those it does not export and hands the rest to csv_entry or
 * vcard_entry, which append to the same string. Nothing is written until that string is complete,
 * so a failure while reading leaves an existing output file untouched. The CSV header and the CSV
 * rows both follow the order of kColumns, which keeps them in step.
 */
#include "exchange/export.h"

#include <fstream>
#include <memory>

#include "core/data_sets.h"
#include "core/records.h"
#include "core/session.h"
#include "exchange/csv.h"
#include "exchange/mapping.h"
#include "exchange/vcard.h"
#include "platform/cp437.h"
#include "platform/headless/headless_console.h"
#include "run/entry_source.h"

namespace quillary::exchange {

namespace {

namespace m = core::master;

// Record fields are padded to a fixed width, so the blanks at the end are cut before the
// conversion to UTF-8; a field of blanks gives an empty string, which the tests for empty values
// below count on.
std::string text(const core::MasterRecord& r, core::MasterField f) {
  return platform::cp437_to_utf8(core::rtrim(r.get(f)));
}
std::string utf8(std::string_view cp437) { return platform::cp437_to_utf8(core::rtrim(cp437)); }

// The order of the CSV columns. A column added here gets its header from csv_header at once, but
// stays empty until csv_entry fills it.
constexpr Target kColumns[] = {Target::kFormat, Target::kLast,   Target::kFirst, Target::kMiddle,
                               Target::kFull,   Target::kLine2,  Target::kLine3, Target::kStreet,
                               Target::kCity,   Target::kState,  Target::kZip,   Target::kArea,
                               Target::kPhone,  Target::kUser1,  Target::kUser2, Target::kUser3,
                               Target::kDate,   Target::kCat1,   Target::kCat2,  Target::kCat3,
                               Target::kTitle,  Target::kAccount};

// Each header is tried against the import's own lookup. If the data set calls its first user field
// "City", that header would be read as the city column, so the default name of the user field is
// written instead.
std::vector<std::string> csv_header(const core::FieldNames& names) {
  std::vector<std::string> head;
  for (Target t : kColumns) {
    std::string h = export_header(t, names);
    // A user field named like another column would be read back as that column.
    if (target_for_header(h, names) != t) h = export_header(t, core::FieldNames{});
    head.push_back(h);
  }
  return head;
}

// Fills one slot per column and writes them all, so each row has as many fields as the header;
// what does not apply to the entry's format stays empty.
void csv_entry(std::string& out, const core::MasterRecord& r) {
  std::vector<std::string> v(std::size(kColumns));
  auto at = [&](Target t) -> std::string& {
    for (std::size_t i = 0; i < std::size(kColumns); ++i)
      if (kColumns[i] == t) return v[i];
    // Reached only for a target that kColumns lacks; each target asked for below is in the list.
    return v[0];
  };
  if (r.is_block()) {
    at(Target::kFormat) = "B";
    at(Target::kFull) = text(r, m::block_line(1));
    at(Target::kLine2) = text(r, m::block_line(2));
    at(Target::kLine3) = text(r, m::block_line(3));
    at(Target::kStreet) = text(r, m::block_line(4));
    at(Target::kCity) = text(r, m::block_line(5));
  } else {
    at(Target::kFormat) = std::string(1, r.format_code());
    // The name field of an 'L' entry is a packed key, which must be unpacked into its parts; in
    // the other entries it is the name as written and goes out whole.
    if (r.format_code() == 'L') {
      const core::PersonName n = core::unpack_name_key(r.get(m::kName));
      at(Target::kLast) = utf8(n.last);
      at(Target::kFirst) = utf8(n.first);
      at(Target::kMiddle) = utf8(n.middle);
    } else {
      at(Target::kFull) = text(r, m::kName);
    }
    at(Target::kLine2) = text(r, m::kLine2);
    at(Target::kLine3) = text(r, m::kLine3);
    at(Target::kStreet) = text(r, m::kStreet);
    at(Target::kCity) = text(r, m::kCity);
    at(Target::kState) = text(r, m::kState);
    at(Target::kZip) = text(r, m::kZip);
    at(Target::kArea) = text(r, m::kArea);
    at(Target::kPhone) = text(r, m::kPhone);
    at(Target::kTitle) = text(r, m::kTitle);
  }
  at(Target::kUser1) = text(r, m::kUser1);
  at(Target::kUser2) = text(r, m::kUser2);
  at(Target::kUser3) = text(r, m::kUser3);
  at(Target::kDate) = text(r, m::kDate);
  at(Target::kCat1) = text(r, m::kCat1);
  at(Target::kCat2) = text(r, m::kCat2);
  at(Target::kCat3) = text(r, m::kCat3);
  at(Target::kAccount) = text(r, m::kAccount);
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += ',';
    append_csv_field(out, v[i]);
  }
  out += "\r\n";
}

void vcard_entry(std::string& out, const core::MasterRecord& r) {
  auto line = [&](const std::string& l) { append_folded(out, l); };
  // Writes a property only when it has a value, so that blank fields leave no empty lines in the
  // card.
  auto x = [&](const char* name, const std::string& value) {
    if (!value.empty()) line(std::string(name) + ":" + vcard_escape(value, false));
  };
  line("BEGIN:VCARD");
  line("VERSION:4.0");
  if (r.is_block()) {
    const std::string l1 = text(r, m::block_line(1));
    line("FN:" + vcard_escape(l1, false));
    line("N:;;;;");
    // Blank lines are left out of the street, so it no longer tells which line a text stood on;
    // the X-QUILLARY-LINE properties below keep the numbers.
    std::string street;
    for (int i = 2; i <= 4; ++i) {
      const std::string l = text(r, m::block_line(i));
      if (l.empty()) continue;
      if (!street.empty()) street += "\n";
      street += l;
    }
    // ADR has seven parts: box, extended address, street, locality, region, code and country. The
    // semicolons hold the places of the five that stay empty here.
    line("ADR:;;" + vcard_escape(street) + ";" + vcard_escape(text(r, m::block_line(5))) + ";;;");
    // The five lines as they stand, which this system's import takes back as a block entry.
    x("X-QUILLARY-FORMAT", "B");
    for (int i = 2; i <= 5; ++i)
      x(("X-QUILLARY-LINE-" + std::to_string(i)).c_str(), text(r, m::block_line(i)));
  } else {
    if (r.format_code() == 'L') {
      const core::PersonName n = core::unpack_name_key(r.get(m::kName));
      std::string fn = utf8(n.first);
      // The blank goes in only after text already there: ANN, B and LEE give "ANN B. LEE", and a
      // last name alone gets no blank in front.
      if (!n.middle.empty()) fn += (fn.empty() ? "" : " ") + utf8(n.middle) + ".";
      fn += (fn.empty() ? "" : " ") + utf8(n.last);
      line("FN:" + vcard_escape(fn, false));
      line("N:" + vcard_escape(utf8(n.last)) + ";" + vcard_escape(utf8(n.first)) + ";" +
           vcard_escape(utf8(n.middle)) + ";;");
    } else {
      line("FN:" + vcard_escape(text(r, m::kName), false));
      line("N:;;;;");
      x("X-QUILLARY-FORMAT", "F");
    }
    if (!text(r, m::kLine2).empty()) line("ORG:" + vcard_escape(text(r, m::kLine2)));
    // In the order of the ADR parts from the second to the sixth. The 2nd line is not among them,
    // as it goes out as ORG.
    const std::string adr[] = {text(r, m::kLine3), text(r, m::kStreet), text(r, m::kCity),
                               text(r, m::kState), text(r, m::kZip)};
    bool any = false;
    for (const std::string& s : adr) any = any || !s.empty();
    if (any)
      line("ADR:;" + vcard_escape(adr[0]) + ";" + vcard_escape(adr[1]) + ";" +
           vcard_escape(adr[2]) + ";" + vcard_escape(adr[3]) + ";" + vcard_escape(adr[4]) + ";");
    const std::string area = text(r, m::kArea), phone = text(r, m::kPhone);
    // Area 415 and phone 555-1234 become "415 555-1234"; without an area the phone stands alone.
    if (!phone.empty() || !area.empty())
      line("TEL;VALUE=text:" + vcard_escape(area.empty() ? phone : area + " " + phone, false));
    x("X-QUILLARY-TITLE-CODE", text(r, m::kTitle));
  }
  x("NOTE", text(r, m::kUser1));
  x("X-QUILLARY-USER2", text(r, m::kUser2));
  x("X-QUILLARY-USER3", text(r, m::kUser3));
  x("X-QUILLARY-DATE", text(r, m::kDate));
  std::string cats;
  for (core::MasterField f : {m::kCat1, m::kCat2, m::kCat3}) {
    // The codes by their place: a blank code before a given one is kept as "".
    cats += (f.from == m::kCat1.from ? "" : ",") + vcard_escape(text(r, f));
  }
  // Three codes are always joined by two commas, so ",," means that all three are blank and the
  // property is left out. Codes A, blank and C give "A,,C".
  if (cats != ",,") line("CATEGORIES:" + cats);
  x("X-QUILLARY-ACCOUNT", text(r, m::kAccount));
  line("END:VCARD");
}

}  // namespace

int run_export(const platform::Config& config, const ExportRequest& req, std::ostream& out,
               std::ostream& err, long* exported) {
  auto fail = [&](const std::string& why) {
    err << "quillary export: " << why << "\n";
    return 1;
  };
  // The session needs a console; this one has an empty script, as the export asks for no keys.
  core::Session s(config, std::make_unique<platform::HeadlessConsole>(
                              std::vector<platform::ScriptItem>{}, std::filesystem::path{}));
  if (!core::data_set_exists(s.files, req.data_set))
    return fail("there is no data set " + req.data_set + " in " + config.data_dir.string());
  // Must come before the files are used below: it sets the file names in s.state for this data
  // set.
  core::set_data_set_files(s.state, req.data_set);
  core::FieldNames names = core::default_field_names();
  // The names serve only the header row, so a names file that cannot be read does not stop the
  // export; the default names stay in force.
  try {
    const auto p = s.files.resolve(s.state.field_names_file);
    if (std::filesystem::exists(p))
      names = core::parse_field_names(platform::TextReader::read_all(p));
  } catch (const std::exception&) {
  }
  run::EntrySourceSettings settings;
  settings.master_order = !req.selection;
  settings.whole_master_in_memory = true;
  if (req.selection) {
    const std::uint64_t bytes = s.files.size(s.state.selection_index_file);
    if (bytes == 0)
      return fail("data set " + req.data_set +
                  " has no selection index: make a selection first (a listing or label run)");
    // The index is a run of fixed-length records, so its size gives the number of entries to read;
    // a partial record at the end is not counted.
    settings.entry_count = static_cast<long>(bytes / core::kSelectionRecordLength);
  }
  std::string doc;
  const bool csv = req.format == "csv";
  if (csv) {
    const std::vector<std::string> head = csv_header(names);
    for (std::size_t i = 0; i < head.size(); ++i) {
      if (i) doc += ',';
      append_csv_field(doc, head[i]);
    }
    doc += "\r\n";
  }
  long count = 0;
  {
    // The source lives in a block of its own, so it is gone before the output is written.
    run::EntrySource source(s, settings);
    source.open(0);
    core::MasterRecord rec;
    long number = 0;
    while (source.next(rec, number)) {
      // Entries that are not active or have another format code are passed over and not counted,
      // so the count reported is that of the entries written.
      if (rec.active_code() != 'A') continue;
      if (rec.format_code() != 'L' && rec.format_code() != 'F') continue;
      if (csv)
        csv_entry(doc, rec);
      else
        vcard_entry(doc, rec);
      ++count;
    }
  }
  try {
    if (req.output) {
      platform::write_file_atomic(*req.output, doc);
    } else {
      out << doc;
      // Flushed here so that a write error shows in the stream's state while it can still be
      // reported.
      out.flush();
      if (!out) return fail("cannot write the standard output");
    }
  } catch (const std::exception& e) {
    // The file error names the file alone; the whole path tells which folder is wrong.
    if (!req.output) return fail(e.what());
    return fail("cannot write " + req.output->string() + " (" + e.what() + ")");
  }
  if (req.output)
    err << "quillary export: " << count << " entries of data set " << req.data_set << " to "
        << req.output->string() << "\n";
  // Set on success alone; after a failure the caller's variable keeps its old value.
  if (exported) *exported = count;
  return 0;
}

}  // namespace quillary::exchange

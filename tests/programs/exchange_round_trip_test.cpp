// Export and import together: a data set exported and imported into a new one gives the
// same records; the export's own form; the selection; and the name files an import leaves,
// which data entry's duplicate check reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/records.h"
#include "exchange/export.h"
#include "programs/entryed/duplicate_search.h"
#include "support/exchange_run.h"
#include "support/files.h"

namespace quillary::exchange {
namespace {

namespace m = core::master;
using tests::import_bytes;
using tests::TestSession;

// Runs the export in this process with the session's configuration and returns its exit status,
// which the tests expect to be 0 on success and 1 on failure. The output lands in the session's
// own folder. Error text is copied only if the caller passes err_text; the normal output is
// dropped.
int export_to(TestSession& t, const std::string& set, const std::string& format,
              const std::string& file, bool selection = false, std::string* err_text = nullptr) {
  ExportRequest r;
  r.data_set = set;
  r.format = format;
  r.selection = selection;
  r.output = t.path(file);
  std::ostringstream out, err;
  const int status = run_export(t.session().config, r, out, err);
  if (err_text) *err_text = err.str();
  return status;
}

// The name goes in packed as one key, and the entry is made active because the export leaves out
// an entry marked "D", as the CSV test shows.
core::MasterRecord entry_l(const char* last, const char* first, const char* middle) {
  core::MasterRecord r;
  r.set(m::kFormat, "L");
  r.set(m::kName, core::pack_name_key(core::PersonName{last, first, middle}));
  r.set(m::kActive, "A");
  return r;
}

// One name-file record: the key fitted to 25 characters, then the record number. The tests step
// through such files 29 bytes at a time.
std::string additions_record(const char* key, std::uint16_t record) {
  return core::NameIndexRecord{core::fit(key, 25), record}.format();
}

// Joins the records in their order, so one string comparison checks content, number and order at
// once.
std::string bytes_of(const std::vector<core::MasterRecord>& records) {
  std::string out;
  for (const auto& r : records) out += r.format();
  return out;
}

TEST(RoundTrip, TheDemoDataSetComesBackByteForByteThroughCsvAndVcard) {
  TestSession t;
  const std::string demo = tests::read_bytes(std::string(QUILLARY_SOURCE_DIR) + "/data/DEMO.1");
  t.write_file("DEMO.1", demo);
  t.write_file("DEMO.2", tests::read_bytes(std::string(QUILLARY_SOURCE_DIR) + "/data/DEMO.2"));
  std::string want;
  long blocks = 0;
  // Walks whole 255-byte records only; a shorter tail is skipped. With 600 bytes the records at 0
  // and 255 are read, and 510 fails because 765 is past the end.
  for (std::size_t i = 0; i + 255 <= demo.size(); i += 255) {
    const auto r = core::MasterRecord::parse(std::string_view(demo).substr(i, 255));
    // Entries with another code are not expected back, so the copy may number its entries
    // differently from the demo.
    if (r.active_code() != 'A') continue;
    want += r.format();
    // is_block() counts as 0 or 1, so this is the number of active block entries.
    blocks += r.is_block();
  }
  ASSERT_GT(blocks, 0);  // the demo holds block entries, which must come back too
  for (const std::string format : {"csv", "vcard"}) {
    SCOPED_TRACE(format);
    ASSERT_EQ(export_to(t, "DEMO", format, "demo." + format), 0);
    ImportRequest r;
    // Each format imports into its own new data set. An import adds to the records already there,
    // so a shared name would put the second copy behind the first.
    r.data_set = format == "csv" ? "RTCSV" : "RTVCARD";
    r.keep_duplicates = true;  // the demo has entries of the same name
    // A date put in by the import would differ from the demo's bytes.
    r.date_stamp = false;
    const auto o = import_bytes(t, t.read_file("demo." + format), r, "copy." + format);
    EXPECT_EQ(o.summary.rejected, 0) << o.err;
    EXPECT_EQ(bytes_of(o.records), want);
  }
}

TEST(Export, CsvIsUtf8WithTheDataSetsFieldNames) {
  TestSession t;
  core::FieldNames names = core::default_field_names();
  // The name's dots and its "(17)." must not reach the header line: this field is expected there
  // as plain "Birthday".
  names[1] = core::fit("Birthday.......(17).", 20);
  t.write_file("SET.2", core::format_field_names(names));
  // 0x81 and 0x94 are ü and ö in the DOS code page; the expected text has them as the UTF-8 pairs
  // C3 BC and C3 B6.
  core::MasterRecord a = entry_l("M\x81ller", "J\x94rg", "K");
  // The leading zero must survive, so the ZIP code has to be handled as text and not as a number.
  a.set(m::kZip, "02134");
  // Leading blanks make the export quote this field; the comma in the street below does the same
  // there.
  a.set(m::kUser1, "  two blanks");
  a.set(m::kStreet, "1 Elm St, Apt 2");
  core::MasterRecord deleted = entry_l("Gone", "Bob", "");
  deleted.set(m::kActive, "D");
  core::MasterRecord block;
  block.set(m::kFormat, "F");
  block.set(m::block_line(1), "The Tolliver Family");
  block.set(m::block_line(5), "Kingston");
  block.set(m::kTitle, std::string(1, core::kBlockTitleCode));
  block.set(m::kActive, "A");
  t.write_file("SET.1", a.format() + deleted.format() + block.format());
  ASSERT_EQ(export_to(t, "SET", "csv", "out.csv"), 0);
  // Every row has the header's 22 columns, empty ones included, and ends in CR LF. The deleted
  // entry gives no row, not even an empty one.
  EXPECT_EQ(
      t.read_file("out.csv"),
      "Format,Last Name,First Name,Middle Initial,Full Name,2nd Line,3rd Line,Street,City,"
      "State,ZIP Code,Area Code,Phone,Birthday,Miscell.#-1,Miscell.#-2,Date,Category-1-Code,"
      "Category-2-Code,Category-3-Code,Title Code,Account-No\r\n"
      "L,M\xC3\xBCller,J\xC3\xB6rg,K,,,,\"1 Elm St, Apt 2\",,,02134,,,\"  two blanks\",,,,,,,,"
      "\r\n"
      "B,,,,The Tolliver Family,,,,Kingston,,,,,,,,,,,,,\r\n");
}

TEST(Export, AnOutputThatCannotBeWrittenIsNamedWhole) {
  // The file's name alone ("out.csv", or nothing for a folder) would not tell which
  // folder is missing.
  TestSession t;
  // The data set itself is good, so the status 1 can come only from the output path.
  t.write_file("SET.1", entry_l("Doe", "Jane", "").format());
  for (const char* file : {"nofolder/out.csv", "out/"}) {
    SCOPED_TRACE(file);
    // Here the folder does exist, but the path names no file in it.
    if (std::string(file) == "out/") std::filesystem::create_directory(t.path("out"));
    std::string err;
    EXPECT_EQ(export_to(t, "SET", "csv", file, false, &err), 1);
    EXPECT_NE(err.find("cannot write " + t.path(file).string()), std::string::npos) << err;
  }
}

TEST(Export, TheSelectionInItsOrderAndVcardLines) {
  TestSession t;
  core::MasterRecord a = entry_l("Ames", "Pat", ""), b = entry_l("Bell", "Lou", "R");
  b.set(m::kArea, "617");
  b.set(m::kPhone, "5550134");
  b.set(m::kCat1, "A");
  b.set(m::kCat3, "C");
  // Three entries stand in the master file, and the selection takes number 3, then number 2. Entry
  // 1 must not appear, and Kim Cole must come before Lou Bell.
  t.write_file("SET.1", a.format() + b.format() + entry_l("Cole", "Kim", "").format());
  core::SelectionRecord s3{3}, s2{2};
  t.write_file("SET.7", s3.format() + s2.format() + core::SelectionRecord::end_record());
  ASSERT_EQ(export_to(t, "SET", "vcard", "sel.vcf", true), 0);
  // A middle initial gets a full stop in FN but not in N. The empty second category keeps its
  // place in "A,,C", so the third is not taken for the second.
  EXPECT_EQ(t.read_file("sel.vcf"),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Kim Cole\r\nN:Cole;Kim;;;\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Lou R. Bell\r\nN:Bell;Lou;R;;\r\n"
            "TEL;VALUE=text:617 5550134\r\nCATEGORIES:A,,C\r\nEND:VCARD\r\n");
  // An empty selection file counts as no selection at all: the export fails instead of writing a
  // file without entries.
  t.write_file("SET.7", "");
  std::string err;
  EXPECT_EQ(export_to(t, "SET", "csv", "none.csv", true, &err), 1);
  EXPECT_NE(err.find("has no selection index"), std::string::npos) << err;
}

TEST(ImportNameFiles, DuplicatesAgainstTheIndexAndDataEntrySeesTheImportedEntries) {
  TestSession t;
  // Entry 1 is in the sorted name index, entry 2 among the additions.
  t.write_file("SET.1",
               entry_l("SMITH", "JOHN", "").format() + entry_l("DOE", "JANE", "").format());
  t.write_file("SET.2", core::format_field_names(core::default_field_names()));
  // The 1 agrees with the single key in SET.4; entry 2 is known only through SET.6.
  t.write_file("SET.3", core::index_info_line(1));
  // Last and first name run together in the key. The sorted index is closed by a sentinel, while
  // the additions file below has none.
  t.write_file("SET.4", core::NameIndexRecord{core::fit("SMITHJOHN", 25), 1}.format() +
                            core::name_index_sentinel());
  t.write_file("SET.6", core::NameIndexRecord{core::fit("DOEJANE", 25), 2}.format());
  ImportRequest r;
  r.data_set = "SET";
  const auto o = import_bytes(t, "Last,First\r\nSMITH,JOHN\r\nROE,RICK\r\nDOE,JANE\r\n", r);
  EXPECT_EQ(o.summary.stored, 1);
  EXPECT_EQ(o.summary.duplicates, 2);
  EXPECT_NE(o.err.find("line 2: duplicate of entry 1"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("line 4: duplicate of entry 2"), std::string::npos) << o.err;
  // The one new entry is appended as number 3, after the two that were there.
  ASSERT_EQ(o.records.size(), 3u);
  EXPECT_EQ(o.records[2].get(m::kName), core::pack_name_key(core::PersonName{"ROE", "RICK", ""}));

  // The additions file holds the new key after the old one, as data entry would write it.
  const std::string adds = t.read_file("SET.6");
  ASSERT_EQ(adds.size(), 2 * core::kNameIndexRecordLength);
  // Skipping the first 29 bytes leaves just the new record.
  EXPECT_EQ(adds.substr(29), additions_record("ROERICK", 3));
  const std::string index = t.read_file("SET.4");
  // Record numbers start at 1, so n = 2 reads from offset 29. The inner lambda holds its own copy
  // of the file text.
  auto reader = [](const std::string& file) {
    return [file](long n) { return file.substr(static_cast<std::size_t>(n - 1) * 29, 29); };
  };
  // Data entry's own search gets one index record and 3 - 1 = 2 additions, so it must look in the
  // second addition to find entry 3.
  const entryed::DuplicateHit hit =
      entryed::find_duplicate("ROERICK", 1, 3 - 1, reader(index), reader(adds));
  EXPECT_TRUE(hit.found);
  EXPECT_EQ(hit.record, 3);

  // Importing the same file again finds every name.
  const auto again = import_bytes(t, "Last,First\r\nSMITH,JOHN\r\nROE,RICK\r\nDOE,JANE\r\n", r);
  // ROE is now found through the key the first import added, and the additions file must stay as
  // it was, without a second key.
  EXPECT_EQ(again.summary.stored, 0);
  EXPECT_EQ(again.summary.duplicates, 3);
  EXPECT_EQ(t.read_file("SET.6"), adds);
}

TEST(ImportNameFiles, WithoutAnIndexTheMasterFileIsCheckedAndTheNameFilesLeftAlone) {
  TestSession t;
  // Only the master file exists, so SMITH can be recognised only from the entries themselves.
  t.write_file("SET.1", entry_l("SMITH", "JOHN", "").format());
  ImportRequest r;
  r.data_set = "SET";
  const auto o = import_bytes(t, "Last,First\r\nSMITH,JOHN\r\nROE,RICK\r\n", r);
  EXPECT_EQ(o.summary.duplicates, 1);
  EXPECT_EQ(o.summary.stored, 1);
  // An additions file made here would hold ROE alone and leave out entry 1, so none may appear.
  EXPECT_FALSE(std::filesystem::exists(t.path("SET.6")));
  EXPECT_FALSE(std::filesystem::exists(t.path("SET.3")));

  // A new data set gets the name files data entry would have made for it.
  r.data_set = "FRESH";
  const auto n = import_bytes(t, "Last,First\r\nROE,RICK\r\n", r);
  EXPECT_EQ(n.summary.stored, 1);
  // The index is still empty, so its count is 0; the first key goes to the additions as record 1.
  EXPECT_EQ(t.read_file("FRESH.3"), core::index_info_line(0));
  EXPECT_EQ(t.read_file("FRESH.6"), additions_record("ROERICK", 1));
}

}  // namespace
}  // namespace quillary::exchange

// CSV files imported into a new data set: the records data entry would store for the same
// answers, the rows refused with their reasons, and the dry run.
#include <gtest/gtest.h>

#include "core/records.h"
#include "support/exchange_run.h"

namespace quillary::exchange {
namespace {

namespace m = core::master;
using tests::import_bytes;
using tests::TestSession;

struct Field {
  core::MasterField at;
  std::string value;  // as stored, without the blank padding
};

// One file and what its import must give. A case with 0 stored leaves the field list empty,
// because there is no first entry to look at.
struct CsvCase {
  const char* name;
  std::string bytes;
  long stored;
  std::vector<Field> first;  // fields of the first stored entry
  std::string rejected;      // a reason the report gives, or ""
};

// The name field holds last, first and middle name in one packed key. The key is trimmed here
// because the test trims the stored field before comparing.
std::string packed(const char* last, const char* first, const char* middle = "") {
  return core::rtrim(core::pack_name_key(core::PersonName{last, first, middle}));
}

// ASCII text as UTF-16 little-endian with its byte-order mark.
std::string utf16le(std::string_view ascii) {
  std::string out = "\xFF\xFE";
  // Each ASCII character becomes its own byte followed by a zero byte, low byte first. This holds
  // for ASCII alone; other characters would need a real conversion.
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST(CsvImport, TableOfCases) {
  const std::string header = "Last Name,First Name,Street,City,State,ZIP\r\n";
  // Accented letters are expected as code page 437 bytes whatever the file's encoding: ü as 0x81,
  // ö as 0x94, ñ as 0xA4 and é as 0x82. Limits are tested just past or well past the edge: names
  // of 20 and 6 letters make 26 against 25, the street has 38 characters against 31, and the
  // foreign phone has 12 digits where area code and number hold 10.
  const std::vector<CsvCase> cases = {
      {"quoted fields with delimiters and doubled quotes",
       header + "Smith,John,\"12 Elm St, Apt \"\"B\"\"\",Boston,MA,02134\r\n",
       1,
       {{m::kName, packed("Smith", "John")}, {m::kStreet, "12 Elm St, Apt \"B\""}},
       ""},
      {"a line break inside quotes: the second street line",
       header + "Smith,John,\"12 Elm St\r\nApt 4\",Boston,MA,02134\r\n",
       1,
       {{m::kStreet, "12 Elm St"}, {m::kLine3, "Apt 4"}, {m::kCity, "Boston"}},
       ""},
      {"a UTF-8 byte-order mark before the header",
       "\xEF\xBB\xBF" + header + "M\xC3\xBCller,J\xC3\xB6rg,1 Main St,Albany,NY,12207\r\n",
       1,
       {{m::kName, packed("M\x81ller", "J\x94rg")}},
       ""},
      {"semicolons as the delimiter",
       "Last Name;First Name;City;ZIP\nSmith;John;Boston;02134\n",
       1,
       {{m::kCity, "Boston"}, {m::kZip, "02134"}},
       ""},
      {"tabs as the delimiter",
       "Last Name\tFirst Name\tCity\nSmith\tJohn\tBoston\n",
       1,
       {{m::kCity, "Boston"}},
       ""},
      {"Windows-1252 accents",
       header + "Mu\xF1oz,Jos\xE9,1 Calle Mayor,San Jos\xE9,CA,95113\r\n",
       1,
       {{m::kName, packed("Mu\xA4oz", "Jos\x82")}, {m::kCity, "San Jos\x82"}},
       ""},
      {"UTF-16 with its byte-order mark",
       utf16le("Last,First\nSmith,John\n"),
       1,
       {{m::kName, packed("Smith", "John")}},
       ""},
      {"a leading zero of a ZIP code kept",
       header + "Smith,John,,Boston,MA,02134\r\n",
       1,
       {{m::kZip, "02134"}},
       ""},
      {"ZIP+4 with its hyphen",
       header + "Smith,John,,Boston,MA,02134-5678\r\n",
       1,
       {{m::kZip, "021345678"}},
       ""},
      {"ZIP+4 without its hyphen",
       header + "Smith,John,,Boston,MA,021345678\r\n",
       1,
       {{m::kZip, "021345678"}},
       ""},
      {"a name that does not split: full-name format",
       "Name,City\r\nAcme Hardware Co.,Boston\r\n",
       1,
       {{m::kFormat, "F"}, {m::kName, "Acme Hardware Co."}},
       ""},
      {"a last name alone is a full name as in data entry",
       header + "Prince,,,,,\r\n",
       1,
       {{m::kFormat, "F"}, {m::kName, "Prince"}},
       ""},
      {"a company alone is the entry's name",
       "Company,City\r\nAcme Ltd,Boston\r\n",
       1,
       {{m::kFormat, "F"}, {m::kName, "Acme Ltd"}, {m::kLine2, ""}},
       ""},
      {"a too-long street is refused, not cut",
       header + "Smith,John,12345 This Street Name Is Far Too Long,Boston,MA,02134\r\n",
       0,
       {},
       "the street is 38 characters, the field holds 31"},
      {"last and first name over 25 characters",
       header + "Abcdefghijklmnopqrst,Abcdef,,,,\r\n",
       0,
       {},
       "last name and first name are 26 characters together"},
      {"no name at all", header + ",,1 Main St,Boston,MA,02134\r\n", 0, {}, "no name"},
      {"a province by its name, a Canadian postal code",
       "Last,First,City,Province,Postal Code,Country\r\nTremblay,Luc,Toronto,Ontario,M5V 2T6,"
       "Canada\r\n",
       1,
       {{m::kState, "ON"}, {m::kZip, "M5V2T6"}},
       ""},
      {"a country by the country table",
       "Last,First,City,Postcode,Country\r\nDupont,Marie,Paris,75001,France\r\n",
       1,
       {{m::kState, "F"}, {m::kZip, "75001"}},
       ""},
      {"a phone with its area code",
       "Last,First,Phone\r\nSmith,John,(617) 555-0134\r\n",
       1,
       {{m::kArea, "617"}, {m::kPhone, "5550134"}},
       ""},
      {"a phone abroad does not fit",
       "Last,First,Phone\r\nSmith,John,+44 20 7946 0958\r\n",
       0,
       {},
       "does not fit the area code (3) and number (7) fields"},
      {"a row with more fields than the header",
       "Last,First\r\nSmith,John,Boston\r\nDoe,Jane\r\n",
       1,
       {{m::kName, packed("Doe", "Jane")}},
       "the row has 3 fields, the header 2"},
  };
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestSession t;
    const tests::ImportOutcome o = import_bytes(t, c.bytes);
    // A refused row does not make the import fail: the status is 0 even where nothing was stored,
    // and the reason is found in the error text.
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.summary.stored, c.stored) << o.err;
    // This stops the case if the count is wrong, since records[0] is read next and must exist.
    ASSERT_EQ(static_cast<long>(o.records.size()), c.stored);
    if (!c.first.empty()) {
      for (const Field& f : c.first)
        EXPECT_EQ(core::rtrim(o.records[0].get(f.at)), f.value) << "at " << f.at.from;
      EXPECT_EQ(o.records[0].active_code(), 'A');
      // The remainder from offset 253 must be just CR LF, so a record is exactly 255 bytes long
      // with its line end included.
      EXPECT_EQ(o.records[0].format().substr(253), "\r\n");
    }
    if (!c.rejected.empty()) {
      EXPECT_NE(o.err.find(c.rejected), std::string::npos) << o.err;
    }
  }
}

TEST(CsvImport, TheRecordIsWhatDataEntryStores) {
  TestSession t;
  const auto o = import_bytes(t,
                              "First Name,Middle Name,Last Name,Company,Address 1,Address 2,City,"
                              "State,ZIP,Phone,Notes,Account\r\n"
                              "John,Quincy,Smith,Acme Inc.,12 Elm St,Suite 5,Boston,ma,02134-1234,"
                              "617-555-0134,Met at fair,A1234567\r\n");
  ASSERT_EQ(o.records.size(), 1u) << o.err;
  // The expected record is built field by field and compared as a whole, so a value written into
  // any field not set here would also fail the test.
  core::MasterRecord want;
  want.set(m::kFormat, "L");
  // Quincy is stored as the initial Q, which is why one shortened middle name is counted below.
  want.set(m::kName, core::pack_name_key(core::PersonName{"Smith", "John", "Q"}));
  want.set(m::kLine2, "Acme Inc.");
  want.set(m::kLine3, "Suite 5");
  want.set(m::kStreet, "12 Elm St");
  want.set(m::kCity, "Boston");
  // The file has ma in small letters; the stored state is in capitals.
  want.set(m::kState, "MA");
  want.set(m::kZip, "021341234");
  want.set(m::kArea, "617");
  want.set(m::kPhone, "5550134");
  want.set(m::kUser1, "Met at fair");
  want.set(m::kDate, "900615");  // the import day, YMD
  want.set(m::kActive, "A");
  want.set(m::kAccount, "A1234567");
  EXPECT_EQ(o.records[0].format(), want.format());
  EXPECT_EQ(o.summary.middle_shortened, 1);
}

TEST(CsvImport, CharactersThePcSetLacksAreTransliteratedAndCounted) {
  TestSession t;
  const auto o =
      import_bytes(t, "Last,First,City\r\nWa\xC5\x82\xC4\x99sa,\xC5\x81ukasz,Gda\xC5\x84sk\r\n");
  ASSERT_EQ(o.records.size(), 1u) << o.err;
  EXPECT_EQ(core::unpack_name_key(o.records[0].get(m::kName)).last, "Walesa");
  EXPECT_EQ(core::rtrim(o.records[0].get(m::kCity)), "Gdansk");
  // The four are ł and ę in the last name, Ł in the first and ń in the city. They have no place in
  // the PC character set and become l, e, L and n.
  EXPECT_EQ(o.summary.transliterated, 4);
  EXPECT_NE(o.out.find("4 characters transliterated"), std::string::npos) << o.out;
}

TEST(CsvImport, DryRunShowsTheMappingAndEntriesAndWritesNothing) {
  TestSession t;
  ImportRequest r;
  r.dry_run = true;
  // A map joins a column of the file to a field. An empty field name leaves the column out, so Fax
  // is shown as not used; the other columns are matched by their headings.
  r.maps = {{"Remarks", "user2"}, {"Fax", ""}};
  const auto o = import_bytes(t,
                              "Surname,Given Name,Remarks,Fax,Zip Code\r\n"
                              "Smith,John,Likes tea,555-1234,02134\r\n",
                              r);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("\"Surname\" -> last"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\"Given Name\" -> first"), std::string::npos);
  EXPECT_NE(o.out.find("\"Remarks\" -> user2"), std::string::npos);
  EXPECT_NE(o.out.find("\"Fax\" -> (not used)"), std::string::npos);
  EXPECT_NE(o.out.find("entry 1 (line 2): L Smith, John"), std::string::npos);
  EXPECT_NE(o.out.find("ZIP-CODE: 02134"), std::string::npos);
  EXPECT_NE(o.out.find("Miscell.#-1: Likes tea"), std::string::npos);
  EXPECT_NE(o.out.find("1 would be stored"), std::string::npos);
  // The entry counted as storable above is only shown: no record is stored and the data set file
  // is not even created.
  EXPECT_TRUE(o.records.empty());
  EXPECT_FALSE(std::filesystem::exists(t.path("NEW.1")));
}

TEST(CsvImport, AMapNamingNoColumnOrNoFieldIsRefused) {
  TestSession t;
  ImportRequest r;
  // Three refusals follow, each with status 2: a map for a column the file lacks, a map to an
  // unknown field, and a file whose headings match nothing.
  r.maps = {{"Nope", "last"}};
  auto o = import_bytes(t, "Last,First\r\nSmith,John\r\n", r);
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("the file has no column \"Nope\""), std::string::npos) << o.err;
  // A heading of Surname is understood in a file, but it is not the name of a field: the field is
  // called last.
  r.maps = {{"Last", "surname"}};
  o = import_bytes(t, "Last,First\r\nSmith,John\r\n", r);
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("no field \"surname\""), std::string::npos) << o.err;
  o = import_bytes(t, "Colour,Size\r\nred,9\r\n");
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("no column of"), std::string::npos) << o.err;
  EXPECT_TRUE(o.records.empty());
}

TEST(CsvImport, TheRejectsReportListsEveryRowNotStored) {
  TestSession t;
  ImportRequest r;
  r.rejects = t.path("rejects.csv");
  const auto o = import_bytes(t,
                              "Last,First,Street\r\n"
                              "Smith,John,1 Main St\r\n"
                              ",,2 Main St\r\n"
                              "Doe,Jane,\"a street, much too long for the field\"\r\n"
                              "Smith,John,3 Main St\r\n",
                              r);
  EXPECT_EQ(o.summary.read, 4);
  EXPECT_EQ(o.summary.stored, 1);
  EXPECT_EQ(o.summary.rejected, 2);
  EXPECT_EQ(o.summary.duplicates, 1);
  EXPECT_EQ(t.read_file("rejects.csv"),
            "Line,Reason,Last,First,Street\r\n"
            "3,no name,,,2 Main St\r\n"
            "4,\"the street is 37 characters, the field holds 31\",Doe,Jane,"
            "\"a street, much too long for the field\"\r\n"
            "5,duplicate of line 2 of this file (the same name key): not stored,Smith,John,"
            "3 Main St\r\n");
  EXPECT_NE(o.out.find("Read 4 rows: 1 stored (entries 1 to 1), 1 duplicate skipped, 2 rejected"),
            std::string::npos)
      << o.out;
}

TEST(CsvImport, TheCapacityOfTheDataSetIsKeptAndTheRestReported) {
  TestSession t;
  // The setting has to be on the disk before the import starts, which reads the capacity from
  // there.
  t.write_file("MENU.SET", "CAPACITY=2\r\n");
  std::string csv = "Last,First\r\n";
  for (const char* n : {"Ames", "Bell", "Cole", "Dunn"}) csv += std::string(n) + ",Pat\r\n";
  const auto o = import_bytes(t, csv);
  EXPECT_EQ(o.summary.stored, 2);
  EXPECT_EQ(o.summary.rejected, 2);
  EXPECT_EQ(o.records.size(), 2u);
  EXPECT_NE(o.err.find("line 4: the data set is full: its capacity is 2 entries"),
            std::string::npos)
      << o.err;
}

TEST(CsvImport, DamagedFilesEndCleanlyAndStoreOnlyWholeEntries) {
  // The first text is built with an explicit length because it holds zero bytes, which would
  // otherwise end it after the heading.
  const std::string cases[] = {
      std::string("Last,First\r\n\0\0\xff\xfe,\"", 17),
      "\xEF\xBB\xBF",
      "Last\r\n" + std::string(5000, ',') + "\r\n",
      "BEGIN:VCARD\r\nN;ENCODING=QUOTED-PRINTABLE:=C3=\r\nADR:;;;;;;;;;\r\nCATEGORIES:A,,,,B",
      "BEGIN:VCARD\r\n:\r\n;;;\r\nN:\\\r\nEND:VCARD\r\nEND:VCARD\r\n",
      "Name\r\n\"a\"\"b\"c\"\r\n",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.substr(0, 40));
    TestSession t;
    const bool vcard = bytes.find("BEGIN:VCARD") != std::string::npos;
    // The vCard texts get a file name ending in .vcf and the others .csv, so each kind goes in
    // under its own extension.
    const auto o = import_bytes(t, bytes, {}, vcard ? "in.vcf" : "in.csv");
    // What is stored from damaged input is left open. The test asks for a known status, a summary
    // that agrees with the records on the disk, and records of full length.
    EXPECT_TRUE(o.status == 0 || o.status == 1 || o.status == 2) << o.status;
    EXPECT_EQ(static_cast<long>(o.records.size()), o.summary.stored);
    for (const auto& r : o.records) EXPECT_EQ(r.format().substr(253), "\r\n");
  }
}

TEST(CsvImport, AMasterFileThatIsALinkIsNotReplaced) {
  TestSession t;
  t.write_file("REAL.1", "");
  // NEW.1 is the file the import would write. As a link to REAL.1 it must lead to status 1, with
  // the link still a link and its target still empty.
  std::filesystem::create_symlink(t.path("REAL.1"), t.path("NEW.1"));
  const auto o = import_bytes(t, "Last,First\r\nSmith,John\r\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("NEW.1 is a symbolic link"), std::string::npos) << o.err;
  EXPECT_TRUE(std::filesystem::is_symlink(t.path("NEW.1")));
  EXPECT_EQ(t.read_file("REAL.1"), "");
}

TEST(CsvImport, AQuotedFieldLeftOpenStoresNothing) {
  TestSession t;
  const auto o = import_bytes(t, "Last,First\r\nSmith,John\r\nDoe,\"Jane\r\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("the quoted field of line 3 is not closed"), std::string::npos) << o.err;
  EXPECT_TRUE(o.records.empty());
}

}  // namespace
}  // namespace quillary::exchange

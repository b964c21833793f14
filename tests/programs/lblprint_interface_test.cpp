// The word-processor interface file: whole runs for the three record forms and the rules
// of its variables.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/program.h"
#include "programs/lblprint/interface_file.h"
#include "programs/lblprint/lblprint.h"
#include "programs/lblprint/text_tables.h"
#include "programs/lblprint_fixture.h"
#include "support/test_session.h"

namespace quillary::tests {
namespace {

// The fourteen variables of the fixture's two entries at label width 18, no date conversion.
const std::vector<std::string> kSmith = {"JOHN Q. SMITH",
                                         "12 Oak St",
                                         "Millstone CA 98765",
                                         "",
                                         "",
                                         "JOHN",
                                         "SMITH",
                                         "",
                                         "",
                                         "",
                                         "",
                                         "",
                                         "",
                                         ""};
// The F entry: first and last name from its 2nd line "Mary A. Brown, Ph.D.".
const std::vector<std::string> kAcme = {"ACME TOOLS", "Mary A. Brown, Ph.",
                                        "9 Elm Rd",   "Toronto Ont M5V2T6",
                                        "",           "Mary",
                                        "Brown",      "",
                                        "",           "",
                                        "",           "",
                                        "",           ""};

std::string quoted_line(const std::vector<std::string>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ",\"" : "\"") + v[i] + "\"";
  return s + "\r\n";
}
std::string merge_codes(const std::vector<std::string>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) s += v[i] + (i + 1 < v.size() ? "\x12\n" : "");
  return s;
}

std::string cr_lines(const std::vector<std::string>& v) {
  std::string s;
  for (std::size_t i = 0; i < v.size(); ++i) s += v[i] + (i + 1 < v.size() ? "\r" : "");
  return s;
}

struct SystemCase {
  int system;
  std::string expected;
};

TEST(LblprintInterface, TwoEntriesPerSystem) {
  const SystemCase cases[] = {
      // The header line, then one quoted line per entry; no empty lines, nothing at the end.
      {2, "V1,V2,V3,V4,V5,V6,V7,V8,V9,V10,V11,V12,V13,V14\r\n" + quoted_line(kSmith) +
              quoted_line(kAcme)},
      // Quoted lines with an empty line between, then CR LF and the end mark.
      {10, quoted_line(kSmith) + "\r\n" + quoted_line(kAcme) + "\r\n\x1a"},
      // Fields end with 18 LF; records are separated by 18 LF 5 LF; the file ends with 18 LF.
      {11, merge_codes(kSmith) + "\x12\n\x05\n" + merge_codes(kAcme) + "\x12\n"},
      // The other quoted systems: one line per entry, no separator, nothing at the end.
      {1, quoted_line(kSmith) + quoted_line(kAcme)},
      {13, quoted_line(kSmith) + quoted_line(kAcme)},
      {15, quoted_line(kSmith) + quoted_line(kAcme)},
      // Lines with carriage returns only: records separated by CR, no closing bytes.
      {5, cr_lines(kSmith) + "\r" + cr_lines(kAcme)},
  };
  for (const SystemCase& c : cases) {
    SCOPED_TRACE(c.system);
    TestSession t("I0x");  // print now; dates not converted; the key wait
    write_master(t, {smith(), acme()});
    base_state(t.state(), 2);
    t.state().labels_wanted = "N";
    t.state().wp_file_wanted = "Y";
    t.state().wp_system = static_cast<float>(c.system);
    t.write_file("INTRFACE.DAT", "an earlier run");
    EXPECT_EQ(core::run_entry(t.session(), &lblprint::run_lblprint), core::Next::to("MENU"));
    EXPECT_EQ(t.read_file("INTRFACE.DAT"), c.expected);
    EXPECT_EQ(t.state().wp_names_listed, 1);
    EXPECT_EQ(t.printer_bytes(), "");  // no labels, no listing
  }
}

// Two sets of labels with an interface file: the labels are printed twice, the file holds
// each entry once, as a one-set run writes it (one header line, one end mark).
TEST(LblprintInterface, TwoSetsWriteEachEntryOnce) {
  const SystemCase cases[] = {
      {2, "V1,V2,V3,V4,V5,V6,V7,V8,V9,V10,V11,V12,V13,V14\r\n" + quoted_line(kSmith) +
              quoted_line(kAcme)},
      {10, quoted_line(kSmith) + "\r\n" + quoted_line(kAcme) + "\r\n\x1a"},
  };
  for (const SystemCase& c : cases) {
    SCOPED_TRACE(c.system);
    // Print now, two sets without a form feed; each set asks its date question (the "z"s
    // are read by the key poll after each row).
    TestSession t("I2<Enter>N0xzz0zz");
    write_master(t, {smith(), acme()});
    base_state(t.state(), 2);
    t.state().wp_file_wanted = "Y";
    t.state().wp_system = static_cast<float>(c.system);
    EXPECT_EQ(core::run_entry(t.session(), &lblprint::run_lblprint), core::Next::to("MENU"));
    EXPECT_EQ(t.read_file("INTRFACE.DAT"), c.expected);
    const std::string labels = t.printer_bytes();
    const std::string first = "JOHN Q. SMITH";
    const std::size_t at = labels.find(first);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(labels.find(first, at + 1), std::string::npos) << "the second set";
  }
}

TEST(LblprintInterface, NamesFromTheSecondLine) {
  using lblprint::names_from_second_line;
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(names_from_second_line("  Mary A. Brown, Ph.D."), (P{"Mary", "Brown"}));
  EXPECT_EQ(names_from_second_line("Mary A Brown"), (P{"Mary", "Brown"}));
  EXPECT_EQ(names_from_second_line("John Smith"), (P{"John", "Smith"}));
  EXPECT_EQ(names_from_second_line("Cher"), (P{"Cher", "Cher"}));
  EXPECT_EQ(names_from_second_line("   "), (P{"", ""}));
}

TEST(LblprintInterface, DateConversions) {
  const auto months = lblprint::default_text_tables().months;
  using lblprint::convert_date;
  // Stored MDY, output form 5.
  EXPECT_EQ(convert_date("061485", 2, 5, months), "Jun. 14,1985");
  EXPECT_EQ(convert_date("050285", 2, 5, months), "May 2, 1985 ");
  EXPECT_EQ(convert_date("850614", 1, 1, months), "85/06/14");
  EXPECT_EQ(convert_date("850614", 1, 2, months), "06/14/85");
  EXPECT_EQ(convert_date("140685", 3, 3, months), "14/06/85");
  EXPECT_EQ(convert_date("020585", 3, 4, months), "2 May 85 ");
  EXPECT_EQ(convert_date("139985", 2, 5, months), "139985");  // no such month: as stored
  EXPECT_EQ(convert_date("061485", 0, 5, months), "061485");
}

TEST(LblprintInterface, VariablesTitleAndDoubleQuotes) {
  EntrySpec e = acme();
  e.street = "12 \"Oak\" St";
  e.title = 'C';  // Mrs.
  e.phone = "1234567";
  e.date = "061485";
  const core::MasterRecord rec = core::MasterRecord::parse(master_record(e));
  core::AddressSettings s;
  s.width = 31;
  s.line5_width = 31;
  const lblprint::TextTables tables = lblprint::default_text_tables();
  s.regions = &tables.regions;
  s.titles.wanted = true;
  s.titles.builtin = tables.builtin_titles();
  core::NumberingState n;
  const core::UnpackedEntry u = core::unpack_entry(rec, true);
  const core::ComposedLabel label = core::compose_label(rec, u, 2, true, s, n);
  const lblprint::InterfaceVariables iv =
      lblprint::interface_variables(u, label, s.titles, 2, 5, tables.months);
  EXPECT_EQ(iv.v[3], "12 `Oak' St");  // the street's quotes, alternately ` and '
  EXPECT_EQ(iv.v[6], "Mary");
  EXPECT_EQ(iv.v[7], "Mrs. Brown");
  EXPECT_EQ(iv.v[11], "123-4567");
  EXPECT_EQ(iv.v[12], "Jun. 14,1985");
  // The same variables in the fixed-width form: V1 to V5 in 31 each, V6 in 21, V7 in 30, ...
  const std::string fixed = lblprint::interface_record(14, iv);
  EXPECT_EQ(fixed.size(), 5u * 31 + 21 + 30 + 8 + 17 + 3 + 8 + 12 + 31 + 30 + 2);
  EXPECT_EQ(fixed.substr(155, 21), "Mary" + std::string(17, ' '));
}

// A fixed-width record is read at fixed columns: every variable holds exactly its width, the
// date (V12) too, blank or not, in the width of the chosen output form.
TEST(LblprintInterface, FixedWidthRecordsOfTheDemoDataSetAreAllOfOneLength) {
  std::string demo;
  {
    std::ifstream in(std::string(QUILLARY_SOURCE_DIR) + "/data/DEMO.1", std::ios::binary);
    demo.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(demo.size(), 200u * 255);
  const struct {
    const char* keys;  // print now; the stored date order and the output form; the key wait
    std::size_t date_width;
  } cases[] = {{"I0x", 6}, {"I11x", 8}, {"I22x", 8}, {"I34x", 9}, {"I25x", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    TestSession t(c.keys);
    t.write_file("T.1", demo);
    base_state(t.state(), static_cast<int>(demo.size() / 255));
    t.state().labels_wanted = "N";
    t.state().wp_file_wanted = "Y";
    t.state().wp_system = 14;
    EXPECT_EQ(core::run_entry(t.session(), &lblprint::run_lblprint), core::Next::to("MENU"));
    const std::string file = t.read_file("INTRFACE.DAT");
    const std::size_t length = 5 * 31 + 21 + 30 + 8 + 17 + 3 + 8 + c.date_width + 31 + 30 + 2;
    const std::size_t date_at = 5 * 31 + 21 + 30 + 8 + 17 + 3 + 8;
    ASSERT_EQ(file.size() % length, 0u) << file.size();
    std::size_t blank_dates = 0, records = 0;
    for (std::size_t at = 0; at < file.size(); at += length, ++records) {
      const std::string record = file.substr(at, length);
      ASSERT_EQ(record.substr(length - 2), "\r\n") << "record " << records + 1;
      ASSERT_EQ(record.find_first_of("\r\n"), length - 2) << "record " << records + 1;
      blank_dates += record.substr(date_at, c.date_width) == std::string(c.date_width, ' ');
    }
    EXPECT_GT(records, 200u);
    EXPECT_GT(blank_dates, 0u) << "the demo data set has entries without a date";
    EXPECT_LT(blank_dates, records);
  }
}

TEST(LblprintTextTables, InstallationFilesMatchTheBuiltInTables) {
  const std::string dir = QUILLARY_SOURCE_DIR;
  TestSession t;
  const std::string texts = [&] {
    std::ifstream in(dir + "/data/LBLTEXTS.TXT", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const std::string regions = [&] {
    std::ifstream in(dir + "/data/RGNCODES.TXT", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  EXPECT_EQ(texts, lblprint::format_label_texts_file());
  EXPECT_EQ(regions, lblprint::format_region_codes_file());
  // 1 leading item + 63 texts + 12 months + system 15 + 17 texts; 1 + 142 x 3.
  EXPECT_EQ(lblprint::parse_items(texts).size(), 94u);
  EXPECT_EQ(lblprint::parse_items(regions).size(), 1u + 142 * 3);

  // A shortened table keeps the installation's texts for the items it lacks.
  lblprint::TextTables tables = lblprint::default_text_tables();
  lblprint::apply_label_texts(tables, "\"head\"\r\n\"first\",\"second, with comma\"\r\n");
  EXPECT_EQ(tables.text(1), "first");
  EXPECT_EQ(tables.text(2), "second, with comma");
  EXPECT_EQ(tables.text(64), "Mr. ");
  EXPECT_EQ(tables.months[6], "Jun");
  // The Canadian codes are "C" after loading; the countries print their names.
  lblprint::apply_region_codes(tables, regions);
  EXPECT_EQ(tables.regions.lookup('O', 'N'), "C");
  EXPECT_EQ(tables.regions.lookup('J', 'P'), "JAPAN");
  EXPECT_EQ(tables.regions.lookup('S', ' '), "SWEDEN");
}

TEST(LblprintTextTables, ShortRegionFileKeepsTheInstallationRegions) {
  // A region file cut off after two groups: its groups take effect, the rest of the table
  // stays as installed, the Canadian codes are "C" again.
  lblprint::TextTables tables = lblprint::default_text_tables();
  lblprint::apply_region_codes(
      tables, "\"head\"\r\n\"OESTERREICH\",1,27\r\n\"\",9,9\r\n\"ONTARIO\",15,14\r\n\"JAP");
  EXPECT_EQ(tables.regions.lookup('A', ' '), "OESTERREICH");
  EXPECT_EQ(tables.regions.lookup('I', 'I'), "");  // switched off by an empty text
  EXPECT_EQ(tables.regions.lookup('O', 'N'), "C");
  EXPECT_EQ(tables.regions.lookup('J', 'P'), "JAPAN");
  EXPECT_EQ(tables.regions.lookup('Z', 'A'), "ZAIRE");

  // Through a run: a one-group RGNCODES.TXT still prints the country form for Japan.
  TestSession t("I1<Enter>x");
  EntrySpec e = smith();
  e.city = "Kyoto", e.state = "JP", e.zip = "6048005";
  write_master(t, {e});
  base_state(t.state(), 1);
  t.state().label_width = 24;
  t.write_file("RGNCODES.TXT", "\"head\"\r\n\"AUSTRIA\",1,27\r\n");
  EXPECT_EQ(core::run_entry(t.session(), &lblprint::run_lblprint), core::Next::to("MENU"));
  EXPECT_NE(t.printer_bytes().find("Kyoto,JAPAN 6048005"), std::string::npos) << t.printer_bytes();
}

}  // namespace
}  // namespace quillary::tests

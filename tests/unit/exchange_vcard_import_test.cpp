// vCard files imported: versions 3.0 and 4.0 (and 2.1's quoted-printable), folded lines,
// several cards and several addresses.
#include <gtest/gtest.h>

#include "core/records.h"
#include "exchange/vcard.h"
#include "support/exchange_run.h"

namespace quillary::exchange {
namespace {

namespace m = core::master;
using tests::import_bytes;
using tests::TestSession;

// One expected value: the master field to read and its text without the trailing blanks that pad a
// stored field.
struct Field {
  core::MasterField at;
  std::string value;
};
struct VcardCase {
  const char* name;
  std::string text;
  // A case lists just the fields it cares about, and the others go uncompared. The number of
  // entries is compared exactly, so an empty list means that the card must not be stored at all.
  std::vector<std::vector<Field>> entries;  // the stored entries, in order
  std::string reported;                     // a text the summary or reasons give, or ""
};

// Goes through the same packing as a stored L-format name and is trimmed like the value read back,
// so the cases need not spell out the key's layout.
std::string packed(const char* last, const char* first, const char* middle = "") {
  return core::rtrim(core::pack_name_key(core::PersonName{last, first, middle}));
}

TEST(VcardImport, TableOfCases) {
  const std::vector<VcardCase> cases = {
      {"vCard 3.0 with N, ORG, ADR, TEL, NOTE",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;John;Quincy;Dr.;\r\nFN:Dr. John Q. Smith\r\n"
       "ORG:Acme Inc.;Sales\r\nADR;TYPE=WORK:;Suite 5;12 Elm St;Boston;MA;02134;USA\r\n"
       "TEL;TYPE=WORK,VOICE:(617) 555-0134\r\nNOTE:Met at the fair\r\nEND:VCARD\r\n",
       {{{m::kFormat, "L"},
         {m::kName, packed("Smith", "John", "Q")},
         {m::kLine2, "Acme Inc., Sales"},
         {m::kLine3, "Suite 5"},
         {m::kStreet, "12 Elm St"},
         {m::kState, "MA"},
         {m::kZip, "02134"},
         {m::kArea, "617"},
         {m::kPhone, "5550134"},
         {m::kUser1, "Met at the fair"},
         {m::kTitle, "F"}}},
       ""},
      {"vCard 4.0, folded lines and escapes",
       "BEGIN:VCARD\nVERSION:4.0\nFN:Acme Hardware\\, Tools Co.\nN:;;;;\n"
       "ADR:;;1234 Old Mill Road;Spring\n field;IL;62711;\nNOTE:line one\\nline\n  "
       "two\nEND:VCARD\n",
       {{{m::kFormat, "F"},
         {m::kName, "Acme Hardware, Tools Co."},
         {m::kCity, "Springfield"},
         {m::kUser1, "line one line two"}}},
       ""},
      {"several cards, one of them without a name",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Doe;Jane;;;\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:4.0\r\nTEL:555-0101\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roe;Rick;;;\r\nEND:VCARD\r\n",
       {{{m::kName, packed("Doe", "Jane")}}, {{m::kName, packed("Roe", "Rick")}}},
       "line 5: no name"},
      {"several addresses: the preferred one",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Doe;Jane;;;\r\n"
       "ADR;TYPE=home:;;1 Home Rd;Albany;NY;12207;\r\n"
       "ADR;TYPE=work;PREF=1:;;2 Work Ave;Troy;NY;12180;\r\nEND:VCARD\r\n",
       {{{m::kStreet, "2 Work Ave"}, {m::kCity, "Troy"}, {m::kZip, "12180"}}},
       "1 cards had more than one address"},
      {"vCard 2.1 quoted-printable",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:M=C3=BCller;J=\r\n"
       "=C3=B6rg;;;\r\nTEL;HOME;PREF:617-555-0134\r\nEND:VCARD\r\n",
       {{{m::kName, packed("M\x81ller", "J\x94rg")}, {m::kPhone, "5550134"}}},
       ""},
      {"category codes by their places",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Doe;Jane;;;\r\nCATEGORIES:A,,C\r\nEND:VCARD\r\n",
       {{{m::kCat1, "A"}, {m::kCat2, ""}, {m::kCat3, "C"}}},
       ""},
      {"categories that are words are not codes",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Doe;Jane;;;\r\nCATEGORIES:Friends\r\nEND:VCARD\r\n",
       {},
       "the category \"Friends\" is not a one-character category code"},
  };
  for (const VcardCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new session for each case, so the records counted below come from this card text alone.
    TestSession t;
    const tests::ImportOutcome o = import_bytes(t, c.text, {}, "in.vcf");
    EXPECT_EQ(o.status, 0) << o.err;
    // Must stop the test on a mismatch, because the loop below indexes the stored records by the
    // expected count.
    ASSERT_EQ(o.records.size(), c.entries.size()) << o.err << o.out;
    for (std::size_t i = 0; i < c.entries.size(); ++i)
      for (const Field& f : c.entries[i])
        EXPECT_EQ(core::rtrim(o.records[i].get(f.at)), f.value) << "entry " << i + 1;
    // Both output streams are searched together, so a case need not say which of them carries the
    // message.
    if (!c.reported.empty()) {
      EXPECT_NE((o.out + o.err).find(c.reported), std::string::npos) << o.out << o.err;
    }
  }
}

TEST(VcardImport, ThePartsOfACard) {
  const auto cards = parse_vcards(
      "junk before\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nitem1.TEL;TYPE=\"cell,pref\":+1 555\r\n"
      "N:A\\;B;C\\,D;;;\r\nEND:VCARD\r\n");
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].line, 2);
  EXPECT_EQ(cards[0].version, "4.0");
  // Two, not three: VERSION goes to the card's own member and is not listed among the properties.
  ASSERT_EQ(cards[0].properties.size(), 2u);
  EXPECT_EQ(cards[0].properties[0].name, "TEL");
  EXPECT_TRUE(cards[0].properties[0].has_type("PREF"));
  EXPECT_EQ(cards[0].properties[0].text(), "+1 555");
  // The split into components comes at bare semicolons only; an escaped semicolon or comma ends up
  // as plain text inside its component.
  EXPECT_EQ(cards[0].properties[1].components[0][0], "A;B");
  EXPECT_EQ(cards[0].properties[1].components[1][0], "C,D");
}

TEST(VcardImport, FoldingWritesShortLinesThatUnfoldToTheSame) {
  std::string out;
  // 167 bytes in all, so at 75 bytes a line it takes at least three lines, and it carries a
  // two-byte UTF-8 letter.
  const std::string note = "NOTE:" + std::string(100, 'x') + "\xC3\xA9" + std::string(60, 'y');
  append_folded(out, note);
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find("\r\n", start);
    // The limit counts the bytes before the line end, including the blank that opens a
    // continuation line.
    EXPECT_LE(end - start, 75u);
    start = end + 2;
  }
  // END:VCARD is joined on directly, so the folded text has to bring its own last line end.
  const auto cards = parse_vcards("BEGIN:VCARD\r\n" + out + "END:VCARD\r\n");
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ("NOTE:" + cards[0].properties[0].text(), note);
}

}  // namespace
}  // namespace quillary::exchange

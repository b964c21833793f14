#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/entry_fields.h"
#include "core/records.h"
#include "core/run_parameters.h"
#include "platform/files.h"

namespace quillary::core {
namespace {

std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

TEST(NameKey, SmithJohnQPacksWithCodedEnds) {
  std::string key = pack_name_key({"SMITH", "JOHN", "Q"});
  std::string expected = "SMIT" + bytes({9}) + "JOH" + bytes({168}) + "Q" + std::string(15, ' ');
  EXPECT_EQ(key, expected);
  EXPECT_EQ(unpack_name_key(key), (PersonName{"SMITH", "JOHN", "Q"}));
}

TEST(NameKey, LastCharacterRules) {
  struct Case {
    PersonName in;
    std::string stored_end;  // the coded byte of the last name's end
    PersonName back;
  };
  const Case cases[] = {
      {{"ST.", "ANN", ""}, bytes({0}), {"ST.", "ANN", ""}},        // full stop -> byte 0
      {{"SMITH3", "ANN", ""}, bytes({1}), {"SMITH?", "ANN", ""}},  // digit reads back as ?
      {{"OLSEN", "ANN", ""}, bytes({78 + 90}), {"OLSEN", "ANN", ""}},
      {{"KOCK", "ANN", ""}, bytes({'K' - 63}), {"KOCK", "ANN", ""}},
      {{"Smith", "Ann", ""}, bytes({'h' + 90}), {"Smith", "Ann", ""}},  // lower case
      {{"M\x87", "ANN", ""}, "=", {"M\x87", "ANN", ""}},                // code 135
      {{"M\xE1", "ANN", ""}, "<", {"M\xE1", "ANN", ""}},                // code 225
  };
  for (const auto& c : cases) {
    std::string key = pack_name_key(c.in);
    EXPECT_EQ(key.substr(c.in.last.size() - 1, 1), c.stored_end) << c.in.last;
    EXPECT_EQ(unpack_name_key(key), c.back) << c.in.last;
  }
}

TEST(NameKey, CodesAbove165BecomeQuestionMarks) {
  // 0xA8 (168) inside a name would read as a part end: it is stored as '?'.
  std::string key = pack_name_key({"B\xA8RG", "EVA", "\xB0"});
  EXPECT_EQ(key.substr(0, 4), "B?R" + bytes({'G' - 63}));
  EXPECT_EQ(unpack_name_key(key), (PersonName{"B?RG", "EVA", "?"}));
}

TEST(NameKey, MiddleInitialOnlyWhenNamesAreShorterThan25) {
  std::string last(20, 'W'), first5 = "ABCDE", first4 = "ABCD";
  std::string full = pack_name_key({last, first5, "Q"});
  EXPECT_EQ(full.size(), 25u);
  EXPECT_EQ(unpack_name_key(full), (PersonName{last, first5, ""}));
  std::string shorter = pack_name_key({last, first4, "Q"});
  EXPECT_EQ(shorter[24], 'Q');
  EXPECT_EQ(unpack_name_key(shorter), (PersonName{last, first4, "Q"}));
}

// The blank test reads eight bytes at a time: a non-blank byte is found at the first, a
// middle and the last position of every length around a multiple of eight.
TEST(Text, AllBlankAtEveryBlockEdge) {
  EXPECT_TRUE(all_blank(""));
  EXPECT_TRUE(all_blank(std::string_view()));
  for (std::size_t n : {1u, 2u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 64u, 255u}) {
    SCOPED_TRACE(n);
    std::string s(n, ' ');
    EXPECT_TRUE(all_blank(s));
    for (std::size_t at : {std::size_t{0}, n / 2, n - 1}) {
      std::string t = s;
      t[at] = 'X';
      EXPECT_FALSE(all_blank(t)) << at;
      t[at] = '\0';
      EXPECT_FALSE(all_blank(t)) << at;
    }
  }
}

// Unpacking into a name that held a longer one leaves nothing of it.
TEST(NameKey, UnpackedIntoReusedStorage) {
  std::string last = "LONG LEFTOVER TEXT", first = "MORE LEFTOVER", middle = "Z";
  unpack_name_key_into(pack_name_key({"SMITH", "JOHN", "Q"}), last, first, middle);
  EXPECT_EQ(PersonName({last, first, middle}), PersonName({"SMITH", "JOHN", "Q"}));
  unpack_name_key_into(pack_name_key({"LI", "AL", ""}), last, first, middle);
  EXPECT_EQ(PersonName({last, first, middle}), PersonName({"LI", "AL", ""}));
  unpack_name_key_into("NO CODED END            ", last, first, middle);
  EXPECT_EQ(PersonName({last, first, middle}), PersonName({"NO CODED END", "", ""}));
}

// Every byte as the end of the last name: the coded ends (bytes 0 to 12, "<", "=", 166 to 255
// but 225) end the part and read back as their letter; any other byte is part of the name.
TEST(NameKey, EveryByteAsTheLastNamesEnd) {
  for (int b = 0; b < 256; ++b) {
    int letter = -1;  // the decoded letter when b is a coded end
    if (b == 0) letter = '.';
    if (b == 1) letter = '?';
    if (b >= 2 && b <= 12) letter = b + 63;
    if (b == '<') letter = 225;
    if (b == '=') letter = 135;
    if (b > 165 && b != 225) letter = b - 90;
    const std::string key =
        "AB" + bytes({b}) + "CD" + bytes({'E' - 63}) + "Q" + std::string(kNameKeyLength - 7, ' ');
    SCOPED_TRACE(b);
    const PersonName n = unpack_name_key(key);
    char plain[kNameKeyLength];
    plain_name_key_into(std::string(kNameKeyLength + 1, 'L').replace(1, kNameKeyLength, key),
                        plain);
    if (letter >= 0) {
      EXPECT_EQ(n, (PersonName{"AB" + bytes({letter}), "CDE", "Q"}));
      EXPECT_EQ(std::string(plain, kNameKeyLength),
                "AB" + bytes({letter}) + "CDEQ" + std::string(kNameKeyLength - 7, ' '));
    } else {
      // The first part runs on to the coded E; the second has no coded end.
      EXPECT_EQ(n, (PersonName{"AB" + bytes({b}) + "CDE", "Q", ""}));
      EXPECT_EQ(std::string(plain, kNameKeyLength),
                "AB" + bytes({b}) + "CDEQ" + std::string(kNameKeyLength - 7, ' '));
    }
  }
}

TEST(MasterRecord, LayoutAFieldsAndLineEnd) {
  MasterRecord r;
  r.set(master::kFormat, "L");
  r.set(master::kName, pack_name_key({"SMITH", "JOHN", "Q"}));
  r.set(master::kStreet, "12 MAIN STREET");
  r.set(master::kCity, "SPRINGFIELD");
  r.set(master::kState, "IL");
  r.set(master::kZip, "627010000");
  r.set(master::kActive, "A");
  r.set(master::kAccount, "A1234567");
  std::string out = r.format();
  ASSERT_EQ(out.size(), 255u);
  EXPECT_EQ(out.substr(88, 31), fit("12 MAIN STREET", 31));
  EXPECT_EQ(out.substr(119, 16), fit("SPRINGFIELD", 16));
  EXPECT_EQ(out.substr(135, 2), "IL");
  EXPECT_EQ(out.substr(244, 1), "A");
  EXPECT_EQ(out.substr(245, 8), "A1234567");
  EXPECT_EQ(out.substr(253), "\r\n");
  EXPECT_EQ(MasterRecord::parse(out).get(master::kZip), "627010000");
  EXPECT_EQ(plain_name_key(r), fit("SMITHJOHNQ", 25));
}

TEST(MasterRecord, LayoutBBlockLinesAndPlainKey) {
  MasterRecord r;
  r.set(master::kFormat, "F");
  r.set(master::kTitle, std::string(1, kBlockTitleCode));
  for (int i = 1; i <= 5; ++i) r.set(master::block_line(i), "LINE " + std::to_string(i));
  EXPECT_TRUE(r.is_block());
  EXPECT_EQ(r.format().substr(125, 31), fit("LINE 5", 31));
  EXPECT_EQ(plain_name_key(r), fit("LINE 1", 25));
  // Short or odd input never breaks a record.
  EXPECT_EQ(MasterRecord::parse("F").format().size(), 255u);
}

// The plain key of every kind of name field, from the record bytes and from the record.
TEST(MasterRecord, PlainKeyOfEveryNameForm) {
  struct Case {
    char format;
    int title;
    std::string name;  // the 25 bytes of the name field (blank-padded)
    std::string key;   // the plain key, blank-padded
  };
  const std::string h = bytes({9}), n = bytes({168}), dot = bytes({0}), lt = "<";
  const std::string twelve = "ABCDEFGHIJK" + bytes({168});     // ABCDEFGHIJKN, coded end
  const std::string thirteen = "LMNOPQRSTUVW" + bytes({167});  // LMNOPQRSTUVWM, coded end
  for (const Case& c : {
           Case{'L', 'A', "SMIT" + h + "JOH" + n + "Q", "SMITHJOHNQ"},
           Case{'L', 'A', "SMIT" + h + "JOH" + n, "SMITHJOHN"},
           Case{'L', 'A', "ST" + dot + "JOH" + n + "Q", "ST.JOHNQ"},
           Case{'L', 'A', "B" + lt + "JOH" + n, "B" + bytes({225}) + "JOHN"},
           // No coded end: the field as it stands, then after the last name.
           Case{'L', 'A', "NO ENDS AT ALL", "NO ENDS AT ALL"},
           Case{'L', 'A', "SMIT" + h + "JOHN Q", "SMITHJOHN Q"},
           // Last and first fill the key: no room for the initial.
           Case{'L', 'A', twelve + thirteen, "ABCDEFGHIJKNLMNOPQRSTUVWM"},
           Case{'F', 'A', "THE ACME COMPANY", "THE ACME COMPANY"},
           Case{'F', kBlockTitleCode, "FIRST BLOCK LINE IS LONGER", "FIRST BLOCK LINE IS LONGE"},
       }) {
    MasterRecord r;
    r.set(master::kFormat, std::string(1, c.format));
    r.set(master::kTitle, std::string(1, static_cast<char>(c.title)));
    if (c.title == kBlockTitleCode)
      r.set(master::block_line(1), c.name);
    else
      r.set(master::kName, c.name);
    char into[kNameKeyLength];
    plain_name_key_into(r.bytes, into);
    EXPECT_EQ(std::string(into, kNameKeyLength), fit(c.key, 25)) << c.key;
    EXPECT_EQ(plain_name_key(r), fit(c.key, 25)) << c.key;
  }
}

// The entry fields cover the 253 data bytes once: the format code, the name field (fields
// 2-4 and 23 share it), then fields 5 to 22 one after another, each as wide as it is typed.
TEST(EntryFields, CoverTheRecordInOrder) {
  EXPECT_EQ(entry_field(1).at.from, 1);
  for (int n : {2, 3, 4, 23}) EXPECT_EQ(entry_field(n).at.from, master::kName.from) << n;
  int next = master::kName.from + master::kName.length;
  for (int n = 5; n <= 22; ++n) {
    EXPECT_EQ(entry_field(n).number, n);
    EXPECT_EQ(entry_field(n).at.from, next) << n;
    EXPECT_EQ(entry_field(n).at.length, entry_field(n).width) << n;
    next += entry_field(n).at.length;
  }
  EXPECT_EQ(next - 1, static_cast<int>(kMasterDataLength));
  // User labels 1 to 7 name fields 13-15, 17-19 and 22, in that order.
  int user = 0;
  for (int n = 1; n <= kEntryFieldCount; ++n) {
    if (entry_field(n).user == 0) {
      EXPECT_NE(entry_field(n).label, nullptr) << n;
      continue;
    }
    EXPECT_EQ(entry_field(n).user, ++user) << n;
  }
  EXPECT_EQ(user, 7);
}

TEST(FieldNames, WrittenAsOneLineReadAsRecord) {
  FieldNames names = default_field_names();
  names[7] = "Member-No.......(8).";
  std::string line = format_field_names(names);
  EXPECT_EQ(line.size(), 162u);
  EXPECT_EQ(line.substr(0, 22), "\"Comments.......(17).\"");
  EXPECT_EQ(parse_field_names(line), names);
}

TEST(FieldNames, DefaultsWhenEmptyOrShort) {
  EXPECT_EQ(parse_field_names(""), default_field_names());
  EXPECT_EQ(parse_field_names("\"Comm"), default_field_names());
  EXPECT_EQ(default_field_names()[1], "Comments.......(17).");
  EXPECT_EQ(default_field_names()[7], "Account-No......(8).");
}

// A file shorter than the seven slots keeps the names it holds whole: here the first two
// (a third cut inside), the defaults for the rest.
TEST(FieldNames, AShortFileGivesTheNamesItHolds) {
  FieldNames names = default_field_names();
  names[1] = "Member-Notes...(17).";
  names[2] = "Club-Role......(31).";
  names[7] = "Member-No.......(8).";
  const std::string line = format_field_names(names);
  FieldNames want = default_field_names();
  want[1] = names[1];
  want[2] = names[2];
  EXPECT_EQ(parse_field_names(line.substr(0, 23 * 2 + 10)), want);
  // Seven whole names end at offset 159: a file of 159 bytes holds them all.
  EXPECT_EQ(parse_field_names(line.substr(0, 159)), names);
}

TEST(IndexRecords, FormatsAndUnsignedRecordNumbers) {
  NameIndexRecord n{fit("SMITHJOHN", 25), 65535};
  std::string raw = n.format();
  ASSERT_EQ(raw.size(), 29u);
  EXPECT_EQ(raw.substr(25), "\xFF\xFF\r\n");
  EXPECT_EQ(NameIndexRecord::parse(raw).record, 65535);
  EXPECT_TRUE(is_name_index_sentinel(name_index_sentinel()));
  EXPECT_FALSE(is_name_index_sentinel(raw));

  AccountIndexRecord a{"00001234", 300};
  EXPECT_EQ(a.format(), std::string("00001234") + bytes({44, 1}) + "\r\n");
  EXPECT_EQ(AccountIndexRecord::parse(a.format()).record, 300);

  EXPECT_EQ(SelectionRecord{40000}.format(), bytes({0x40, 0x9C}) + "\r\n");
  EXPECT_EQ(SelectionRecord::parse(SelectionRecord{40000}.format())->record, 40000);
  EXPECT_FALSE(SelectionRecord::parse(SelectionRecord::end_record()).has_value());

  ZipCountRecord z{"10001", 12};
  EXPECT_EQ(z.format(), "10001    12\r\n");
  EXPECT_EQ(ZipCountRecord::parse(z.format()).count, 12);
}

TEST(IndexInfo, LineAndParse) {
  EXPECT_EQ(index_info_line(0), " 25***     0\r\n");
  EXPECT_EQ(index_info_line(65535), " 25*** 65535\r\n");
  EXPECT_EQ(parse_index_info(" 25***  1250\r\n"), 1250);
  EXPECT_FALSE(parse_index_info("garbage").has_value());
}

TEST(DataSetFiles, NamesShareTheStem) {
  ChainState s;
  set_data_set_files(s, "CLUB");
  EXPECT_EQ(s.master_file, "CLUB.1");
  EXPECT_EQ(s.selection_index_file, "CLUB.7");
  EXPECT_EQ(data_set_files("CLUB").zip_count, "CLUB.9");
  for (const std::string* f :
       {&s.master_file, &s.field_names_file, &s.index_info_file, &s.name_index_file,
        &s.name_additions_file, &s.account_index_file, &s.run_parameters_file})
    EXPECT_EQ(f->substr(0, 5), "CLUB.") << *f;
  EXPECT_EQ(diskette_capacity("2").entries, 4760);
  EXPECT_EQ(diskette_capacity("9").entries, 5500);
}

TEST(MasterFile, EntryCountCountsWholeRecordsOnly) {
  auto dir = std::filesystem::temp_directory_path() / ("qrec" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir / "T.1", std::ios::binary);
    f << std::string(255 * 3 + 100, 'x');
  }
  platform::RecordFile rf(dir / "T.1", kMasterRecordLength, platform::RecordFile::Mode::kRead);
  EXPECT_EQ(rf.count(), 3u);
  rf.close();
  std::filesystem::remove_all(dir);
}

std::vector<std::string> lines_of(const std::string& file) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < file.size()) {
    std::size_t end = file.find("\r\n", pos);
    out.push_back(file.substr(pos, end - pos));
    pos = end + 2;
  }
  return out;
}

TEST(RunParameters, FiftyFiveLinesWithNoSets) {
  ChainState s;
  std::string file = format_run_parameters(s);
  EXPECT_EQ(s.set_count, 1);
  auto lines = lines_of(file);
  EXPECT_EQ(lines.size(), 55u);
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  EXPECT_EQ(lines[0].substr(0, 6), "\"\",\"\",");
  EXPECT_EQ(lines[1], "0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0");
  EXPECT_EQ(lines[51], "0,0");  // set 1
  EXPECT_EQ(lines[52], "\"\",\"\",\"\"");
  EXPECT_EQ(lines[54], "\"\",0,0");
}

TEST(RunParameters, SetCountRecomputedToHighestUsedSet) {
  ChainState s;
  s.set_count = 7;
  s.set_from[2] = 10;
  s.set_to[2] = 12;
  s.set_from[5] = 100;
  s.set_to[5] = 101;
  s.set_relation[5] = "A";
  s.set_link[5] = "O";
  s.set_value[5] = "XY";
  auto lines = lines_of(format_run_parameters(s));
  EXPECT_EQ(s.set_count, 5);
  EXPECT_EQ(lines.size(), 55u + 8u);
  EXPECT_EQ(lines[51 + 2], "10,12");
  EXPECT_EQ(lines[51 + 8], "100,101");
  EXPECT_EQ(lines[51 + 9], "\"A\",\"O\",\"XY\"");
}

TEST(RunParameters, TextsStayOneItem) {
  ChainState s;
  s.user_titles[1] = "Mr.& Mrs.";
  s.user_titles[2] = "Dr., Ph.D.";
  s.user_titles[3] = "The \"Boss\"";
  s.label_width = 31;
  s.wildcard_add_line = 0.5f;
  auto lines = lines_of(format_run_parameters(s));
  EXPECT_EQ(lines[36], "\"Mr.& Mrs.\"");
  EXPECT_EQ(lines[37], "\"Dr., Ph.D.\"");
  // A double quote cannot stand inside a quoted item: it is written as an apostrophe.
  EXPECT_EQ(lines[38], "\"The 'Boss'\"");
  EXPECT_NE(lines[1].find(",31,"), std::string::npos);
}

}  // namespace
}  // namespace quillary::core

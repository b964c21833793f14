/*
 * Holds the quick path for plain labels to the output of the general path. The same records are
 * composed once through unpacked entries into a LabelRow and once straight into a PlainRowImage;
 * the label lines are compared first, then the printed bytes and the printer state carried from
 * row to row. The records, address settings and label geometry come from the helper functions at
 * the top. A second test checks the two predicates that decide whether settings and geometry
 * qualify for the quick path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/address_block.h"
#include "core/city_line.h"
#include "run/label_row.h"

namespace quillary::run {
namespace {

using core::AddressSettings;
using core::ComposedLabel;
using core::MasterRecord;
namespace master = core::master;

core::RegionTable regions() {
  core::RegionTable t;
  t.set(1, 21, "AUSTRALIA");  // AU
  t.set(6, 27, "FRANCE");     // F and a blank
  t.mark_canadian_codes();
  return t;
}

// An L-format name key: the last name with its coded last letter, then the first name and
// the middle initial, as the entry screens store them.
std::string name_key(std::string_view last, std::string_view first, char middle) {
  // A to K become the bytes 2 to 12, and the letters from L on become 166 and up, so a coded
  // letter marks the end of a name part. SMITH, JOHN, Q gives "SMIT", 9, "JOH", 168, "Q". The last
  // name must not be empty, since its last letter is taken without a check.
  auto coded = [](char c) { return static_cast<char>(c >= 'A' && c <= 'K' ? c - 63 : c + 90); };
  std::string k(last.substr(0, last.size() - 1));
  k += coded(last.back());
  if (!first.empty()) {
    k.append(first.substr(0, first.size() - 1));
    k += coded(first.back());
  }
  if (middle != ' ') k += middle;
  return k;
}

struct Shape {
  char format;
  std::string name, line2, line3, street;
  const char *city, *state, *zip;
};

// Entries of every shape a label takes: both name formats and block entries, blank names
// and blank 2nd and 3rd lines, names too long for their titles, fields as long as they are
// stored, every city-line form, and bytes that are neither letters nor blanks.
std::vector<MasterRecord> varied_records() {
  const std::string long_name = std::string(25, 'W');
  const Shape shapes[] = {
      {'L', name_key("SMITH", "JOHN", 'Q'), "", "Suite 5", "12 Oak St", "Millstone", "CA", "98765"},
      {'L', name_key("VANDERBILT-HARRINGTON", "JOHN", ' '), "Department of Very Long Nam", "", "",
       "Boston", "US", "123456789"},
      {'L', name_key("LI", "AL", ' '), "Quince Company", "Apt 4", "1 Rue", "Vancouver", "BC",
       "CNV6B4Y8"},
      {'L', name_key("O'NEIL", "", ' '), "", "", "", "", "", ""},
      {'L', "", "", "", "", "Ottawa", "CN", "K1A0B1"},
      {'L', "", "ACME WIDGETS", "", "", "Halifax", "NS", "B3H1A1"},
      {'F', "THE SMITH FAMILY", "MARY SMITH", "", "9 Elm", "London", "UK", "SW1A1AA"},
      {'F', "", "MARY \"Q\" SMITH", "c/o The Firm", "", "Paris", "F", "75001"},
      {'F', "", "", "", "", "", "", ""},
      {'F', long_name, std::string(25, 'X'), std::string(25, 'Y'), std::string(25, 'Z'),
       "Springfield Heights", "IL", "627041234"},
      {' ', "NO FORMAT CODE", "", "", "8 Ash", "Sydney", "AU", "2000"},
      {'F', "", "  ", " ", "12 Oak St", "Toronto", "ON", "M5V2T6"},
      {'L', name_key("BROWN", "SUSANNAH", 'K'), "", "", "", "Reno", "NV", "US8950112"},
      {'F', "\tTAB", std::string("A\0B", 3), "", "", "Leeds", "", "UKLS11UR"},
  };
  std::vector<MasterRecord> records;
  // The nine title codes are dealt out in a cycle, two to a shape. t runs on from shape to shape:
  // the first shape gets blank and A, the second B and C, and the fifth '?' and then blank again.
  const char titles[] = " ABCKLMZ?";
  int t = 0;
  for (const Shape& s : shapes) {
    MasterRecord r;
    r.set({1, 1}, std::string(1, s.format));
    r.set(master::kName, s.name);
    r.set(master::kLine2, s.line2);
    r.set(master::kLine3, s.line3);
    r.set(master::kStreet, s.street);
    r.set(master::kCity, s.city);
    r.set(master::kState, s.state);
    r.set(master::kZip, s.zip);
    r.set(master::kActive, "A");
    for (int k = 0; k < 2; ++k, ++t) {
      r.set(master::kTitle, std::string(1, titles[t % (sizeof titles - 1)]));
      records.push_back(r);
    }
  }
  MasterRecord block;
  block.set({1, 1}, "F");
  block.set(master::kTitle, std::string(1, core::kBlockTitleCode));
  block.set(master::block_line(1), "BLOCK LINE ONE");
  block.set(master::block_line(3), "\"Quoted\" block line that is long");
  block.set(master::block_line(5), "LAST BLOCK LINE");
  records.push_back(block);
  block.set(master::block_line(1), "");
  records.push_back(block);
  // Records of arbitrary bytes: every control byte, name keys with and without part ends.
  for (int seed = 0; seed < 48; ++seed) {
    std::string raw(255, ' ');
    // 37 is odd, so the 255 positions get 255 different byte values, and the seed shifts where the
    // sequence starts: byte 1 is 37 for seed 0 and 138 for seed 1.
    for (std::size_t i = 0; i < raw.size(); ++i)
      raw[i] = static_cast<char>((i * 37 + static_cast<std::size_t>(seed) * 101) & 0xff);
    // Seeds 0 and 1 of each four give format L, 2 gives F and 3 a blank.
    raw[0] = "LLF "[seed % 4];
    // Some keys end in blanks or have no part end at all.
    if (seed % 3 == 0) std::fill(raw.begin() + 1 + seed % 20, raw.begin() + 26, ' ');
    // The name field becomes B to Z, with no coded letter to end a part. For seeds divisible by 15
    // this replaces the blanks just filled in, so the order of the two steps matters.
    if (seed % 5 == 0)
      for (std::size_t i = 1; i < 26; ++i) raw[i] = static_cast<char>('A' + i % 26);
    records.push_back(MasterRecord::parse(raw));
  }
  return records;
}

AddressSettings settings(int width, bool titles) {
  // Static because the returned settings hold a pointer to the table, which must stay valid after
  // the return.
  static const core::RegionTable kRegions = regions();
  AddressSettings s;
  s.width = width;
  s.line5_width = width;
  s.regions = &kRegions;
  s.titles.wanted = titles;
  s.titles.builtin = {"Mr. ",       "Mr.& Mrs. ", "Mrs. ",       "Miss ",  "Ms. ",        "Dr. ",
                      "Dr.& Mrs. ", "Rev. ",      "Rev.& Mrs. ", "Prof. ", "Prof.& Mrs. "};
  s.titles.user[1] = "Sir   ";  // L
  s.titles.user[2] = "";        // M: no title
  // Counting on from L at 1, this is Z, a code that varied_records deals out; the title is wider
  // than several of the widths tested.
  s.titles.user[15] = "The Very Reverend";
  return s;
}

LabelGeometry geometry(int width, int across, int margin, int gap, int printer_type, int vspace) {
  LabelGeometry g;
  g.width = width;
  g.across = across;
  g.margin = margin;
  g.gap = gap;
  g.printer_type = printer_type;
  g.vspace = vspace;
  g.printer_device_width = 132;
  // Index 0 is a filler; the six label lines use 1 to 6.
  g.effect = {' ', 'N', 'N', 'N', 'N', 'N', 'N'};
  // Readable markers, so that a line-spacing code sent by one path and not the other shows up in
  // the compared output.
  g.codes.six_lpi = "<6>";
  g.codes.eight_lpi = "<8>";
  return g;
}

TEST(LabelRow, PlainLabelsComposeAndPrintAsTheGeneralPath) {
  const std::vector<MasterRecord> records = varied_records();
  struct Row {
    int across, margin, gap, printer_type, vspace;
  };
  const Row rows[] = {{1, 0, 0, 4, 0}, {2, 3, 5, 14, 2}, {3, 1, 5, 18, 1}, {8, 0, 1, 15, 0}};
  int checked = 0, copied = 0;
  for (const int width : {1, 3, 10, 18, 24, 31, 40, 82}) {
    for (const bool titles : {false, true}) {
      const AddressSettings s = settings(width, titles);
      // Were these settings not plain, the comparison below would say nothing about the quick
      // path, so the test stops here.
      ASSERT_TRUE(core::composes_plain_labels(s));
      for (const Row& shape : rows) {
        const LabelGeometry g = geometry(width, shape.across, shape.margin, shape.gap,
                                         shape.printer_type, shape.vspace);
        ASSERT_TRUE(prints_plain_rows(g));
        SCOPED_TRACE("width " + std::to_string(width) + (titles ? ", titles" : "") + ", " +
                     std::to_string(shape.across) + " across");
        // Labels into reused storage, as a run composes them; the last row is short of
        // labels and blank-filled, and one row of blank labels is not printed.
        LabelRow general;
        PlainRowImage plain;
        plain.set_up(g);
        // 82 is the widest width tested, so six lines fit at this stride. It differs from the
        // row's layout, which shows that composing does not depend on one stride.
        char alone[6 * 82];  // one label alone, at a stride of its own
        core::UnpackedEntry entry;
        core::ComposeScratch scratch;
        core::NumberingState numbering;
        PrintBuffer general_out, plain_out;
        LabelRowState general_state, plain_state;
        std::size_t next = 0;
        // Row 0 takes no record, because its columns are blanked below; the first record goes into
        // row 1.
        for (int row = 0; next < records.size() || row == 0; ++row) {
          for (int c = 1; c <= shape.across; ++c) {
            const std::size_t uc = static_cast<std::size_t>(c);
            if (row == 0 || next >= records.size()) {
              general[uc] = ComposedLabel{};
              general[uc].width = width;
              for (int i = 1; i <= 6; ++i)
                general[uc].lines[static_cast<std::size_t>(i)].assign(
                    static_cast<std::size_t>(width), ' ');
              plain.blank_column(c);
              continue;
            }
            // Copies of a label: from the column before, or into the first column from the
            // last of the row before.
            const int copy_from = c > 1 && next % 5 == 0              ? c - 1
                                  : c == 1 && row > 1 && row % 3 == 2 ? shape.across
                                                                      : 0;
            // With one label across, the source for column 1 would be column 1 itself, so the
            // label is composed instead. With three across, row 2 begins with column 3 of row 1,
            // which both images still hold because columns are filled from left to right. A copy
            // does not advance next, so no record is skipped.
            if (copy_from != 0 && copy_from != c) {
              general[uc] = general[static_cast<std::size_t>(copy_from)];
              plain.copy_column(c, copy_from);
              ++copied;
              continue;
            }
            // next moves on here, so long(next) below counts records from 1, while the trace gives
            // the index from 0.
            const MasterRecord& r = records[next++];
            core::unpack_entry_into(r, false, entry, s.fields_composed());
            core::compose_label_into(general[uc], r, entry, long(next), true, s, numbering);
            plain.compose(c, r, s, scratch);
            const bool alone_blank = core::compose_plain_label(alone, 82, r, s, scratch);
            SCOPED_TRACE("record " + std::to_string(next - 1));
            for (int i = 1; i <= 6; ++i) {
              const std::size_t ui = static_cast<std::size_t>(i);
              const std::size_t uw = static_cast<std::size_t>(width);
              // Line i of a column starts (i - 1) strides below its first line; just the label's
              // own width is compared.
              ASSERT_EQ(std::string(plain.column(c) + (ui - 1) * plain.stride(), uw),
                        general[uc].lines[ui]);
              ASSERT_EQ(std::string(alone + (ui - 1) * 82, uw), general[uc].lines[ui]);
            }
            EXPECT_EQ(alone_blank, general[uc].blank());
            ++checked;
          }
          EXPECT_EQ(plain.blank(), row_blank(g, general));
          // Each path leaves out a blank row by its own test, and the line above has checked that
          // the two tests agree.
          if (!row_blank(g, general)) print_label_row(general_out, g, general_state, general);
          if (!plain.blank()) print_plain_row(plain_out, g, plain_state, plain);
          // The buffers are not emptied between rows, so this compares the whole output so far and
          // stops at the first row that differs.
          ASSERT_EQ(plain_out.pending(), general_out.pending()) << "row " << row;
          // These values carry over into the next row, so a difference here could change later
          // output even where the bytes still match.
          EXPECT_EQ(plain_state.device_width, general_state.device_width);
          EXPECT_EQ(plain_state.eight_lpi, general_state.eight_lpi);
        }
        // Two empty outputs would also compare equal, so something must have been printed.
        EXPECT_FALSE(plain_out.pending().empty());
      }
    }
  }
  // Guards against loops that check too little. Each of the 78 records is composed once for each
  // of the 64 mixes of width, titles and row shape, 4992 labels in all.
  EXPECT_GT(checked, 1000);
  EXPECT_GT(copied, 100);
}

TEST(LabelRow, OnlyTheCommonKindIsComposedAndPrintedPlain) {
  const AddressSettings base = settings(31, true);
  EXPECT_TRUE(core::composes_plain_labels(base));
  // Each copy differs from the plain base in one setting, so each setting must rule out the quick
  // path by itself.
  std::vector<AddressSettings> other(8, base);
  other[0].wildcard = true;
  other[1].skip = true;
  other[2].rearrange = true;
  other[3].extras[1].on = true;
  other[4].line5_condensed = true;
  other[5].keep_long_titled_name = true;
  other[6].replace_quotes = true;
  // One more than the widest width the first test accepts as plain.
  other[7].width = 83;
  for (const AddressSettings& s : other) EXPECT_FALSE(core::composes_plain_labels(s));

  const LabelGeometry g = geometry(31, 3, 0, 5, 4, 0);
  EXPECT_TRUE(prints_plain_rows(g));
  // The same scheme for geometry: one changed line effect or one flag is enough to refuse plain
  // printing.
  std::vector<LabelGeometry> effects(5, g);
  effects[0].effect[2] = 'E';
  effects[1].effect[6] = 'D';
  effects[2].effect[5] = 'C';
  effects[3].all_condensed = true;
  effects[4].envelopes = true;
  for (const LabelGeometry& e : effects) EXPECT_FALSE(prints_plain_rows(e));
}

}  // namespace
}  // namespace quillary::run

// The ZIP-code count report offered after an Option-5 run: the data set's ZIP-count file
// (NAME.9) three columns of 50 ZIP codes to a page, with the total of the counts.
#include <cstdio>
#include <memory>

#include "platform/files.h"
#include "programs/lstprint/listing.h"

namespace quillary::lstprint {

namespace colours = core::colours;

namespace {

// Rows in one column; with three columns a page covers 150 records.
constexpr int kRows = 50;

// Right-aligned in three places, so 7 gives two blanks and "7"; a page number above 999 simply
// grows wider.
std::string page_number(int page) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d", page);
  return buf;
}

void press_any_key(core::Session& s, int col, std::string_view first, std::string_view second) {
  platform::Screen& sc = s.screen;
  sc.tab(col);
  core::set_colour(sc, colours::kReverse);
  sc.print(first);
  sc.print(second);
  core::set_colour(sc, colours::kNormal);
  s.keyboard.wait_key();
}

// A record as the file holds it: the ZIP code and the count's six characters as stored,
// and the count's value.
struct ZipLine {
  // The report prints count_text unchanged and adds up count, so both forms are kept.
  std::string zip, count_text;
  long count = 0;
};

struct ZipFile {
  std::vector<ZipLine> records;  // 1..n at 0..n-1
  long count() const { return static_cast<long>(records.size()); }
  // Takes record numbers from 1 and gives nullptr outside the file, which lets report ask for
  // places beyond the last record.
  const ZipLine* at(long i) const {
    return i >= 1 && i <= count() ? &records[static_cast<std::size_t>(i - 1)] : nullptr;
  }
};

ZipFile read_zip_file(core::Session& s, const std::string& name) {
  ZipFile z;
  try {
    if (!s.files.exists(name)) return z;
    platform::RecordFile f(s.files.resolve(name), core::kZipCountRecordLength,
                           platform::RecordFile::Mode::kRead);
    for (std::uint64_t n = 1; n <= f.count(); ++n) {
      // Brought to full length first, so that a short record still has its columns: the ZIP code
      // in characters 0 to 4, the count in 5 to 10.
      const std::string raw = core::fit(f.read(n), core::kZipCountRecordLength);
      const core::ZipCountRecord r = core::ZipCountRecord::parse(raw);
      z.records.push_back({raw.substr(0, 5), raw.substr(5, 6), r.count});
    }
  } catch (const std::exception&) {
    // What could be read is reported; an unreadable file reads as missing.
  }
  return z;
}

// Fills the page column by column: row i holds records i, i + 50 and i + 100. The total grows as
// records are printed, and the only way out after the first heading is the return inside the row
// loop.
void report(Listing& l, const std::string& name) {
  core::Session& s = l.s;
  platform::Screen& sc = s.screen;
  const ZipFile z = read_zip_file(s, name);
  // The notice goes to the screen even when the report was meant for the printer, and no page is
  // counted.
  if (z.count() == 0) {
    core::set_colour(sc, colours::kNormal);
    sc.cls();
    core::print_at(sc, 13, 13, "ZIPCOUNT-file, ( ");
    core::print_in(sc, name, colours::kBright);
    core::print_in(sc, " ), is Missing or is Empty.", colours::kNormal);
    for (int i = 0; i < 5; ++i) sc.newline();
    press_any_key(s, 27, " PRESS ANY KEY TO ", "CONTINUE. ");
    return;
  }
  Channel& ch = l.ch;
  const int w = ch.width();
  const core::Colour y = ch.screen() ? colours::kHeading : colours::kNormal;
  if (ch.screen()) {
    core::set_colour(sc, colours::kNormal);
    sc.cls();
  }
  long total = 0;
  // Starts at records 1, 151, 301 and so on; the loop has no end condition of its own.
  for (long s0 = 1;; s0 += 3 * kRows) {
    ++l.page;
    Composer(ch, w, y)
        .add("Opt.-5 / Count of Entries Selected Within Each 5-Digit ZIP-Code")
        .at(73, "PAGE-" + page_number(l.page))
        .end();
    ch.line(std::string(80, '-'), y);
    Composer(ch, w, y)
        .add("Data-Set = ")
        .add(l.st.data_set_name)
        .at(49, "DATE/" + s.clock.date_text())
        .at(68, "TIME/" + s.clock.time_text())
        .end();
    ch.line(std::string(80, '-'), y);
    // A column gets its heading only if its first record exists: with 90 records on page 1, 51 is
    // present but 101 is not, so two headings appear.
    const bool second = s0 + kRows <= z.count(), third = s0 + 2 * kRows <= z.count();
    for (const char* text : {"ZIP-Code(5)   Count", "-----------   -----"}) {
      Composer c(ch, w);
      c.at(4, text);
      if (second) c.at(31, text);
      if (third) c.at(58, text);
      c.end();
    }
    for (long i = s0; i < s0 + kRows; ++i) {
      // Once the first column runs out, the others have too, as their record numbers are higher;
      // the total is then complete. With 30 records it follows on row 31. With 120 the first
      // column is full, so the total comes on page 2 under fresh headings.
      if (i > z.count()) {
        ch.line("");
        ch.line("");
        Composer(ch, w, ch.screen() ? colours::kBright : colours::kNormal)
            .add("Total - Selected Entries in Valid US-ZIP-Codes =")
            .add(number_text(total))
            .end();
        ch.flush();
        // A printed report leaves the screen free to be cleared for the closing message; on the
        // screen the listing stays above it.
        if (!ch.screen()) {
          core::set_colour(sc, colours::kNormal);
          sc.cls();
        } else {
          sc.newline();
          sc.newline();
        }
        core::print_in(sc, "END OF ZIPCOUNT-FILE ( ", colours::kNormal);
        core::print_in(sc, name, colours::kBright);
        core::print_in(sc, " ).", colours::kNormal);
        sc.newline();
        sc.newline();
        sc.newline();
        press_any_key(s, 27, " PRESS ANY KEY TO CONTINUE. ", "");
        if (ch.screen()) {
          ch.line("");
          ch.line("");
        } else {
          ch.form_feed();
          ch.flush();
        }
        return;
      }
      Composer c(ch, w);
      // Start columns of ZIP code and count. The pairs lie 27 apart, as do the headings at 4, 31
      // and 58, so both must be moved together.
      const int cols[3][2] = {{7, 17}, {34, 44}, {61, 71}};
      const bool present[3] = {true, second, third};
      for (int k = 0; k < 3; ++k) {
        if (!present[k]) continue;
        const ZipLine* r = z.at(i + k * kRows);
        if (r == nullptr) continue;  // past the end of the file: the place stays blank
        c.at(cols[k][0], r->zip + "-").at(cols[k][1], r->count_text);
        // Added only where a record is printed, so a change that skips places also changes the
        // total.
        total += r->count;
      }
      c.end();
    }
    if (ch.screen()) {
      ch.line("");
      ch.line("");
    } else {
      ch.form_feed();
    }
    ch.flush(true);
  }
}

}  // namespace

// Asks until Y or N is typed, in either case, and ignores other keys apart from showing them.
void zip_count_offer(Listing& l) {
  core::Session& s = l.s;
  platform::Screen& sc = s.screen;
  const std::string name = l.st.data_set_name + ".9";
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  sc.print("Do you wish to print the ZIPCOUNT-file (");
  core::print_in(sc, name, colours::kBright);
  sc.print(") showing");
  sc.newline();
  sc.newline();
  sc.print("the number of entries selected within each 5-digit ZIP-Code ? (`Y'/`N')");
  for (;;) {
    sc.locate(3, 78);
    sc.show_cursor(true);
    const std::uint8_t k = core::upper_letter(s.keyboard.wait_key().code);
    // Control codes below 32 are shown as a blank. The three characters cover columns 77 to 79,
    // with the key itself at 78 where the cursor waits.
    core::print_at(sc, 3, 77, std::string(" ") + static_cast<char>(k >= 32 ? k : ' ') + " ",
                   colours::kReverse);
    if (k == 'N') return;
    if (k == 'Y') break;
  }
  // report raises the number before printing it, so the first page is 1.
  l.page = 0;
  report(l, name);
}

}  // namespace quillary::lstprint

/*
 * Lists entries as seven-line blocks, on the printer under page headings or on the screen one at a
 * time, and only when print_additions is "Y". list_entry drives it: it starts or turns the page,
 * then has block_lines lay out the record, with city_line building the city, state and postal code
 * as one text. The Run carries the page number and the count of entries on the page from call to
 * call, and that count decides when a heading or form feed is due. listing_form_feed ejects the
 * last page, so it belongs after the last entry.
 */
#include "programs/entryed/additions_listing.h"

#include <cctype>

#include "core/printer_error.h"
#include "programs/entryed/entry_state.h"

namespace quillary::entryed {

namespace {

using core::MasterRecord;
namespace m = core::master;

bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Drops a leading CN or UK, then puts a blank before the last three characters. A blank at index 6
// of the padded text marks a six-character code: "CNK1A0B1" gives "K1A 0B1", while "UKSW1A1AA"
// gives "SW1A 1AA".
std::string postal_code(std::string_view zip) {
  std::string z(zip);
  if (starts(z, "CN") || starts(z, "UK")) z = z.substr(2);
  z = core::fit(z, 9);
  if (z[6] == ' ') return z.substr(0, 3) + " " + z.substr(3, 3);
  return z.substr(0, 4) + " " + z.substr(4, 3);
}

// The added dash brings the default 79 characters to the full 80 columns; a rule_line from the
// state gets one more dash as well.
std::string rule(const Run& r) {
  const std::string& line = r.s.state.rule_line;
  return (line.empty() ? std::string(79, '-') : line) + "-";
}

// Ends a line unless its last item already ended it at column 80.
void end_line(core::Output& out) {
  // Column 1 means the output has already wrapped, and a second newline would leave an empty line
  // on the page.
  if (out.column() != 1) out.newline();
}

void heading(Run& r, core::Output& out) {
  auto& st = r.s.state;
  const auto& names = r.s.field_names;
  ++r.page;
  r.page_entries = 0;
  // The page is already counted and its entry count cleared, so under option 2 without f10_used
  // the numbering and the page limit still advance though no heading is printed.
  if (st.option_number == 2 && !r.f10_used) return;
  out.print(st.option_number == 2 ? "Listing of Entries MODIFIED(Opt.2)"
                                  : "Listing of NEW-Entries Added(Opt.1)");
  out.tab(50);
  out.print("DATE/" + r.s.clock.date_text());
  out.tab(71);
  out.print("PAGE-");
  out.print_number(r.page);
  end_line(out);
  out.print(rule(r));
  end_line(out);
  out.print("Data-Set = " + st.data_set_name);
  end_line(out);
  out.print(rule(r));
  end_line(out);
  if (st.option_number == 2) out.print("RRN");
  out.tab(12);
  out.print("ENTRY-NAME");
  out.tab(46);
  out.print(names[4].substr(0, 8) + "/" + names[5].substr(0, 8) + "/" + names[6].substr(0, 8));
  out.tab(73);
  out.print("FMT-CODE");
  end_line(out);
  out.tab(12);
  out.print("COMPANY/TITLE/2nd-LINE");
  out.tab(46);
  out.print(names[7]);
  out.tab(77);
  out.print("DATE");
  end_line(out);
  out.tab(12);
  out.print("3rd-LINE");
  out.tab(46);
  out.print(names[1]);
  end_line(out);
  out.tab(12);
  out.print("STREET-ADDRESS");
  out.tab(46);
  out.print("ADDRESSEE-TITLE-CODE");
  end_line(out);
  out.tab(12);
  out.print("CITY / STATE / ZIP");
  out.tab(46);
  out.print("PHONE");
  out.tab(76);
  out.print("ACREC");
  end_line(out);
  out.tab(12);
  out.print(names[2]);
  out.tab(46);
  out.print(names[3]);
  end_line(out);
  out.print(rule(r));
  end_line(out);
}

std::string entry_name(const Run& r, const MasterRecord& rec) {
  if (rec.is_block()) return rec.get(m::block_line(1));
  // For format L the name comes from r.cur, not from rec, so r.cur must still hold this record's
  // values when it is listed. Items 3, 4 and 2 are joined in that order, and item 4 is left out
  // when empty or a single blank.
  if (rec.format_code() == 'L') {
    std::string name = core::rtrim(r.cur[3]) + " ";
    if (!r.cur[4].empty() && r.cur[4] != " ") name += r.cur[4] + " ";
    return name + core::rtrim(r.cur[2]);
  }
  return rec.get(m::kName);
}

// The words at the left margin and the number appear only while duplicating to the printer;
// otherwise number goes unused.
void block_lines(Run& r, core::Output& out, const MasterRecord& rec, long number) {
  const bool marks = r.duplicating && listing_to_printer(r);
  const bool block = rec.is_block();
  auto col1 = [&](const std::string& word) {
    if (marks) out.print(word);
  };
  // An empty item skips its tab too, which works because later items on the line go to their own
  // fixed columns.
  auto text = [&](int col, const std::string& s) {
    const std::string t = core::rtrim(s);
    if (t.empty()) return;  // no blanks are sent for an empty item
    out.tab(col);
    out.print(t);
  };
  // Line 1: the name, the categories and the format.
  col1("THIS");
  text(12, entry_name(r, rec));
  text(46, rec.get(m::kCat1));
  text(51, rec.get(m::kCat2));
  text(56, rec.get(m::kCat3));
  out.tab(77);
  out.print(block ? std::string("F/B") : std::string(1, rec.format_code()));
  out.newline();
  // Line 2: the second line, the account number and the date.
  col1("ENTRY");
  text(12, block ? rec.get(m::block_line(2)) : rec.get(m::kLine2));
  text(46, rec.get(m::kAccount));
  out.tab(72);
  const std::string date = rec.get(m::kDate);
  // The date is cut in pairs, so "031592" prints as 03/15/92.
  out.print(core::rtrim(date).empty()
                ? std::string(" ")
                : date.substr(0, 2) + "/" + date.substr(2, 2) + "/" + date.substr(4, 2));
  out.newline();
  // Line 3: the third line and user field 1.
  col1("ADDED");
  text(12, block ? rec.get(m::block_line(3)) : rec.get(m::kLine3));
  text(46, rec.get(m::kUser1));
  out.newline();
  // Line 4: the street and the title code.
  if (marks) {
    out.print("AS #");
    out.print_number(static_cast<double>(number));
  }
  text(12, block ? rec.get(m::block_line(4)) : rec.get(m::kStreet));
  if (!block) text(46, rec.get(m::kTitle));
  out.newline();
  // Line 5: the city line, the phone and the active/delete code.
  text(12, block ? city_line(rec.get(m::block_line(5)), "", "", true)
                 : city_line(rec.get(m::kCity), rec.get(m::kState), rec.get(m::kZip), false));
  if (!block) {
    std::string phone;
    const std::string area = rec.get(m::kArea), number7 = rec.get(m::kPhone);
    // Either part may be missing: "212" and "5551234" give "(212)-555-1234", and without the area
    // just "555-1234".
    if (!core::rtrim(area).empty()) phone += "(" + area + ")-";
    if (!core::rtrim(number7).empty()) phone += number7.substr(0, 3) + "-" + number7.substr(3, 4);
    text(46, phone);
  }
  out.tab(78);
  out.print(std::string(1, rec.active_code()));
  out.newline();
  // Line 6: user fields 2 and 3.
  text(12, rec.get(m::kUser2));
  text(46, rec.get(m::kUser3));
  out.newline();
  // Line 7: the row of asterisks.
  out.print(std::string(80, '*'));
  end_line(out);
}

}  // namespace

std::string city_line(std::string_view city_in, std::string_view state_in, std::string_view zip_in,
                      bool block) {
  std::string city = core::rtrim(city_in);
  const std::string state = block ? std::string() : core::rtrim(state_in);
  const std::string zip = block ? std::string() : std::string(zip_in);
  const bool state_blank = state.empty();
  // The first match wins. A country code in the state field, or in front of the zip with no state,
  // gives the form without a state; the same prefix beside another state keeps that state in the
  // line. A block has both fields emptied, so no country form applies to it.
  const bool cn = state == "CN" || (starts(zip, "CN") && state_blank);
  const bool cn_state = !cn && starts(zip, "CN");
  const bool uk = !cn && !cn_state && (state == "UK" || (starts(zip, "UK") && state_blank));
  const bool uk_state = !cn && !cn_state && !uk && starts(zip, "UK");
  if (cn || cn_state || uk || uk_state) {
    const std::string postal = postal_code(zip);
    for (;;) {
      std::string line;
      if (cn)
        line = city + ", CANADA " + postal;
      else if (cn_state)
        line = city + "," + state + " CANADA " + postal;
      else if (uk)
        line = city + ",  U.K. " + postal;
      else
        line = city + "," + state + "  UK " + postal;
      // From column 12, 33 characters end at column 44, clear of the phone at 46. Only the city is
      // shortened, one character at a time, and the loop ends at the latest when it is empty.
      if (line.size() <= 33 || city.empty()) return line;
      city.pop_back();
    }
  }
  std::string line;
  if (!(state_blank && city.empty())) line = block ? city : city + ", " + state;
  const std::string z9 = core::fit(zip, 9);
  bool digits = !zip.empty();
  for (int i = 0; i < 5 && digits; ++i)
    digits = std::isdigit(static_cast<unsigned char>(z9[static_cast<std::size_t>(i)])) != 0;
  // Nine-digit form: "AUSTIN", "TX", "787011234" give "AUSTIN, TX 78701-1234". With nothing after
  // the fifth digit, or a non-digit among the first five, the zip is appended as it stands.
  if (digits && core::rtrim(z9.substr(5)).size() > 0)
    return line + " " + z9.substr(0, 5) + "-" + z9.substr(5, 4);
  return line + " " + zip;
}

bool listing_to_printer(const Run& r) { return r.s.state.printer_width != 0; }

void list_entry(Run& r, const MasterRecord& rec, long number) {
  if (r.s.state.print_additions != "Y") return;
  const bool printer = listing_to_printer(r);
  const char* device = printer ? "LPT1:" : "SCRN:";
  // A count of 0 means no entry is listed yet, so numbering restarts and the heading makes this
  // page 1. While duplicating, this start is skipped.
  if (r.page_entries == 0 && !r.duplicating) {
    r.page = 0;
    core::Output out = core::open_output(r.s, device, 80);
    if (printer)
      heading(r, out);
    else
      r.page_entries = 0;
    out.close();
  } else if (r.page_entries >= 7) {
    // The eighth entry turns the page: 11 heading lines and seven blocks of seven lines make 60.
    core::Output out = core::open_output(r.s, device, 80);
    if (printer) {
      out.form_feed();
      heading(r, out);
    } else {
      ++r.page;
      r.page_entries = 0;
    }
    out.close();
  }
  // Counted after any page turn, which resets the count to 0, so the new page's first entry is
  // number 1.
  ++r.page_entries;
  if (!printer) {
    // On the screen the block stands on its own, not over the entry form.
    core::set_colour(r.s.screen, core::colours::kNormal);
    r.s.screen.cls();
  }
  core::Output out = core::open_output(r.s, device, 80);
  block_lines(r, out, rec, number);
  out.close();
  r.listing_open = true;
  if (!printer) {
    // A listing on the screen would vanish under the next entry screen at once.
    core::key_pause(r.s, core::kPressAnyKey, 25, 1);
  }
}

// Does nothing when no entry has been counted, so no blank page comes out. The count is left
// unchanged, and a second call would send another form feed.
void listing_form_feed(Run& r) {
  if (r.s.state.print_additions != "Y" || !listing_to_printer(r) || r.page_entries == 0) return;
  core::Output out = core::open_output(r.s, "LPT1:", 80);
  out.form_feed();
  out.close();
}

}  // namespace quillary::entryed

// What a listing looks like: the short field labels, run titles, page headings, the line
// blocks of the standard format and formats 1 and 2, and the page-control batches.
#include <cstdio>

#include "core/entry_fields.h"
#include "programs/lstprint/listing.h"

namespace quillary::lstprint {

namespace colours = core::colours;

// ---- Helpers ----------------------------------------------------------------------------

bool yes(std::string_view answer) {
  // Only the first character decides, so "YES" and "yes" both count; an empty answer is a no.
  return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
}

// A string shorter than n comes back whole, without padding.
std::string first_n(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }

bool Listing::suppress() const { return yes(st.suppress_wanted); }

bool Listing::page_control() const {
  // A FROM/TO pair that is not a stretch of the entry image switches the field off. Cards
  // have no pages, and the telephone list pages by its two columns.
  const float from = st.sort_from[0], to = st.sort_to[0];
  // control_value() relies on this range test: FROM 10 TO 14 passes, while FROM 0 or FROM 14 TO 10
  // turns page control off even when the user answered yes.
  return format != Format::kCards && format != Format::kPhone && yes(st.line_effects[0]) &&
         from >= 1 && to >= from && to <= 253;
}

namespace {

// An empty string counts as blank too.
bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// Right-aligned in three places, so page 7 gives two blanks and the digit. The title's page column
// is worked out from this width.
std::string page_number(int page) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d", page);
  return buf;
}

std::string rule(const Listing& l) { return std::string(l.wide ? 132 : 80, '-'); }

int device_width(const Listing& l) { return l.ch.width(); }

core::Colour heading_colour(const Listing& l) {
  return l.ch.screen() ? colours::kHeading : colours::kNormal;
}

// Date aa/bb/cc, in stored order; empty for a blank date.
std::string date_form(std::string_view date) {
  if (blank(date)) return {};
  const std::string d = core::fit(date, 6);
  return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
}

// True for an empty string as well; zip_form() passes it the first five characters.
bool all_digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// 12345-6789 when the first five are digits and the last four are not blank, else as stored.
std::string zip_form(std::string_view zip) {
  const std::string z = core::fit(zip, 9);
  if (all_digits(std::string_view(z).substr(0, 5)) && !blank(std::string_view(z).substr(5, 4)))
    return z.substr(0, 5) + "-" + z.substr(5, 4);
  return z;
}

// 5551234 becomes 555-1234. A blank number still gets its dash, so the callers test for blanks
// first.
std::string phone_form(std::string_view phone) {
  const std::string p = core::fit(phone, 7);
  return p.substr(0, 3) + "-" + p.substr(3, 4);
}

// The name line of an F entry: the 25 characters, or the block entry's 31-character line 1.
const std::string& full_name(const Entry& e) {
  return e.e.block ? e.e.block_lines[0] : e.e.name_field;
}

// The block flag outranks the format code: a block entry is printed from its block lines and not
// from the separate name parts.
bool is_l(const Entry& e) { return e.e.format == 'L' && !e.e.block; }

// The blank is tested first so that a suppressed format code also hides the F/B of a block entry.
std::string format_text(const Entry& e) {
  if (e.e.format == ' ') return " ";
  if (e.e.block) return "F/B";
  return std::string(1, e.e.format);
}

// last first middle, separated by blanks.
std::string name_last_first(const Entry& e) {
  return e.e.last + " " + e.e.first + " " + e.e.middle;
}

// The fifth line of a block entry already holds its city text as one piece, so it is not put
// together from city, state and zip.
std::string city_text(const Listing& l, const Entry& e) {
  if (e.e.block) return e.e.block_lines[4];
  return core::listing_city_line({e.e.city, e.e.state, e.e.zip}, l.regions);
}

}  // namespace

// ---- Short labels ---------------------------------------------------------------------

void build_labels(Listing& l) {
  for (int n = 1; n <= field::kCount; ++n) {
    const core::EntryField& f = core::entry_field(n);
    // Fields the user names show the first 11 characters of the user's label.
    l.labels[static_cast<std::size_t>(n)] =
        f.label != nullptr
            ? std::string(f.label)
            : first_n(core::fit(l.s.field_names[static_cast<std::size_t>(f.user)], 20), 11);
  }
}

// Fields are numbered from 1 to field::kCount, as build_labels() fills them; n is not checked
// here.
const std::string& label(const Listing& l, int n) { return l.labels[static_cast<std::size_t>(n)]; }

// The blanks keep the label's length, so whatever follows it on a heading line stays in its
// column.
void blank_label(Listing& l, int n) {
  std::string& s = l.labels[static_cast<std::size_t>(n)];
  s.assign(s.size(), ' ');
}

// FROM and TO count columns from 1 and both ends belong to the value: FROM 10 TO 14 takes five
// characters starting at offset 9. Call it only when page_control() holds, since a FROM of 0 would
// turn into a huge offset and make substr throw.
std::string control_value(const Listing& l, const core::MasterRecord& record) {
  const int from = static_cast<int>(l.st.sort_from[0]);
  const int to = static_cast<int>(l.st.sort_to[0]);
  return record.bytes.substr(static_cast<std::size_t>(from - 1),
                             static_cast<std::size_t>(to - from + 1));
}

// ---- Titles ---------------------------------------------------------------------------

namespace {

// The page-form title as print items (a long sorted title wraps item by item).
std::vector<std::string> title_items(const Listing& l, bool with_semicolons) {
  // The order of the tests matters: a reused index hides the option altogether, and option 10
  // outranks whatever l.option holds.
  if (l.reused_index) return {"LIST BY:- (USING EXISTING INDEX-FILE/Opts.4-7)"};
  if (l.option10) {
    if (l.master_order) return {"OPTION-10.ENTRIES FROM MASTER `AS-IS'-ORDER: "};
    std::vector<std::string> items{"OPTION-10.ENTRIES SORTED BY: "};
    for (int k = 1; k <= 5; ++k) {
      const int f = static_cast<int>(l.st.sort_field[k]);
      // A sort key outside the field numbers, such as 0, is passed over, and the later keys are
      // still looked at.
      if (f < 1 || f > field::kCount) continue;
      items.push_back(label(l, f));
      if (with_semicolons) items.emplace_back("; ");
    }
    return items;
  }
  switch (l.option) {
    case 5:
      return {"OPTION-5.", "ENTRIES BY NAME WITHIN ", "ZIP-CODES"};
    case 6:
      return {"OPTION-6.", "ENTRIES BY NAME WITHIN ", "CITY"};
    case 7:
      return {"OPTION-7.", "ENTRIES BY NAME WITHIN ", "ZIP-CODE WITHIN STATE"};
    default:
      return {"OPTION-4.ENTRIES BY NAME"};
  }
}

// X prints no text but still ends the line, so the lines below stay where they are. A letter other
// than A or X, or an empty direction, prints as descending.
void sort_order_line(platform::Screen& sc, const core::ChainState& st) {
  const char d = st.sort_direction.empty() ? ' ' : st.sort_direction[0];
  if (d == 'A' || d == 'a') {
    core::print_in(sc, "SORT-ORDER: ASCENDING", colours::kHeading);
  } else if (d != 'X' && d != 'x') {
    core::print_in(sc, "SORT-ORDER: DESCENDING", colours::kHeading);
  }
  sc.newline();
}

}  // namespace

std::string page_title(const Listing& l) {
  std::string out;
  for (const std::string& item : title_items(l, true)) out += item;
  return out;
}

// Written straight to the screen and not through l.ch, because the start confirmation appears
// there whatever the output device. A reused index returns early, without a sort-order line.
void screen_title(Listing& l) {
  platform::Screen& sc = l.s.screen;
  const core::Colour y = colours::kHeading;
  if (l.reused_index) {
    core::print_in(sc, page_title(l), y);
    sc.newline();
    sc.newline();
    sc.newline();
    return;
  }
  if (l.option10 && !l.master_order) {
    core::print_in(sc, "OPTION-10.ENTRIES SORTED BY: ", y);
    sc.newline();
    for (int k = 1; k <= 5; ++k) {
      const int f = static_cast<int>(l.st.sort_field[k]);
      if (f < 1 || f > field::kCount) continue;
      // Each sort key steps 13 columns further in: 5 blanks for the first, 18 for the second, 57
      // for the fifth. The step follows k, so a key that is passed over leaves its step empty.
      sc.spaces(13 * k - 8);
      core::print_in(sc, label(l, f), y);
      sc.newline();
    }
  } else {
    for (const std::string& item : title_items(l, true)) core::print_in(sc, item, y);
    sc.newline();
    sc.newline();
  }
  sc.newline();
  sort_order_line(sc, l.st);
  sc.newline();
}

// ---- Page headings --------------------------------------------------------------------

namespace {

// Columns and rules follow l.wide, while the width given to the Composer is that of the device.
void title_block(Listing& l) {
  const int w = device_width(l);
  const core::Colour y = heading_colour(l);
  {
    Composer c(l.ch, w, y);
    for (const std::string& item : title_items(l, true)) c.add(item);
    c.at(56, "DATE/" + l.s.clock.date_text());
    // The page text is eight characters for numbers up to 999, so it fills columns 73 to 80, or
    // 125 to 132 on wide paper, right up to the end of the rule below.
    c.at(l.wide ? 125 : 73, "PAGE-" + page_number(l.page));
    c.end();
  }
  l.ch.line(rule(l), y);
  {
    Composer c(l.ch, w, y);
    c.add("Data-Set = ").add(l.st.data_set_name);
    // Page control starts the page numbers again for a new batch, so the time shows on the first
    // page of each batch and not just once in the run.
    if (l.page == 1) c.at(l.wide ? 120 : 68, "TIME/" + l.s.clock.time_text());
    c.end();
  }
  l.ch.line(rule(l), y);
}

// The heading lines mirror, line for line, what standard_entry() prints. A column moved here has
// to move there as well.
void standard_headings(Listing& l) {
  const int w = device_width(l);
  auto lb = [&](int n) -> const std::string& { return label(l, n); };
  {
    Composer c(l.ch, w);
    // The left margin shows the sort key of options 5 and 7. Option 10 names its keys in the title
    // instead, so the margin stays empty there.
    if (l.option == 5 && !l.option10) c.add("    " + first_n(lb(field::kZip), 3));
    if (l.option == 7 && !l.option10) c.add(lb(field::kState) + "  " + first_n(lb(field::kZip), 3));
    c.at(16, "ENTRY-NAME");
    // The cuts of 7, 6 and 6 with two slashes come to at most 21 characters, columns 51 to 71,
    // which leaves the format label at 73 clear.
    c.at(51, first_n(lb(field::kCat1), 7) + "/" + first_n(lb(field::kCat2), 6) + "/" +
                 first_n(lb(field::kCat3), 6));
    c.at(73, lb(field::kFormat));
    c.end();
  }
  Composer(l.ch, w)
      .at(16, lb(field::kLine2))
      .at(51, lb(field::kAccount))
      .at(77, lb(field::kDate))
      .end();
  Composer(l.ch, w).at(16, lb(field::kLine3)).at(51, lb(field::kUser1)).end();
  Composer(l.ch, w).at(16, lb(field::kStreet)).at(51, lb(field::kTitle)).end();
  Composer(l.ch, w)
      .at(16, lb(field::kCity) + " / " + lb(field::kState) + " / " + first_n(lb(field::kZip), 3))
      .at(51, lb(field::kArea) + "/" + lb(field::kPhone))
      .at(76, lb(field::kActive))
      .end();
  Composer(l.ch, w).at(16, lb(field::kUser2)).at(51, lb(field::kUser3)).end();
  l.ch.line(rule(l));
}

// Format 2 has one heading line on wide paper and two on narrow, matching the one or two lines
// that format2_entry() prints per entry. The default case serves the telephone list, as
// run_listing() asks for no page heading for cards.
void format_headings(Listing& l) {
  const int w = device_width(l);
  auto lb = [&](int n) -> const std::string& { return label(l, n); };
  switch (l.format) {
    case Format::kOne:
      Composer(l.ch, w)
          .add("NAME/KEY(Opts.4-7/Format-1)")
          .at(33, first_n(lb(field::kAccount), 8))
          .at(45, lb(field::kPhone))
          .at(63, lb(field::kUser1))
          .end();
      break;
    case Format::kTwo:
      if (l.wide) {
        Composer(l.ch, w)
            .add("NAME/KEY(Opts.4-7/Format-2)")
            .at(29, lb(field::kStreet))
            .at(61, lb(field::kCity))
            .at(80, first_n(lb(field::kState), 2))
            .at(83, lb(field::kZip))
            .at(94, lb(field::kPhone))
            .at(107, lb(field::kUser1))
            .at(125, lb(field::kDate))
            .end();
      } else {
        Composer(l.ch, w)
            .add("NAME/KEY")
            .at(30, lb(field::kStreet))
            .at(62, lb(field::kCity))
            .at(76, lb(field::kState))
            .end();
        Composer(l.ch, w)
            .add("(Opts.4-7/Format-2)")
            .at(26, lb(field::kZip))
            .at(38, lb(field::kPhone))
            .at(54, lb(field::kUser1))
            .at(73, lb(field::kDate))
            .end();
      }
      break;
    default:
      Composer(l.ch, w).at(20, "T E L E P H O N E    L I S T (Opts.4-7/Format-3)").end();
  }
  l.ch.line(rule(l));
}

}  // namespace

// Starts a new page: spacing or form feed, page number, title and column headings. The first
// heading of a run skips the form feed, so no empty sheet comes out ahead of it. The entry
// printers call this when the next entry no longer fits, and so a full last page is not followed
// by a bare heading.
void page_heading(Listing& l) {
  const bool standard = l.format == Format::kStandard;
  if (!l.first_heading) {
    if (l.ch.screen()) {
      for (int i = 0; i < 3; ++i) l.ch.blank_line();
    } else {
      // The pages before this one are done: the progress line counts them.
      if (l.format != Format::kPhone) progress_line(l, l.position - 1);
      // This comes before the page number is raised, and l.position is already the entry waiting
      // to be printed, which is why the progress line above takes one less.
      l.ch.form_feed();
    }
  }
  l.first_heading = false;
  // repeat_heading() depends on these two steps: it lowers the page number beforehand to get the
  // same one again, and puts on_page back afterwards.
  ++l.page;
  l.on_page = 0;
  if (!standard || !l.ch.screen()) l.ch.blank_line();
  title_block(l);
  if (standard) {
    standard_headings(l);
  } else {
    format_headings(l);
  }
}

// ---- Suppression ----------------------------------------------------------------------

void apply_suppression(const Listing& l, Entry& e) {
  // Blanks the chosen fields in the unpacked entry, keeping their lengths so the columns hold. The
  // master record itself is not touched, and run_listing() runs page_control_check() on that
  // record first, so batches still break on a suppressed field.
  core::UnpackedEntry& u = e.e;
  auto blank_out = [](std::string& s) { s.assign(s.size(), ' '); };
  auto on = [&](int n) { return l.suppressed[static_cast<std::size_t>(n)]; };
  if (on(field::kFormat)) u.format = ' ';
  // The name parts keep their own length; a full name is blanked in its own width.
  if (on(field::kLast)) blank_out(is_l(e) ? u.last : (u.block ? u.block_lines[0] : u.name_field));
  if (on(field::kFirst)) blank_out(is_l(e) ? u.first : (u.block ? u.block_lines[0] : u.name_field));
  if (on(field::kMiddle)) blank_out(u.middle);
  if (on(field::kLine2)) blank_out(u.block ? u.block_lines[1] : u.line2);
  if (on(field::kLine3)) blank_out(u.block ? u.block_lines[2] : u.line3);
  if (on(field::kStreet)) blank_out(u.block ? u.block_lines[3] : u.street);
  // For a block entry this wipes the whole fifth line, with any state and zip written in it.
  if (on(field::kCity)) blank_out(u.block ? u.block_lines[4] : u.city);
  if (on(field::kState)) blank_out(u.state);
  if (on(field::kZip)) blank_out(u.zip);
  if (on(field::kArea)) blank_out(u.area);
  if (on(field::kPhone)) blank_out(u.phone);
  if (on(field::kUser1)) blank_out(u.user1);
  if (on(field::kUser2)) blank_out(u.user2);
  if (on(field::kUser3)) blank_out(u.user3);
  if (on(field::kDate)) blank_out(u.date);
  // This needs the three category field numbers to follow one another.
  for (int i = 0; i < 3; ++i)
    if (on(field::kCat1 + i)) e.cat[static_cast<std::size_t>(i)] = ' ';
  if (on(field::kTitle)) u.title = ' ';
  if (on(field::kActive)) u.active = ' ';
  if (on(field::kAccount)) blank_out(u.account);
  if (on(field::kFullName)) {
    if (u.block) {
      blank_out(u.block_lines[0]);
    } else {
      blank_out(u.name_field);
    }
  }
}

// ---- Entries ----------------------------------------------------------------------------

namespace {

// Seven entries of seven lines make 49 lines, and the printed heading adds 12 when no title wraps,
// so a page takes 61 lines. A further line per entry means lowering the limit of 7.
void standard_entry(Listing& l, const Entry& e) {
  const core::UnpackedEntry& u = e.e;
  if (l.on_page >= 7) page_heading(l);
  ++l.on_page;
  const int w = device_width(l);
  const std::string& line2 = u.block ? u.block_lines[1] : u.line2;
  const std::string& line3 = u.block ? u.block_lines[2] : u.line3;
  const std::string& street = u.block ? u.block_lines[3] : u.street;
  {
    Composer c(l.ch, w);
    if (!l.option10 && l.option == 5) c.at(3, zip_form(u.zip));
    if (!l.option10 && l.option == 7) c.at(1, u.state).at(5, zip_form(u.zip));
    std::string name;
    // An L entry prints first, middle, last here, unlike formats 1 and 2, which put the last name
    // first. A blank middle name is left out so it opens no gap.
    if (is_l(e)) {
      name = u.first + " ";
      if (!blank(u.middle)) name += u.middle + " ";
      name += u.last;
    } else {
      name = full_name(e);
    }
    c.at(16, name);
    c.at(51, std::string(1, e.cat[0])).at(56, std::string(1, e.cat[1]));
    c.at(61, std::string(1, e.cat[2])).at(77, format_text(e));
    c.end();
  }
  {
    Composer c(l.ch, w);
    c.at(16, line2).at(51, u.account);
    if (!blank(u.date)) c.at(72, date_form(u.date));
    c.end();
  }
  Composer(l.ch, w).at(16, line3).at(51, u.user1).end();
  // A block-format entry's title byte is its layout marker (28), not a title to print.
  Composer(l.ch, w).at(16, street).at(51, std::string(1, u.block ? ' ' : u.title)).end();
  {
    Composer c(l.ch, w);
    c.at(16, city_text(l, e));
    // Area and phone are tested separately, so a missing or suppressed one leaves no empty
    // brackets or lone dash.
    if (!blank(u.area)) c.at(51, "(" + u.area + ")-");
    if (!blank(u.phone)) c.at(57, phone_form(u.phone));
    c.at(78, std::string(1, u.active));
    c.end();
  }
  Composer(l.ch, w).at(16, u.user2).spaces(4).add(u.user3).end();
  // The closing line is 80 characters on wide paper too, unlike the rules of the heading.
  l.ch.line(std::string(80, '*'));
}

// One line per entry and 50 entries to a page. Area and phone share one column and print together
// as soon as either is filled.
void format1_entry(Listing& l, const Entry& e) {
  const core::UnpackedEntry& u = e.e;
  if (l.on_page >= 50) page_heading(l);
  ++l.on_page;
  Composer c(l.ch, device_width(l));
  c.at(1, is_l(e) ? name_last_first(e) : full_name(e));
  c.at(33, u.account);
  if (!blank(u.area) || !blank(u.phone)) c.at(45, "(" + u.area + ")-" + phone_form(u.phone));
  c.at(63, u.user1);
  c.end();
}

// Wide paper takes one line per entry and 50 entries a page; narrow paper takes two lines and 25
// entries, so both come to 50 lines of entries.
void format2_entry(Listing& l, const Entry& e) {
  const core::UnpackedEntry& u = e.e;
  const bool phone = !blank(u.area) || !blank(u.phone);
  const int w = device_width(l);
  if (l.wide) {
    if (l.on_page >= 50) page_heading(l);
    ++l.on_page;
    Composer c(l.ch, w);
    // A block name is cut to 27 characters so that column 28 stays free before the street at 29.
    // The narrow form has its street at 30 and can therefore allow 28.
    c.at(1, is_l(e) ? name_last_first(e) : first_n(full_name(e), u.block ? 27 : 25));
    if (u.block) {
      // The city line of a block entry is cut to 16 characters, columns 61 to 76. The state, zip
      // and phone columns stay empty for it.
      c.at(29, u.block_lines[3]).at(61, first_n(u.block_lines[4], 16));
    } else {
      c.at(29, u.street).at(61, u.city).at(80, u.state);
      if (!blank(u.zip)) c.at(83, zip_form(u.zip));
      if (phone) c.at(94, u.area + "/" + phone_form(u.phone));
    }
    c.at(107, u.user1);
    if (!blank(u.date)) c.at(125, date_form(u.date));
    c.end();
    return;
  }
  // On the screen format 2 is one long page.
  if (!l.ch.screen() && l.on_page >= 25) page_heading(l);
  ++l.on_page;
  {
    Composer c(l.ch, w);
    c.at(1, is_l(e) ? name_last_first(e) : first_n(full_name(e), u.block ? 28 : 25));
    if (u.block) {
      c.at(30, u.block_lines[3]);
    } else {
      c.at(30, u.street).at(62, u.city).at(79, u.state);
    }
    c.end();
  }
  // The second line of the narrow form is printed for block entries too, with just the user field
  // and the date, so the count of two lines per entry holds.
  Composer c(l.ch, w);
  if (!u.block) {
    if (!blank(u.zip)) c.at(26, zip_form(u.zip));
    if (phone) c.at(38, "(" + u.area + ")-" + phone_form(u.phone));
  }
  c.at(54, u.user1);
  if (!blank(u.date)) c.at(73, date_form(u.date));
  c.end();
}

}  // namespace

// The telephone list and the cards fall to the default and print nothing here; run_listing() sends
// them to run_phone_list() and print_card().
void output_entry(Listing& l, const Entry& e) {
  switch (l.format) {
    case Format::kStandard:
      standard_entry(l, e);
      break;
    case Format::kOne:
      format1_entry(l, e);
      break;
    case Format::kTwo:
      format2_entry(l, e);
      break;
    default:
      break;
  }
}

// ---- Page control ---------------------------------------------------------------------

void page_control_check(Listing& l, const core::MasterRecord& record) {
  // Runs before the entry is printed and compares its control value with that of the entry before.
  // For the values A, A, B the third call prints a count of 2 for A, starts again at page 1 and
  // leaves the total at 3. Only neighbours are compared, so an A coming back later opens a new
  // batch.
  if (!l.page_control()) return;
  std::string value = control_value(l, record);
  // The first entry opens its batch without a heading, because run_listing() has already printed
  // one.
  if (!l.batch_started) {
    l.batch_started = true;
    l.batch_value = std::move(value);
    l.batch_count = 1;
    l.total = 1;
    return;
  }
  ++l.total;
  if (value == l.batch_value) {
    ++l.batch_count;
    return;
  }
  // The old batch must be reported before its value and count are overwritten below. The last
  // batch has no successor to close it, so end_of_entries() prints its line.
  batch_count_line(l);
  l.batch_value = std::move(value);
  // page_heading() adds one, so the new batch begins at page 1.
  l.page = 0;
  l.batch_count = 1;
  // With everything suppressed the listing consists of batch counts alone: no heading is printed,
  // and the progress line has to be brought up to date here.
  if (l.all_suppressed) {
    if (!l.ch.screen()) progress_line(l, l.position - 1);
    return;
  }
  page_heading(l);
  if (l.format != Format::kStandard && !l.ch.screen()) progress_line(l, l.position - 1);
}

void batch_count_line(Listing& l) {
  // When only counts are printed they follow one another without a blank line between them.
  if (!l.all_suppressed) l.ch.blank_line();
  const long from = static_cast<long>(l.st.sort_from[0]);
  const long to = static_cast<long>(l.st.sort_to[0]);
  if (from == 0 || to == 0) return;
  Composer(l.ch, device_width(l))
      .add("No. Entries this Batch, BASED UPON Cols.(")
      .add(number_text(from))
      .add("-")
      .add(number_text(to))
      .add("), `")
      .add(l.batch_value)
      .add("'   =  ")
      .add(number_text(l.batch_count))
      .end();
}

// l.total rises with each entry that page_control_check() sees and is not reset at a batch break,
// so it equals the sum of the batch counts, such as 2 + 1 = 3.
void grand_total_line(Listing& l) {
  Composer(l.ch, device_width(l))
      .at(32, "TOTAL, Entries Selected, ALL Batches  =  ")
      .add(number_text(l.total))
      .end();
}

}  // namespace quillary::lstprint

/*
 * Turns the entries of a label run into records of a word-processor merge file, in a layout chosen
 * by the system number. The date questions and the opening of the file come first; then
 * write_interface_record takes each entry through interface_variables and interface_record and
 * appends the bytes, and close_interface_file ends the file. Separators go in front of records, so
 * the newest record stays open until another record or the closing bytes follow. Whether a first
 * record has been written is kept in the chain state. When the file cannot be opened, writing is
 * skipped but the printed listing still goes on.
 */
#include "programs/lblprint/interface_file.h"

#include <exception>

#include "core/screen_conventions.h"
#include "programs/lblprint/run.h"

namespace quillary::lblprint {

namespace {

namespace colours = core::colours;

std::string trim(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return "";
  const std::size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

std::string cut_at_comma(std::string s) {
  const std::size_t c = s.find(',');
  if (c != std::string::npos) s.resize(c);
  return s;
}

// An empty string is not a number here, hence the test at the end.
bool all_digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

// A blank counts as a bad character, so " 5" gives -1 just as letters do; convert_date uses this
// to fall back on the stored date.
int two_digit_value(std::string_view s) {
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Systems whose records are separated (and the file closed) by a carriage return, and
// those that add a line feed to it.
bool separated_by_cr(int system) {
  // Records of the line systems have no end of their own, so this separator is what ends their
  // last variable. System 10 is a quoted one whose record already ends its line, so for it the
  // separator adds an empty line between records.
  return system == 4 || system == 5 || system == 7 || system == 8 || system == 9 || system == 10 ||
         system == 12;
}
bool with_line_feed(int system) {
  return system == 8 || system == 9 || system == 10 || system == 12;
}

constexpr char kFieldEnd = 18;  // merge-code system: end of a field
constexpr char kRecordEnd = 5;  // merge-code system: end of a record

}  // namespace

// The group decides the layout of a record only; separators go by the system number itself. A
// number outside 1..15 gives kNone and so an empty record.
SystemGroup system_group(int system) {
  switch (system) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 10:
    case 13:
    case 15:
      return SystemGroup::kQuoted;
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 12:
      return SystemGroup::kLines;
    case 11:
      return SystemGroup::kMergeCodes;
    case 14:
      return SystemGroup::kFixedWidth;
    default:
      return SystemGroup::kNone;
  }
}

std::pair<std::string, std::string> names_from_second_line(std::string_view line2) {
  // The second trim removes blanks left in front of the comma. "John Q. Public, MD" becomes "John
  // Q. Public", then "John" and "Q. Public", and the initial is dropped to leave "Public".
  const std::string t = trim(cut_at_comma(trim(line2)));
  if (t.empty()) return {"", ""};
  const std::size_t blank = t.find(' ');
  if (blank == std::string::npos) return {t, t};
  std::string first = t.substr(0, blank);
  std::string rest = trim(std::string_view(t).substr(blank + 1));
  // Only one initial is dropped, and only when something follows it: a rest of "Q." stays as the
  // last name, and "Q. R. Public" keeps "R. Public".
  if (rest.size() >= 3 && rest[1] == '.' && rest[2] == ' ') {
    rest = trim(std::string_view(rest).substr(3));
  } else if (rest.size() >= 2 && rest[1] == ' ') {
    rest = trim(std::string_view(rest).substr(2));
  }
  return {first, rest};
}

std::string convert_date(std::string_view date6, int order, int form,
                         const std::array<std::string, 13>& months) {
  // The width of six is what makes the two-character cuts below valid for a short date.
  const std::string d = core::fit(date6, 6);
  if (order < 1 || order > 3 || form < 1 || form > 5 ||
      d.find_first_not_of(' ') == std::string::npos)
    return d;
  std::string yy, mm, dd;
  if (order == 1) {
    yy = d.substr(0, 2), mm = d.substr(2, 2), dd = d.substr(4, 2);
  } else if (order == 2) {
    mm = d.substr(0, 2), dd = d.substr(2, 2), yy = d.substr(4, 2);
  } else {
    dd = d.substr(0, 2), mm = d.substr(2, 2), yy = d.substr(4, 2);
  }
  // The numeric forms only rearrange the characters, so they are not checked and even a month of
  // 13 passes through.
  if (form == 1) return yy + "/" + mm + "/" + dd;
  if (form == 2) return mm + "/" + dd + "/" + yy;
  if (form == 3) return dd + "/" + mm + "/" + yy;
  const int month = two_digit_value(mm);
  const int day = two_digit_value(dd);
  // Must come before the month is used as an index. A month or day with a blank or letter in it
  // arrives as -1 and is refused here, while a day of "00" is let through.
  if (month < 1 || month > 12 || day < 0) return d;
  const std::string& name = months[static_cast<std::size_t>(month)];
  // A day below 10 loses its leading zero: "05" prints as "5".
  const std::string day_text = day < 10 ? dd.substr(1) : dd;
  if (form == 4) return core::fit(day_text + " " + name + " " + yy, 9);
  // The blanks are balanced to keep most dates at 12 characters: "Jun. 14,1985", "Jun. 5, 1985"
  // and "May 14, 1985" all fill it. May takes no period, being a whole word, and only its
  // one-digit days need padding.
  const std::string out =
      name + (month == 5 ? " " : ". ") + day_text + (day >= 10 && month != 5 ? ",19" : ", 19") + yy;
  return core::fit(out, 12);
}

InterfaceVariables interface_variables(const core::UnpackedEntry& e,
                                       const core::ComposedLabel& label,
                                       const core::TitleRules& titles, int date_order,
                                       int date_form, const std::array<std::string, 13>& months) {
  InterfaceVariables iv;
  auto& v = iv.v;
  for (int i = 1; i <= 5; ++i)
    v[static_cast<std::size_t>(i)] = core::rtrim(label.lines[static_cast<std::size_t>(i)]);
  std::string first, last;
  // A block entry has no separate name parts, so V6 and V7 stay empty for it, as they do for a
  // format that is neither F nor L.
  if (!e.block) {
    if (e.format == 'F' || label.counts_as_f) {
      std::tie(first, last) = names_from_second_line(e.line2);
    } else if (e.format == 'L') {
      first = core::rtrim(e.first);
      last = core::rtrim(e.last);
    }
    if (!last.empty()) {
      // An empty result from the title rules leaves the plain last name standing.
      const std::string titled = titles.apply(e.title, last);
      if (!titled.empty()) last = titled;
    }
  }
  v[6] = first;
  // The comma is cut after the title has been applied, so that a comma in either the name or the
  // titled text ends V7: "Smith, Jr." gives "Smith".
  v[7] = core::rtrim(cut_at_comma(last));
  v[8] = core::rtrim(e.account);
  v[9] = core::rtrim(e.user1);
  v[10] = core::rtrim(e.area);
  const std::string phone = core::rtrim(e.phone);
  // Only seven plain digits get the hyphen, as in "5551234" to "555-1234"; a phone typed in
  // another way is kept as it is.
  v[11] =
      phone.size() == 7 && all_digits(phone) ? phone.substr(0, 3) + "-" + phone.substr(3) : phone;
  const bool blank_date = e.date.find_first_not_of(' ') == std::string::npos;
  const std::string date = blank_date ? "" : convert_date(e.date, date_order, date_form, months);
  v[12] = core::rtrim(date);
  // A reader of the fixed-width form takes the date at fixed columns: it holds the width of
  // the chosen form, a blank date included (as stored 6, forms 1-3 8, form 4 9, form 5 12).
  static constexpr std::size_t kFormWidths[6] = {6, 8, 8, 8, 9, 12};
  // This has to agree with the range test in convert_date, or the width would not match the text.
  // A date whose month cannot be named comes back in six characters and is padded to the 9 or 12
  // of its form.
  const bool converted = date_order >= 1 && date_order <= 3 && date_form >= 1 && date_form <= 5;
  iv.date_fixed = core::fit(date, kFormWidths[converted ? date_form : 0]);
  v[13] = core::rtrim(e.user2);
  v[14] = core::rtrim(e.user3);
  return iv;
}

std::string system2_header_line() { return "V1,V2,V3,V4,V5,V6,V7,V8,V9,V10,V11,V12,V13,V14\r\n"; }

std::string interface_record(int system, const InterfaceVariables& iv) {
  const auto& v = iv.v;
  std::string out;
  switch (system_group(system)) {
    case SystemGroup::kQuoted:
      for (int i = 1; i <= 14; ++i) {
        if (i > 1) out += ',';
        out += '"' + v[static_cast<std::size_t>(i)] + '"';
      }
      out += "\r\n";
      break;
    // Nothing follows V14 here: the separator or the closing bytes end it, and an end added here
    // would double it.
    case SystemGroup::kLines:
      for (int i = 1; i <= 14; ++i) {
        out += v[static_cast<std::size_t>(i)];
        if (i == 14) break;
        out += '\r';
        if (with_line_feed(system)) out += '\n';
      }
      break;
    case SystemGroup::kMergeCodes:
      for (int i = 1; i <= 14; ++i) {
        out += v[static_cast<std::size_t>(i)];
        if (i == 14) break;
        out += kFieldEnd;
        out += '\n';
      }
      break;
    case SystemGroup::kFixedWidth: {
      // Indexed from 1 like the variables, so the first 0 is a filler; the 0 at 12 is unused
      // because the date brings its own width. The other widths add up to 303, so with an
      // 8-character date and the line end a record is 313 bytes.
      static constexpr int kWidths[15] = {0, 31, 31, 31, 31, 31, 21, 30, 8, 17, 3, 8, 0, 31, 30};
      for (int i = 1; i <= 14; ++i) {
        if (i == 12) {
          out += iv.date_fixed;
        } else {
          out += core::fit(v[static_cast<std::size_t>(i)], static_cast<std::size_t>(kWidths[i]));
        }
      }
      out += "\r\n";
      break;
    }
    case SystemGroup::kNone:
      break;
  }
  return out;
}

// For the quoted systems other than 10, and for the fixed-width one, this is empty because their
// records end their own lines. For merge codes the field end closes V14, and the record mark
// follows it only while entries_ended is false.
std::string record_separator(int system, bool entries_ended) {
  std::string out;
  if (separated_by_cr(system)) {
    out += '\r';
    if (with_line_feed(system)) out += '\n';
  } else if (system == 11) {
    out += kFieldEnd;
    out += '\n';
    if (!entries_ended) {
      out += kRecordEnd;
      out += '\n';
    }
  }
  return out;
}

// ---- The run's side ------------------------------------------------------------------------

void date_questions(Run& r) {
  platform::Screen& sc = r.s.screen;
  // Shows one menu and returns the digit chosen. The first two texts go to rows 1 and 3 and the
  // rest from row 5 down; texts 12 to 25 thus end on row 16, which leaves row 19 free for the
  // error text. Any key outside 0 to highest shows that text and asks again.
  auto ask = [&](int first_text, int last_text, char highest, int error_text, int error_row) {
    core::set_colour(sc, colours::kNormal);
    sc.cls();
    core::print_at(sc, 1, 1, r.tables.text(first_text));
    core::print_at(sc, 3, 1, r.tables.text(first_text + 1));
    int row = 5;
    for (int t = first_text + 2; t <= last_text; ++t, ++row) {
      core::print_at(sc, row, 1, r.tables.text(t));
      // The second question shows examples of the three numeric forms.
      if (first_text == 12 && t >= 15 && t <= 17) {
        static const char* const kExamples[] = {"85/06/14", "06/14/85", "14/06/85"};
        core::print_in(sc, kExamples[t - 15], colours::kBright);
      }
    }
    for (;;) {
      sc.locate(3, 78);
      sc.show_cursor(true);
      std::uint8_t k = r.s.keyboard.wait_key().code;
      if (k == 13) k = ' ';
      core::print_at(sc, 3, 77, std::string(" ") + static_cast<char>(k) + " ", colours::kReverse);
      if (k >= '0' && k <= static_cast<std::uint8_t>(highest)) return k - '0';
      core::print_at(sc, error_row, 1, r.tables.text(error_text), colours::kBright);
    }
  };
  r.date_order = ask(1, 10, '3', 11, 15);
  // Cleared before the early return, so an order of 0 never leaves an older form behind; with both
  // at 0 the date goes out as stored.
  r.date_form = 0;
  if (r.date_order == 0) return;
  r.date_form = ask(12, 25, '5', 26, 19);
}

void interface_start_message(Run& r) {
  platform::Screen& sc = r.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_at(sc, 13, 1, r.tables.text(80), colours::kBright);
  core::print_at(sc, 16, 20, "TO THE HARD-DISK FOR YOUR SUBSEQUENT USAGE.");
  core::print_at(sc, 21, 29, "(WILL PROCEED SHORTLY.)", colours::kHeading);
  // No key is waited for; the message stays for three seconds and the run goes on.
  r.s.pause_ms(3000);
  sc.locate(23, 1);
}

void open_interface_file(Run& r) {
  const std::string name = core::interface_file_name(r.wp_system);
  try {
    // A series of single entries shares one file; any other run starts a new one.
    if (r.st.entry_found != 1) r.s.files.remove(name);
    r.wp_file = std::make_unique<platform::TextWriter>(r.s.files.resolve(name),
                                                       platform::TextWriter::Mode::kAppend);
  } catch (const std::exception&) {
    // The failure is reported but does not stop the run. The empty pointer is what
    // write_interface_record and close_interface_file test before they touch the file.
    r.wp_file.reset();
    core::print_at(r.s.screen, 24, 1, "ERROR. THE INTERFACE-FILE `" + name + "' CANNOT BE WRITTEN.",
                   colours::kBright);
  }
}

namespace {

void listing_header(Run& r) {
  std::string title = "     Entries APPEARING IN " + r.tables.system_name(r.wp_system) + " ";
  if (r.wp_system != 3) title += "(INTRFACE.DAT) ";
  title += "INTERFACE-FILE ON DISK";
  r.out.line(title);
  std::string when = "DATE: " + r.s.clock.date_text();
  // Padding to 65 puts the time at column 66 whatever the length of the date.
  if (when.size() < 65) when.resize(65, ' ');
  r.out.line(when + "TIME: " + r.s.clock.time_text());
  r.out.line(std::string(79, '-'));
  r.out.line("Data-Set = " + r.st.data_set_name);
  r.out.line(std::string(79, '-'));
}

void listing_entry(Run& r, const InterfaceVariables& iv, const std::string& record, long number) {
  // Quoted records are listed as they stand in the file, and the extra line end leaves an empty
  // line between them. The other layouts would not read well on paper, so their variables are
  // printed one to a line.
  if (system_group(r.wp_system) == SystemGroup::kQuoted) {
    r.out.text(record);  // the record ends with its own line end
    r.out.crlf();
    return;
  }
  for (int i = 1; i <= 13; ++i) r.out.line(iv.v[static_cast<std::size_t>(i)]);
  std::string last = iv.v[14];
  // The end marker starts at column 35. A V14 of 34 characters or more would run into it, so it
  // gets a line of its own and the marker follows on the next one after blanks.
  if (last.size() >= 34) {
    r.out.line(last);
    last.clear();
  }
  last.resize(34, ' ');
  r.out.line(last + "<------------- End Of This Entry- #" + number_text(number));
}

}  // namespace

void write_interface_record(Run& r, const core::UnpackedEntry& entry,
                            const core::ComposedLabel& label, long record_number) {
  const InterfaceVariables iv = interface_variables(entry, label, r.address.titles, r.date_order,
                                                    r.date_form, r.tables.months);
  const std::string record = interface_record(r.wp_system, iv);
  std::string bytes;
  // The flag is in the chain state and not in the run's own settings, so it can tell a first
  // record from one that continues a series of single entries sharing one file.
  const bool first = r.st.wp_names_listed == 0;
  if (first) {
    if (r.wp_system == 2) bytes += system2_header_line();
    if (r.listing) listing_header(r);
  } else {
    // Written in front of the new record because only now is it known that the one before was not
    // the last.
    bytes += record_separator(r.wp_system, r.st.wp_header_flag == 1);
  }
  bytes += record;
  if (r.wp_file) r.wp_file->write(bytes);
  // Set even when there is no file, so the listing's heading is not printed again for the next
  // entry.
  r.st.wp_names_listed = 1;
  if (r.listing) listing_entry(r, iv, record, record_number);
}

void close_interface_file(Run& r) {
  if (!r.wp_file) return;
  // Takes the same flag as the separators, so the closing bytes can allow for whether the entries
  // had already been ended.
  r.wp_file->write(core::interface_closing_bytes(r.wp_system, r.st.wp_header_flag == 1));
  r.wp_file->close();
}

}  // namespace quillary::lblprint

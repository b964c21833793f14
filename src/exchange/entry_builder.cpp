/*
 * Turns one set of answers into a master record, or into a problem text saying why the entry
 * cannot be stored. build_entry cleans the answers and takes one of two paths: a block entry fills
 * five free lines, and any other entry goes through name, company, street, region, ZIP code,
 * telephone and title in turn. Both paths meet again at the user fields, categories, date and
 * active mark. The first problem ends the work and is returned beside a partly filled record, so a
 * caller has to look at `problem` before using `record`.
 */
#include "exchange/entry_builder.h"

#include "core/address_rules.h"
#include "core/date_stamp.h"
#include "core/entry_fields.h"
#include "core/field_editor.h"
#include "core/name_rules.h"
#include "core/near_duplicate_keys.h"

namespace quillary::exchange {

namespace {

namespace m = core::master;
using core::rtrim;

std::string trim(std::string_view s) {
  std::size_t a = 0;
  while (a < s.size() && s[a] == ' ') ++a;
  return rtrim(s.substr(a));
}

struct Builder {
  const Answers& a;
  BuiltEntry out;

  // Keeps the first reason only, and returns false so that put can pass the failure on in its own
  // return.
  bool fail(std::string why) {
    if (out.problem.empty()) out.problem = std::move(why);
    return false;
  }
  // A field's text, which must fit its width whole.
  bool put(core::MasterField f, std::string_view text, const char* what) {
    // Trailing blanks do not count against the width: "A  " fits a field of one character.
    const std::string t = rtrim(text);
    if (t.size() > static_cast<std::size_t>(f.length))
      return fail(std::string(what) + " is " + std::to_string(t.size()) +
                  " characters, the field holds " + std::to_string(f.length));
    out.record.set(f, t);
    return true;
  }
};

// Data entry's built-in title codes by the prefixes a name is written with.
char title_code_of_prefix(const std::string& prefix) {
  // A prefix matches only when plain_words gives exactly one of these spellings. The codes have to
  // agree with the kBuiltIn table in title_help.cpp, where "F" is "Dr." too.
  static constexpr std::pair<const char*, char> kTitles[] = {
      {"MR", 'A'},      {"MR MRS", 'B'}, {"MRS", 'C'},     {"MISS", 'D'},
      {"MS", 'E'},      {"DR", 'F'},     {"DR MRS", 'G'},  {"REV", 'H'},
      {"REV MRS", 'I'}, {"PROF", 'J'},   {"PROF MRS", 'K'}};
  const std::string key = core::plain_words(prefix);
  for (const auto& [name, code] : kTitles)
    if (key == name) return code;
  return 0;
}

// A written-out date ("1990-06-15", "06/15/1990" is taken only as year first) as the six
// digits of the data set's date format; six digits as they are.
std::optional<std::string> date_digits(const std::string& text, int format) {
  const std::string t = trim(text);
  // A blank date is an answer, not an error: the empty string is kept apart from nullopt, which
  // means unreadable.
  if (t.empty()) return std::string();
  if (t.size() == 6 && t.find_first_not_of("0123456789") == std::string::npos) return t;
  // Both separators must be the same: "1990-06-15" passes, "1990-06/15" does not, and in
  // "06/15/1990" place 4 holds a "5", so it is refused.
  if (t.size() == 10 && (t[4] == '-' || t[4] == '/') && t[7] == t[4]) {
    const std::string y = t.substr(0, 4), mo = t.substr(5, 2), d = t.substr(8, 2);
    // Checked before std::stoi, which throws on "ab" and reads "1x" as 1.
    if ((y + mo + d).find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int month = std::stoi(mo), day = std::stoi(d);
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return core::date_value(format, std::stoi(y), month, day);
  }
  return std::nullopt;
}

}  // namespace

BuiltEntry build_entry(const Answers& a, const BuildSettings& settings) {
  Builder b{a, {}};
  core::MasterRecord& rec = b.out.record;
  auto fail = [&](std::string why) {
    b.fail(std::move(why));
    return b.out;
  };

  std::string format = core::upper_az(trim(a[Target::kFormat]));
  // Names keep a leading blank as data entry does (only trailing blanks are trimmed).
  std::string last = rtrim(a[Target::kLast]), first = rtrim(a[Target::kFirst]);
  std::string middle = trim(a[Target::kMiddle]), full = rtrim(a[Target::kFull]);
  std::string company = trim(a[Target::kCompany]);
  std::string line2 = rtrim(a[Target::kLine2]), line3 = rtrim(a[Target::kLine3]);
  std::string street = rtrim(a[Target::kStreet]), street2 = trim(a[Target::kStreet2]);
  if (!format.empty() && format != "L" && format != "F" && format != "B")
    return fail("format code \"" + format + "\" is not L, F or B");

  if (format == "B") {
    // A block entry: five free lines in the places this system's export gives them.
    const std::string lines[5] = {a[Target::kFull], line2, line3, street, a[Target::kCity]};
    // A block entry is stored under format "F"; the title code set below is what tells it from a
    // full name.
    rec.set(m::kFormat, "F");
    for (int i = 1; i <= 5; ++i)
      if (!b.put(m::block_line(i), lines[i - 1], ("block line " + std::to_string(i)).c_str()))
        return b.out;
    if (rtrim(lines[0]).empty()) return fail("no name: block line 1 is blank");
    rec.set(m::kTitle, std::string(1, core::kBlockTitleCode));
  } else {
    // "J." becomes "J" without a notice, while "James" becomes "J" and sets middle_shortened.
    if (middle.size() > 1) {
      // A middle name is kept as its initial, as the entry's field holds one letter.
      if (!(middle.size() == 2 && middle[1] == '.')) b.out.middle_shortened = true;
      middle = middle.substr(0, 1);
    }
    core::StoredName name;
    // Format L or F settles the layout. Without one, a last name needs a first or middle name
    // beside it: "Smith" with "Ann" is stored as last and first name, "Prince" alone as a full
    // name.
    const bool as_last =
        format == "L" || (format.empty() && !last.empty() && (!first.empty() || !middle.empty()));
    if (as_last) {
      core::LastNameCheck why{};
      if (!core::store_last_name(last, first, middle, name, &why)) {
        switch (why) {
          case core::LastNameCheck::kTooLong:
            return fail("last name and first name are " +
                        std::to_string(last.size() + first.size()) +
                        " characters together, the name field holds 25");
          case core::LastNameCheck::kNoRoomForInitial:
            return fail(
                "last name and first name fill the 25 characters: no room for the middle "
                "initial " +
                middle);
          default:
            return fail("no name: the last name is blank");
        }
      }
    } else {
      // A name given only in part is the entry's full name: "Prince", "Acme".
      std::string whole = !full.empty() ? full : !last.empty() ? last : std::string();
      // Reached with neither a full nor a last name: "Ann" and initial "B" give "Ann B".
      if (whole.empty() && !first.empty()) whole = middle.empty() ? first : first + " " + middle;
      // Only an entry without a format code may take its name from the company; with format F a
      // missing name is an error.
      if (whole.empty() && format.empty() && !company.empty()) {
        whole = company;  // a company's own entry: its name is the company
        // Emptied so that the name is not written a second time into a free line below.
        company.clear();
      }
      if (whole.empty()) return fail("no name");
      if (!core::store_full_name(whole, name))
        return fail("the name is " + std::to_string(whole.size()) +
                    " characters, the name field holds 25");
    }
    // The format comes from the stored name, not from the answer, which may have been blank.
    rec.set(m::kFormat, std::string(1, name.format));
    rec.set(m::kName, name.field);

    // Company into the 2nd line, a second street line into the 3rd, when they are free.
    if (!company.empty()) {
      if (rtrim(line2).empty())
        line2 = company;
      else if (rtrim(line3).empty())
        line3 = company;
      else
        return fail("no free line for the company " + company);
    }
    if (!street2.empty()) {
      if (rtrim(line3).empty())
        line3 = street2;
      else
        return fail("no free line for the second street line " + street2);
    }
    if (!b.put(m::kLine2, line2, "the 2nd line") || !b.put(m::kLine3, line3, "the 3rd line") ||
        !b.put(m::kStreet, street, "the street") || !b.put(m::kCity, a[Target::kCity], "the city"))
      return b.out;

    // State, province or country into the State field; the ZIP code by the country.
    const std::string country_text = trim(a[Target::kCountry]);
    const std::optional<core::Country> country = core::find_country(country_text);
    if (!country) return fail("country \"" + country_text + "\" is not in the country table");
    const std::string region = trim(a[Target::kState]);
    std::string state;
    core::CountryKind kind = country->kind;
    // For these addresses the State field carries the country's code, so a region passes only when
    // it is blank or repeats that code, in either case of letters.
    if (kind == core::CountryKind::kOther || kind == core::CountryKind::kUk) {
      if (!region.empty() && core::upper_az(region) != country->code)
        return fail("the State field holds the country code " + country->code +
                    " of this address: its region \"" + region + "\" has no field");
      state = country->code;
    } else {
      bool canadian = false;
      const std::optional<std::string> code = core::find_state_code(region, kind, &canadian);
      if (!code) return fail("state or province \"" + region + "\" is in no table of codes");
      state = *code;
      // A province found without a country makes the address Canadian; this must be settled before
      // the ZIP code, which is normalized by `kind`.
      if (canadian && kind == core::CountryKind::kNone) kind = core::CountryKind::kCanada;
      // A Canadian address whose region gave no code is stored as "CN" rather than with an empty
      // field.
      if (state.empty() && kind == core::CountryKind::kCanada) state = "CN";
    }
    if (!b.put(m::kState, state, "the state code")) return b.out;
    const std::optional<std::string> zip = core::normalize_zip(a[Target::kZip], kind);
    if (!zip) return fail("the ZIP code " + trim(a[Target::kZip]) + " is longer than 9 characters");
    rec.set(m::kZip, *zip);

    // The telephone: a number written with its area code is split into the two fields.
    std::string area = trim(a[Target::kArea]);
    const std::string phone_text = trim(a[Target::kPhone]);
    std::string number;
    if (!phone_text.empty()) {
      const std::optional<core::PhoneParts> parts = core::split_phone(phone_text);
      if (!parts)
        return fail("the phone number " + phone_text +
                    " does not fit the area code (3) and number (7) fields");
      // An area code given twice has to agree: "212" in its own field and "305" split from the
      // number are refused, while either one alone is used.
      if (!parts->area.empty() && !area.empty() && parts->area != area)
        return fail("the phone number " + phone_text + " has another area code than " + area);
      if (!parts->area.empty()) area = parts->area;
      number = parts->number;
    }
    if (!b.put(m::kArea, area, "the area code") || !b.put(m::kPhone, number, "the phone number"))
      return b.out;

    // The addressee title: its code, or the name's prefix ("Dr.").
    std::string title = rtrim(a[Target::kTitle]);
    const std::string prefix = trim(a[Target::kPrefix]);
    // A title code wins over the prefix, which is then not even looked up.
    if (title.empty() && !prefix.empty()) {
      if (const char code = title_code_of_prefix(prefix)) {
        title = std::string(1, code);
      } else {
        return fail("the name prefix \"" + prefix + "\" is no addressee title");
      }
    }
    if (title.size() > 1)
      return fail("the title code \"" + title + "\" is more than one character");
    // The cast matters where char is signed: a character above 127 would be negative and fail as
    // if below 32.
    if (!title.empty() && static_cast<unsigned char>(title[0]) < 32)
      return fail("the title code is not a character");
    rec.set(m::kTitle, title);
  }

  // The fields of both layouts.
  if (!b.put(m::kUser1, a[Target::kUser1], "user field 1") ||
      !b.put(m::kUser2, a[Target::kUser2], "user field 2") ||
      !b.put(m::kUser3, a[Target::kUser3], "user field 3") ||
      !b.put(m::kAccount, a[Target::kAccount], "the account number"))
    return b.out;
  std::string cats[3] = {a[Target::kCat1], a[Target::kCat2], a[Target::kCat3]};
  if (!trim(a[Target::kCategories]).empty()) {
    // A list of category codes ("A,B" or "A B"), one character each, into categories 1 to 3.
    std::string list = a[Target::kCategories];
    // Codes keep their places: "A,,C" is category 1 A and category 3 C.
    std::vector<std::string> codes(1);
    for (char c : list) {
      if (c == ',' || c == ';')
        codes.emplace_back();
      else
        codes.back() += c;
    }
    for (std::string& c : codes) c = trim(c);
    while (!codes.empty() && codes.back().empty()) codes.pop_back();
    // Empty codes at the end are gone by now, so "A,B,C,," counts three, while "A,,,D" counts four
    // and fails.
    if (codes.size() > 3) return fail("more than three categories: " + trim(list));
    for (std::size_t i = 0; i < codes.size(); ++i) {
      if (codes[i].empty()) continue;
      if (codes[i].size() != 1)
        return fail("the category \"" + codes[i] + "\" is not a one-character category code");
      // The list and the single columns may overlap when they agree: "A" in category 1 goes with
      // the list "A,B", but "X" there fails.
      if (!rtrim(cats[i]).empty() && rtrim(cats[i]) != codes[i])
        return fail("category " + std::to_string(i + 1) + " is given twice");
      cats[i] = codes[i];
    }
  }
  for (int i = 0; i < 3; ++i) {
    const core::MasterField f = i == 0 ? m::kCat1 : i == 1 ? m::kCat2 : m::kCat3;
    if (!b.put(f, cats[i], ("category " + std::to_string(i + 1)).c_str())) return b.out;
  }
  std::string date = settings.date_stamp;
  // A blank date text leaves the date empty here; the stamp is used only when has() finds no date
  // answer.
  if (a.has(Target::kDate)) {
    const std::optional<std::string> d = date_digits(a[Target::kDate], settings.date_format);
    if (!d)
      return fail("the date " + trim(a[Target::kDate]) + " is neither six digits nor YYYY-MM-DD");
    date = *d;
  }
  rec.set(m::kDate, date);
  // Each failure has returned before this, so only an entry without a problem is marked active.
  rec.set(m::kActive, "A");
  return b.out;
}

}  // namespace quillary::exchange

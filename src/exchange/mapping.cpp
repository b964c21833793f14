/*
 * Decides which entry field a column of an imported file fills, and gives the reverse: the header
 * an export writes for a field. The fixed tables below tie targets to --map names and to known
 * headers. Headers and field names are compared in one reduced form, made by header_key or by
 * core::plain_words over plain_field_name. map_columns first guesses a target per column with
 * target_for_header, then lets the overrides replace guesses, and last collects the columns still
 * without a target. Nothing here keeps state between calls.
 */
#include "exchange/mapping.h"

#include <stdexcept>

#include "core/address_rules.h"
#include "core/near_duplicate_keys.h"
#include "platform/cp437.h"

namespace quillary::exchange {

namespace {

struct Key {
  Target target;
  const char* key;
};

// Searched in both directions, by target_key and by target_from_key, and printed in this order by
// target_keys_list. The keys must be lower case, because target_from_key lowers what the user
// typed before it compares. kNone has no row: its key is the empty string.
constexpr Key kKeys[] = {
    {Target::kFormat, "format"},   {Target::kLast, "last"},
    {Target::kFirst, "first"},     {Target::kMiddle, "middle"},
    {Target::kFull, "name"},       {Target::kCompany, "company"},
    {Target::kLine2, "line2"},     {Target::kLine3, "line3"},
    {Target::kStreet, "street"},   {Target::kStreet2, "street2"},
    {Target::kCity, "city"},       {Target::kState, "state"},
    {Target::kZip, "zip"},         {Target::kCountry, "country"},
    {Target::kArea, "area"},       {Target::kPhone, "phone"},
    {Target::kUser1, "user1"},     {Target::kUser2, "user2"},
    {Target::kUser3, "user3"},     {Target::kDate, "date"},
    {Target::kCat1, "cat1"},       {Target::kCat2, "cat2"},
    {Target::kCat3, "cat3"},       {Target::kTitle, "title"},
    {Target::kAccount, "account"}, {Target::kCategories, "categories"},
    {Target::kPrefix, "prefix"},
};

// The header has to be written exactly as core::plain_words returns it, in capitals with single
// spaces for punctuation, since target_for_header compares whole strings. A row in another form
// would never match.
struct Alias {
  const char* header;
  Target target;
};

// The usual headers of address books, spreadsheets, mail programs and vCard properties,
// as core::plain_words gives them
// (the vCard reader names the parts of N and ADR "N-FAMILY", "ADR-STREET", ...).
constexpr Alias kAliases[] = {
    {"FORMAT", Target::kFormat},
    {"FORMAT CODE", Target::kFormat},
    {"NAME FORMAT", Target::kFormat},
    {"LAST NAME", Target::kLast},
    {"LAST", Target::kLast},
    {"LASTNAME", Target::kLast},
    {"SURNAME", Target::kLast},
    {"FAMILY NAME", Target::kLast},
    {"N FAMILY", Target::kLast},
    {"FIRST NAME", Target::kFirst},
    {"FIRST", Target::kFirst},
    {"FIRSTNAME", Target::kFirst},
    {"GIVEN NAME", Target::kFirst},
    {"FORENAME", Target::kFirst},
    {"N GIVEN", Target::kFirst},
    {"MIDDLE NAME", Target::kMiddle},
    {"MIDDLE INITIAL", Target::kMiddle},
    {"MIDDLE", Target::kMiddle},
    {"MI", Target::kMiddle},
    {"ADDITIONAL NAME", Target::kMiddle},
    {"N ADDITIONAL", Target::kMiddle},
    {"FULL NAME", Target::kFull},
    {"NAME", Target::kFull},
    {"DISPLAY NAME", Target::kFull},
    {"FN", Target::kFull},
    {"COMPANY", Target::kCompany},
    {"COMPANY NAME", Target::kCompany},
    {"ORGANIZATION", Target::kCompany},
    {"ORGANISATION", Target::kCompany},
    {"ORGANIZATION NAME", Target::kCompany},
    {"ORGANIZATION 1 NAME", Target::kCompany},
    {"ORG", Target::kCompany},
    {"2ND LINE", Target::kLine2},
    {"SECOND LINE", Target::kLine2},
    {"LINE 2", Target::kLine2},
    {"3RD LINE", Target::kLine3},
    {"THIRD LINE", Target::kLine3},
    {"LINE 3", Target::kLine3},
    {"STREET", Target::kStreet},
    {"STREET ADDRESS", Target::kStreet},
    {"ADDRESS", Target::kStreet},
    {"ADDRESS 1", Target::kStreet},
    {"ADDRESS1", Target::kStreet},
    {"ADDRESS LINE 1", Target::kStreet},
    {"STREET 1", Target::kStreet},
    {"HOME STREET", Target::kStreet},
    {"BUSINESS STREET", Target::kStreet},
    {"HOME ADDRESS", Target::kStreet},
    {"MAILING STREET", Target::kStreet},
    {"ADDRESS 1 STREET", Target::kStreet},
    {"ADR STREET", Target::kStreet},
    {"ADDRESS 2", Target::kStreet2},
    {"ADDRESS2", Target::kStreet2},
    {"ADDRESS LINE 2", Target::kStreet2},
    {"STREET 2", Target::kStreet2},
    {"HOME STREET 2", Target::kStreet2},
    {"BUSINESS STREET 2", Target::kStreet2},
    {"ADDRESS 1 EXTENDED ADDRESS", Target::kStreet2},
    {"ADR EXTENDED", Target::kStreet2},
    {"CITY", Target::kCity},
    {"TOWN", Target::kCity},
    {"LOCALITY", Target::kCity},
    {"HOME CITY", Target::kCity},
    {"BUSINESS CITY", Target::kCity},
    {"MAILING CITY", Target::kCity},
    {"ADDRESS 1 CITY", Target::kCity},
    {"ADR LOCALITY", Target::kCity},
    {"STATE", Target::kState},
    {"PROVINCE", Target::kState},
    {"REGION", Target::kState},
    {"STATE PROVINCE", Target::kState},
    {"STATE OR PROVINCE", Target::kState},
    {"ST", Target::kState},
    {"HOME STATE", Target::kState},
    {"BUSINESS STATE", Target::kState},
    {"MAILING STATE", Target::kState},
    {"ADDRESS 1 REGION", Target::kState},
    {"ADR REGION", Target::kState},
    {"ZIP", Target::kZip},
    {"ZIP CODE", Target::kZip},
    {"ZIPCODE", Target::kZip},
    {"POSTAL CODE", Target::kZip},
    {"POSTCODE", Target::kZip},
    {"POST CODE", Target::kZip},
    {"ZIP POSTAL CODE", Target::kZip},
    {"HOME POSTAL CODE", Target::kZip},
    {"BUSINESS POSTAL CODE", Target::kZip},
    {"MAILING ZIP", Target::kZip},
    {"ADDRESS 1 POSTAL CODE", Target::kZip},
    {"ADR CODE", Target::kZip},
    {"COUNTRY", Target::kCountry},
    {"COUNTRY REGION", Target::kCountry},
    {"HOME COUNTRY", Target::kCountry},
    {"BUSINESS COUNTRY", Target::kCountry},
    {"HOME COUNTRY REGION", Target::kCountry},
    {"BUSINESS COUNTRY REGION", Target::kCountry},
    {"MAILING COUNTRY", Target::kCountry},
    {"ADDRESS 1 COUNTRY", Target::kCountry},
    {"ADR COUNTRY", Target::kCountry},
    {"AREA CODE", Target::kArea},
    {"PHONE", Target::kPhone},
    {"PHONE NUMBER", Target::kPhone},
    {"TELEPHONE", Target::kPhone},
    {"TEL", Target::kPhone},
    {"HOME PHONE", Target::kPhone},
    {"BUSINESS PHONE", Target::kPhone},
    {"PRIMARY PHONE", Target::kPhone},
    {"MOBILE PHONE", Target::kPhone},
    {"MOBILE", Target::kPhone},
    {"CELL", Target::kPhone},
    {"PHONE 1 VALUE", Target::kPhone},
    {"NOTES", Target::kUser1},
    {"NOTE", Target::kUser1},
    {"COMMENTS", Target::kUser1},
    {"COMMENT", Target::kUser1},
    {"DATE", Target::kDate},
    {"TITLE CODE", Target::kTitle},
    {"ADDRESSEE TITLE CODE", Target::kTitle},
    {"ACCOUNT", Target::kAccount},
    {"ACCOUNT NUMBER", Target::kAccount},
    {"ACCOUNT NO", Target::kAccount},
    {"CATEGORIES", Target::kCategories},
    {"CATEGORY 1", Target::kCat1},
    {"CATEGORY 2", Target::kCat2},
    {"CATEGORY 3", Target::kCat3},
    {"PREFIX", Target::kPrefix},
    {"NAME PREFIX", Target::kPrefix},
    {"N PREFIX", Target::kPrefix},
    {"USER FIELD 1", Target::kUser1},
    {"USER FIELD 2", Target::kUser2},
    {"USER FIELD 3", Target::kUser3},
    {"X QUILLARY USER2", Target::kUser2},
    {"X QUILLARY USER3", Target::kUser3},
    {"X QUILLARY DATE", Target::kDate},
    {"X QUILLARY TITLE CODE", Target::kTitle},
    {"X QUILLARY ACCOUNT", Target::kAccount},
    {"X QUILLARY FORMAT", Target::kFormat},
    {"X QUILLARY LINE 2", Target::kLine2},
    {"X QUILLARY LINE 3", Target::kLine3},
    {"X QUILLARY LINE 4", Target::kStreet},
    {"X QUILLARY LINE 5", Target::kCity},
};

// The user fields by their number in the field-names file (1..7).
constexpr Target kUserTargets[8] = {Target::kNone,  Target::kUser1,  Target::kUser2,
                                    Target::kUser3, Target::kCat1,   Target::kCat2,
                                    Target::kCat3,  Target::kAccount};

// Goes to code page 437 before the words are reduced, because the field names of a data set are
// held in that code page. Both sides of a comparison then have the same bytes for an accented
// letter.
std::string header_key(std::string_view utf8) {
  return core::plain_words(platform::utf8_to_cp437(utf8));
}

}  // namespace

// Works from the end inwards. "Comments.......(17)." loses its last dot, then everything from the
// last "(", and then the filling dots, which leaves "Comments". The bracket is cut only when ")"
// is at the very end after that one dot, and a ")" with no "(" before it stays. A name of nothing
// but dots and spaces comes back empty.
std::string plain_field_name(std::string_view name) {
  std::string s = core::rtrim(name);
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (!s.empty() && s.back() == ')') {
    const std::size_t open = s.rfind('(');
    if (open != std::string::npos) s.erase(open);
  }
  while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
  return s;
}

// A target without a row, such as kNone, gives an empty string and not a null pointer, so the
// result can go straight into a std::string.
const char* target_key(Target t) {
  for (const Key& k : kKeys)
    if (k.target == t) return k.key;
  return "";
}

// An empty key is a valid answer, kNone, while nullopt means the key is unknown. map_columns
// relies on the difference: the first leaves a column out, the second stops with an error.
std::optional<Target> target_from_key(std::string_view key) {
  std::string lower(key);
  // Lowers ASCII letters only, by the fixed distance of 32: "L" is 76 and becomes 108, "l". Other
  // bytes stay as they are, whatever the locale.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  if (lower.empty()) return Target::kNone;
  for (const Key& k : kKeys)
    if (lower == k.key) return k.target;
  // Extra spellings that are accepted but not shown by target_keys_list, which reads kKeys alone.
  if (lower == "fullname" || lower == "full") return Target::kFull;
  if (lower == "notes") return Target::kUser1;
  return std::nullopt;
}

std::string target_keys_list() {
  std::string out;
  for (const Key& k : kKeys) {
    if (!out.empty()) out += ' ';
    out += k.key;
  }
  return out;
}

// Takes the first match in a fixed order: the data set's own user field names, the default names,
// then the aliases. If a data set calls user field 1 "City", the header "City" gives kUser1, and
// the alias for kCity is not reached.
Target target_for_header(std::string_view header_utf8, const core::FieldNames& names) {
  const std::string key = header_key(header_utf8);
  // Must come before the loops: a user field with a blank name could reduce to an empty key too,
  // and a column without a header would then match it.
  if (key.empty()) return Target::kNone;
  for (int i = 1; i <= 7; ++i) {
    if (key == core::plain_words(plain_field_name(names[static_cast<std::size_t>(i)])))
      return kUserTargets[i];
  }
  // Lets a file that carries the default names still find its user fields in a data set that has
  // renamed them.
  const core::FieldNames defaults = core::default_field_names();
  for (int i = 1; i <= 7; ++i) {
    if (key == core::plain_words(plain_field_name(defaults[static_cast<std::size_t>(i)])))
      return kUserTargets[i];
  }
  for (const Alias& a : kAliases)
    if (key == a.header) return a.target;
  return Target::kNone;
}

// For the seven user fields the data set's own name comes first, turned back from code page 437 to
// UTF-8. target_for_header looks at the same names first, so such a header finds its field again
// when names are unique.
std::string export_header(Target t, const core::FieldNames& names) {
  for (int i = 1; i <= 7; ++i) {
    if (kUserTargets[i] == t) {
      std::string n = plain_field_name(names[static_cast<std::size_t>(i)]);
      // A field whose name is blank falls through to the fixed header in the switch, so user field
      // 2 without a name is exported as "User Field 2".
      if (!n.empty()) return platform::cp437_to_utf8(n);
    }
  }
  switch (t) {
    case Target::kFormat:
      return "Format";
    case Target::kLast:
      return "Last Name";
    case Target::kFirst:
      return "First Name";
    case Target::kMiddle:
      return "Middle Initial";
    case Target::kFull:
      return "Full Name";
    case Target::kLine2:
      return "2nd Line";
    case Target::kLine3:
      return "3rd Line";
    case Target::kStreet:
      return "Street";
    case Target::kCity:
      return "City";
    case Target::kState:
      return "State";
    case Target::kZip:
      return "ZIP Code";
    case Target::kArea:
      return "Area Code";
    case Target::kPhone:
      return "Phone";
    case Target::kUser1:
      return "User Field 1";
    case Target::kUser2:
      return "User Field 2";
    case Target::kUser3:
      return "User Field 3";
    case Target::kDate:
      return "Date";
    case Target::kCat1:
      return "Category 1";
    case Target::kCat2:
      return "Category 2";
    case Target::kCat3:
      return "Category 3";
    case Target::kTitle:
      return "Title Code";
    case Target::kAccount:
      return "Account";
    // Targets without a header of their own, such as kCompany and kCountry, use their --map key;
    // kNone gives an empty header.
    default:
      return target_key(t);
  }
}

// With the headers "Last Name", "Zip" and "Foo" and the override Foo=notes, the guesses are kLast,
// kZip and kNone; the override then makes the third kUser1, and unused stays empty. Two columns
// may end up with the same target, and both keep it here.
Mapping map_columns(const std::vector<std::string>& header, const core::FieldNames& names,
                    const std::vector<std::pair<std::string, std::string>>& overrides) {
  Mapping m;
  m.columns.resize(header.size(), Target::kNone);
  for (std::size_t i = 0; i < header.size(); ++i)
    m.columns[i] = target_for_header(header[i], names);
  // Overrides run in the order given, so a later one for the same column wins. The field is
  // checked before the column, which means a request wrong in both is reported for its field.
  for (const auto& [column, field] : overrides) {
    const std::optional<Target> t = target_from_key(field);
    if (!t)
      throw std::invalid_argument("--map " + column + "=" + field + ": no field \"" + field +
                                  "\" (fields: " + target_keys_list() + ")");
    bool found = false;
    const std::string want = header_key(column);
    for (std::size_t i = 0; i < header.size(); ++i) {
      // An exact match comes first so that a header that reduces to nothing can still be named as
      // it stands. The test for an empty want keeps such a name from matching the other headers
      // that reduce to nothing. There is no break: columns that share the header all get the
      // target.
      if (header[i] == column || (!want.empty() && header_key(header[i]) == want)) {
        m.columns[i] = *t;
        found = true;
      }
    }
    if (!found)
      throw std::invalid_argument("--map " + column + "=" + field + ": the file has no column \"" +
                                  column + "\"");
  }
  // Runs after the overrides, so a column placed by --map is not listed, while one left out with
  // an empty FIELD is, being kNone as well.
  for (std::size_t i = 0; i < header.size(); ++i)
    if (m.columns[i] == Target::kNone) m.unused.push_back(i);
  return m;
}

}  // namespace quillary::exchange

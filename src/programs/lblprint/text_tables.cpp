/*
 * Supplies the label printer's wording and its region names, built in but replaceable from two
 * text files. load_text_tables starts from default_text_tables and lays LBLTEXTS.TXT and
 * RGNCODES.TXT over it where they can be read, so a table is complete even without the files.
 * Texts are found by number, and the accessors reach their groups by fixed offsets: moving a text
 * means changing those offsets as well. The two format functions write the built-in contents out
 * as files, and the label text file must keep the item order that apply_label_texts reads.
 */
#include "programs/lblprint/text_tables.h"

#include <exception>

#include "platform/files.h"

namespace quillary::lblprint {

namespace {

// Texts 1 to 80 of the installation. 1-11: the first date question (2 is its key line,
// 11 its error line); 12-26: the second (13 the key line, 26 the error line); 27-40: the
// word-processing systems 1 to 14; 41-63: short labels of entry fields 1 to 23; 64-74: the
// built-in titles A to K; 75-76: the instructions under the stop key; 77-78: the indicia
// question's error line and first line; 79: a note on the indicia; 80: the interface start
// message.
const char* const kTexts[81] = {
    "",
    "DATES IN THE WORDPROCESSING-INTERFACE-FILE (VARIABLE V12)",
    "In which ORDER are the Dates stored in this Data-Set?   (`0',`1',`2',`3')",
    "   0 = Do NOT convert the Dates: they are written as they are stored.",
    "   1 = YMD (Year, Month, Day), as 850614 for the 14th of June 1985.",
    "   2 = MDY (Month, Day, Year), as 061485.",
    "   3 = DMY (Day, Month, Year), as 140685.",
    "",
    "The order is the Date-Format that was chosen for the `Date-Stamp' when",
    "the Entries were made (Option-1).",
    "",
    "ERROR. Answer must be a `0', `1', `2' or `3'. Please try again.",
    "DATES IN THE WORDPROCESSING-INTERFACE-FILE (VARIABLE V12)",
    "In which FORM are the Dates to be written?   (`0',`1',`2',`3',`4',`5')",
    "   0 = Do NOT convert the Dates: they are written as they are stored.",
    "   1 = YY/MM/DD,  as ",
    "   2 = MM/DD/YY,  as ",
    "   3 = DD/MM/YY,  as ",
    "   4 = Day, Month-Name and Year,  as 14 Jun 85",
    "   5 = Month-Name, Day and Year,  as Jun. 14,1985",
    "",
    "Entries without a Date get an empty Date-Variable.",
    "",
    "",
    "",
    "",
    "ERROR. Answer must be a `0', `1', `2', `3', `4' or `5'. Please try again.",
    "EasyWriter-II",
    "The WORD",
    "MultiMate",
    "PerfectWriter",
    "PowerText",
    "Xy-Write",
    "SpellBinder",
    "SuperWriter",
    "VisiWord",
    "VolksWriter",
    "WordPerfect",
    "WordPlus",
    "WordStar",
    "S A M N A",
    "FORMAT-CODE",
    "LAST-NAME",
    "FIRST-NAME",
    "MID.-INITIAL",
    "2nd-LINE",
    "3rd-LINE",
    "STREET",
    "CITY",
    "STATE",
    "ZIP-CODE",
    "AREA-CODE",
    "PHONE-NO.",
    "COMMENTS",
    "MISCELL.-1",
    "MISCELL.-2",
    "DATE",
    "CATEGORY-1",
    "CATEGORY-2",
    "CATEGORY-3",
    "TITLE-CODE",
    "ACT./DEL.-CODE",
    "ACCOUNT-NO.",
    "FULL-NAME",
    "Mr. ",
    "Mr.& Mrs. ",
    "Mrs. ",
    "Miss ",
    "Ms. ",
    "Dr. ",
    "Dr.& Mrs. ",
    "Rev. ",
    "Rev.& Mrs. ",
    "Prof. ",
    "Prof.& Mrs. ",
    "PRESS `R' TO CANCEL PRINTING AND RETURN TO THE MAIN-MENU.",
    "(`F1' ALSO CANCELS PRINTING AT ANY MOMENT.)",
    "ERROR. Answer must be either a `Y'(Yes) OR an `N'(No), Only. Please try again.",
    "Do you wish to print a BULK-MAIL-PERMIT or a STAMP-BOX in the UPPER-RIGHT-",
    "The Indicia is printed in condensed print, 22 positions right of the Address.",
    "THE WORDPROCESSING-INTERFACE-VARIABLES OF THE SELECTED ENTRIES ARE BEING WRITTEN",
};

// The empty entry at 0 lets a month number from 1 to 12 be the index directly.
const char* const kMonths[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Kept apart from the numbered texts because 27 to 40 hold just fourteen systems and 41 is already
// the first field label.
const char* const kSystem15 = "DisplayWrite";

// text() returns a reference, so its answer for a bad number must be an object that outlives the
// call.
const std::string kEmpty;

// Gives 1 for A to 26 for Z. Everything else gives 27, the blank of a one-letter code, and that
// includes small letters.
int letter_index(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 1 : 27; }

// The quotes show where a text begins and ends, which matters for the trailing blank of a title
// and for commas inside a text. Nothing is escaped, so a text written through here should hold no
// double quote of its own.
std::string in_quotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. Both the default region table and the region file are made from it, which keeps the two in
// step. A code has one or two capital letters.
const std::vector<CountryCode>& country_codes() {
  static const std::vector<CountryCode> kCountries = {
      {"A", "AUSTRIA"},        {"AB", "ALBANIA"},       {"AD", "ADEN"},
      {"AE", "ALGERIA"},       {"AF", "AFGANISTN"},     {"AG", "ARGENTINA"},
      {"AN", "ANGOLA"},        {"AO", "AZORES"},        {"AU", "AUSTRALIA"},
      {"B", "BELGIUM"},        {"BA", "BARBADOS"},      {"BE", "BELIZE"},
      {"BG", "BANGLADESH"},    {"BH", "BAHAMAS"},       {"BL", "BULGARIA"},
      {"BM", "BERMUDA"},       {"BO", "BOLIVIA"},       {"BR", "BRAZIL"},
      {"BT", "BHUTAN"},        {"BU", "BURMA"},         {"CB", "COLOMBIA"},
      {"CC", "CURACAO"},       {"CD", "CHAD"},          {"CE", "CAMEROON"},
      {"CH", "SWITZRLND"},     {"CI", "P.R./CHINA"},    {"CL", "CHILE"},
      {"CM", "CAMBODIA"},      {"CR", "COSTA RICA"},    {"CS", "CZECHSLOVKA"},
      {"CU", "CUBA"},          {"CY", "CYPRUS"},        {"D", "W.GERMANY"},
      {"DD", "E.GERMANY"},     {"DJ", "DJIBOUTI"},      {"DK", "DENMARK"},
      {"DR", "DOMINICAN REP"}, {"E", "SPAIN"},          {"EC", "ECUADOR"},
      {"EG", "EGYPT"},         {"ES", "EL SALVADOR"},   {"ET", "ETHIOPIA"},
      {"F", "FRANCE"},         {"FG", "FRENCH GUIANA"}, {"FJ", "FIJI"},
      {"GH", "GHANA"},         {"GI", "GAMBIA"},        {"GL", "GREENLAND"},
      {"GM", "GUATEMALA"},     {"GN", "GRENADA"},       {"GO", "GABON"},
      {"GR", "GREECE"},        {"GY", "GUYANA"},        {"HK", "HONG KONG"},
      {"HO", "HONDURAS"},      {"HT", "HAITI"},         {"HU", "HUNGARY"},
      {"I", "ITALY"},          {"IB", "IRAN"},          {"IC", "ICELAND"},
      {"IE", "INDONESIA"},     {"II", "INDIA"},         {"IQ", "IRAQ"},
      {"IR", "IRELAND"},       {"IS", "ISRAEL"},        {"IV", "IVRY.CST"},
      {"JA", "JAMAICA"},       {"JO", "JORDAN"},        {"JP", "JAPAN"},
      {"KE", "KENYA"},         {"KU", "KUWAIT"},        {"L", "LUXEMBURG"},
      {"LB", "LIBYA"},         {"LI", "LIBERIA"},       {"LN", "LEBANON"},
      {"LO", "LAOS"},          {"MC", "MADAGASCAR"},    {"MG", "MONGOLIA"},
      {"ML", "MALAYSIA"},      {"MR", "MOROCCO"},       {"MU", "MAURITANIA"},
      {"MX", "MEXICO"},        {"MY", "MALI"},          {"MZ", "MOZAMBIQUE"},
      {"N", "NORWAY"},         {"NG", "NIGERIA"},       {"NI", "NICARAGUA"},
      {"NK", "N.KOREA"},       {"NL", "NETHERLNDS"},    {"NN", "NEW CALEDONIA"},
      {"NP", "NEPAL"},         {"NR", "NIGER"},         {"NU", "NEW GUINEA"},
      {"NZ", "NEW ZEALAND"},   {"OW", "OKINAWA"},       {"P", "PORTUGAL"},
      {"PE", "PERU"},          {"PG", "PARAGUAY"},      {"PI", "PHILIPPINES"},
      {"PK", "PAKISTAN"},      {"PN", "PANAMA"},        {"PO", "POLAND"},
      {"QT", "QATAR"},         {"RO", "ROMANIA"},       {"S", "SWEDEN"},
      {"SA", "S.AFRICA"},      {"SB", "SAUDI ARABIA"},  {"SE", "SENEGAL"},
      {"SF", "FINLAND"},       {"SH", "SEYCHELLES"},    {"SI", "SINGAPORE"},
      {"SK", "S.KOREA"},       {"SL", "SRI LANKA"},     {"SM", "S. YEMEN"},
      {"SN", "SUDAN"},         {"SO", "SOMALIA"},       {"SR", "SIERRA LEONE"},
      {"SU", "SURINAME"},      {"SX", "SIKKIM"},        {"SY", "SYRIA"},
      {"TA", "TANZANIA"},      {"ZB", "ZIMBABWE"},      {"TB", "TIBET"},
      {"ZM", "ZAMBIA"},        {"TD", "TRINIDAD"},      {"TH", "THAILAND"},
      {"TI", "TAHITI"},        {"TO", "TOGO"},          {"TR", "TURKEY"},
      {"TS", "TASMANIA"},      {"TU", "TUNISIA"},       {"TW", "TAIWAN"},
      {"UG", "UGANDA"},        {"UP", "UPPER VOLTA"},   {"UR", "URUGUAY"},
      {"UV", "U.S.S.R."},      {"VE", "VENEZUELA"},     {"VN", "VIET NAM"},
      {"WN", "WEST INDIES"},   {"YM", "YEMEN"},         {"YU", "YUGOSLAVIA"},
      {"ZA", "ZAIRE"},
  };
  return kCountries;
}

// Numbers run from 1 to 80; any other gives the empty text instead of reading outside the array.
// The reference points into this table, so it shows later changes and must not outlive the table.
const std::string& TextTables::text(int i) const {
  if (i < 1 || i > 80) return kEmpty;
  return texts[static_cast<std::size_t>(i)];
}

// Systems 1 to 14 are texts 27 to 40, so system 3 is text 29. System 15 has its own field, and any
// other number gives an empty name.
std::string TextTables::system_name(int system) const {
  if (system >= 1 && system <= 14) return text(26 + system);
  if (system == 15) return system15;
  return "";
}

// The eleven titles are texts 64 to 74: index 0 takes text 64, title A, and index 10 takes text
// 74, title K.
core::BuiltinTitles TextTables::builtin_titles() const {
  core::BuiltinTitles t;
  for (int i = 0; i < 11; ++i) t[static_cast<std::size_t>(i)] = text(64 + i);
  return t;
}

// Fields 1 to 23 are texts 41 to 63, so field 10 is text 50. A number outside that range gives an
// empty label, which header_screen prints as it is.
std::string TextTables::field_label(int field) const {
  if (field < 1 || field > 23) return "";
  return text(40 + field);
}

// Fills every text, month and country name, because the files laid over this table later may hold
// fewer items than it has.
TextTables default_text_tables() {
  TextTables t;
  for (int i = 1; i <= 80; ++i) t.texts[static_cast<std::size_t>(i)] = kTexts[i];
  for (int i = 1; i <= 12; ++i) t.months[static_cast<std::size_t>(i)] = kMonths[i];
  t.system15 = kSystem15;
  for (const CountryCode& c : country_codes()) {
    // The added blank gives a one-letter code a second character to index: A becomes 1 and 27. In
    // a two-letter code such as CH, giving 3 and 8, the blank is not reached.
    const std::string code = std::string(c.code) + " ";
    t.regions.set(letter_index(code[0]), letter_index(code[1]), c.name);
  }
  t.regions.mark_canadian_codes();
  return t;
}

// Items are matched by position alone: items 1 to 63 are texts 1 to 63, 64 to 75 the months, 76
// system 15 and 77 to 93 texts 64 to 80. One item left out in the middle shifts all that follow
// it.
void apply_label_texts(TextTables& t, std::string_view content) {
  const std::vector<std::string> items = parse_items(content);
  // Item 0 is the file's heading; then texts 1-63, the months, system 15, texts 64-80.
  std::size_t k = 1;
  // Once the items run out, the remaining texts keep what they had, so a short file replaces just
  // the leading ones. An item that is present but empty does replace its text.
  auto next = [&](std::string& into) {
    if (k < items.size()) into = items[k];
    ++k;
  };
  for (int i = 1; i <= 63; ++i) next(t.texts[static_cast<std::size_t>(i)]);
  for (int i = 1; i <= 12; ++i) next(t.months[static_cast<std::size_t>(i)]);
  next(t.system15);
  for (int i = 64; i <= 80; ++i) next(t.texts[static_cast<std::size_t>(i)]);
}

// Works on the table it is given, which in load_text_tables already holds the built-in countries.
void apply_region_codes(TextTables& t, std::string_view content) {
  core::fill_region_table(t.regions, content);
}

// The two files are independent: one may be missing while the other is used. The guard covers
// finding and reading a file; an exception thrown while its content is being applied goes on to
// the caller.
TextTables load_text_tables(core::Session& session) {
  TextTables t = default_text_tables();
  auto read = [&](const char* name) -> std::string {
    try {
      // An absent file and an empty one both come back as an empty string, and the callers below
      // take that as nothing to apply.
      if (!session.files.exists(name)) return "";
      return platform::TextReader::read_all(session.files.resolve(name));
    } catch (const std::exception&) {
      return "";  // an unreadable table gives the installation's texts
    }
  };
  const std::string texts = read("LBLTEXTS.TXT");
  if (!texts.empty()) apply_label_texts(t, texts);
  const std::string regions = read("RGNCODES.TXT");
  if (!regions.empty()) apply_region_codes(t, regions);
  return t;
}

// Writes the built-in texts, not those loaded for the session, as 94 lines: the heading, then the
// 93 items apply_label_texts expects. A change of order in either function needs the same change
// in the other.
std::string format_label_texts_file() {
  const TextTables t = default_text_tables();
  std::string out =
      in_quotes("LBLTEXTS.TXT: the label printer's texts, one to a line, in a fixed order") +
      "\r\n";
  for (int i = 1; i <= 63; ++i) out += in_quotes(t.text(i)) + "\r\n";
  for (int i = 1; i <= 12; ++i) out += in_quotes(t.months[static_cast<std::size_t>(i)]) + "\r\n";
  out += in_quotes(t.system15) + "\r\n";
  for (int i = 64; i <= 80; ++i) out += in_quotes(t.text(i)) + "\r\n";
  return out;
}

// Each country becomes a row of its name and two letter indexes, as "AUSTRIA",1,27 for code A. The
// rows come from the country list alone, so what mark_canadian_codes adds to the default table is
// not written.
std::string format_region_codes_file() {
  std::string out = in_quotes(
                        "RGNCODES.TXT: region text, index of the 1st letter, index of the 2nd "
                        "letter (27 = blank)") +
                    "\r\n";
  for (const CountryCode& c : country_codes()) {
    const std::string code = std::string(c.code) + " ";
    out += in_quotes(c.name) + "," + std::to_string(letter_index(code[0])) + "," +
           std::to_string(letter_index(code[1])) + "\r\n";
  }
  return out;
}

}  // namespace quillary::lblprint

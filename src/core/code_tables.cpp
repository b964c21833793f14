// F3: the table menu of the State field's codes and its three tables.
#include "core/code_tables.h"

#include "core/records.h"
#include "core/screen_conventions.h"
#include "core/session.h"

namespace quillary::core {

namespace {

// The outer list holds screen columns, the inner ones their rows, so entries show in the order
// they stand here. No code occurs twice across the US, Canadian and country tables, which matters
// because one State field takes them all. A third-column name starts at column 63, so 17
// characters, as in Trust Territories, end at column 79, the last one us_screen prints.
const std::vector<std::vector<CodeEntry>> kUs = {
    {{"AK", "Alaska", false},
     {"AL", "Alabama", false},
     {"AR", "Arkansas", false},
     {"AS", "American Samoa", true},
     {"AZ", "Arizona", false},
     {"CA", "California", false},
     {"CO", "Colorado", false},
     {"CT", "Connecticut", false},
     {"CZ", "Canal Zone", true},
     {"DC", "Dist. of Columbia", true},
     {"DE", "Delaware", false},
     {"FL", "Florida", false},
     {"GA", "Georgia", false},
     {"GU", "Guam", true},
     {"HI", "Hawaiian Islands", false},
     {"IA", "Iowa", false},
     {"ID", "Idaho", false},
     {"IL", "Illinois", false},
     {"IN", "Indiana", false},
     {"KS", "Kansas", false}},
    {{"KY", "Kentucky", false},     {"LA", "Louisiana", false},     {"MA", "Massachusetts", false},
     {"MD", "Maryland", false},     {"ME", "Maine", false},         {"MI", "Michigan", false},
     {"MN", "Minnesota", false},    {"MO", "Missouri", false},      {"MS", "Mississippi", false},
     {"MT", "Montana", false},      {"NE", "Nebraska", false},      {"NC", "North Carolina", false},
     {"ND", "North Dakota", false}, {"NH", "New Hampshire", false}, {"NJ", "New Jersey", false},
     {"NM", "New Mexico", false},   {"NV", "Nevada", false},        {"NY", "New York", false},
     {"OH", "Ohio", false},         {"OK", "Oklahoma", false}},
    {{"OR", "Oregon", false},
     {"PA", "Pennsylvania", false},
     {"PR", "Puerto Rico", true},
     {"RI", "Rhode Island", false},
     {"SC", "South Carolina", false},
     {"SD", "South Dakota", false},
     {"TN", "Tennessee", false},
     {"TT", "Trust Territories", true},
     {"TX", "Texas", false},
     {"UT", "Utah", false},
     {"VA", "Virginia", false},
     {"VI", "Virgin Islands", true},
     {"VT", "Vermont", false},
     {"WA", "Washington", false},
     {"WI", "Wisconsin", false},
     {"WK", "Wake Island", true},
     {"WV", "West Virginia", false},
     {"WY", "Wyoming", false}},
};
// The country tables run on in code order from screen to screen: this one ends at IC and the next
// begins at IE. A new code can therefore push entries into the next column or table. Full columns
// hold 20 entries, which fill rows 5 to 24.
const std::vector<std::vector<CodeEntry>> kCountries1 = {
    {{"A", "AUSTRIA", false},     {"AB", "ALBANIA", false},   {"AD", "ADEN", false},
     {"AE", "ALGERIA", false},    {"AF", "AFGANISTN", false}, {"AG", "ARGENTINA", false},
     {"AN", "ANGOLA", false},     {"AO", "AZORES", false},    {"AU", "AUSTRALIA", false},
     {"B", "BELGIUM", false},     {"BA", "BARBADOS", false},  {"BE", "BELIZE", false},
     {"BG", "BANGLADESH", false}, {"BH", "BAHAMAS", false},   {"BL", "BULGARIA", false},
     {"BM", "BERMUDA", false},    {"BO", "BOLIVIA", false},   {"BR", "BRAZIL", false},
     {"BT", "BHUTAN", false},     {"BU", "BURMA", false}},
    {{"CB", "COLOMBIA", false},    {"CC", "CURACAO", false},       {"CD", "CHAD", false},
     {"CE", "CAMEROON", false},    {"CH", "SWITZRLND", false},     {"CI", "P.R./CHINA", false},
     {"CL", "CHILE", false},       {"CM", "CAMBODIA", false},      {"CR", "COSTA RICA", false},
     {"CS", "CZECHSLOVKA", false}, {"CU", "CUBA", false},          {"CY", "CYPRUS", false},
     {"D", "W.GERMANY", false},    {"DD", "E.GERMANY", false},     {"DJ", "DJIBOUTI", false},
     {"DK", "DENMARK", false},     {"DR", "DOMINICAN REP", false}, {"E", "SPAIN", false},
     {"EC", "ECUADOR", false},     {"EG", "EGYPT", false}},
    {{"ES", "EL SALVADOR", false},   {"ET", "ETHIOPIA", false},  {"F", "FRANCE", false},
     {"FG", "FRENCH GUIANA", false}, {"FJ", "FIJI", false},      {"GH", "GHANA", false},
     {"GI", "GAMBIA", false},        {"GL", "GREENLAND", false}, {"GM", "GUATEMALA", false},
     {"GN", "GRENADA", false},       {"GO", "GABON", false},     {"GR", "GREECE", false},
     {"GY", "GUYANA", false},        {"HK", "HONG KONG", false}, {"HO", "HONDURAS", false},
     {"HT", "HAITI", false},         {"HU", "HUNGARY", false},   {"I", "ITALY", false},
     {"IB", "IRAN", false},          {"IC", "ICELAND", false}},
};
// Third-column names start at column 68, so 13 characters reach column 80; SIERRA LEONE has 12 and
// ends at 79.
const std::vector<std::vector<CodeEntry>> kCountries2 = {
    {{"IE", "INDONESIA", false}, {"II", "INDIA", false},      {"IQ", "IRAQ", false},
     {"IR", "IRELAND", false},   {"IS", "ISRAEL", false},     {"IV", "IVRY.CST", false},
     {"JA", "JAMAICA", false},   {"JO", "JORDAN", false},     {"JP", "JAPAN", false},
     {"KE", "KENYA", false},     {"KU", "KUWAIT", false},     {"L", "LUXEMBURG", false},
     {"LB", "LIBYA", false},     {"LI", "LIBERIA", false},    {"LN", "LEBANON", false},
     {"LO", "LAOS", false},      {"MC", "MADAGASCAR", false}, {"MG", "MONGOLIA", false},
     {"ML", "MALAYSIA", false},  {"MR", "MOROCCO", false}},
    {{"MU", "MAURITANIA", false},    {"MX", "MEXICO", false},      {"MY", "MALI", false},
     {"MZ", "MOZAMBIQUE", false},    {"N", "NORWAY", false},       {"NG", "NIGERIA", false},
     {"NI", "NICARAGUA", false},     {"NK", "N.KOREA", false},     {"NL", "NETHERLNDS", false},
     {"NN", "NEW CALEDONIA", false}, {"NP", "NEPAL", false},       {"NR", "NIGER", false},
     {"NU", "NEW GUINEA", false},    {"NZ", "NEW ZEALAND", false}, {"OW", "OKINAWA", false},
     {"P", "PORTUGAL", false},       {"PE", "PERU", false},        {"PG", "PARAGUAY", false},
     {"PI", "PHILIPPINES", false},   {"PK", "PAKISTAN", false}},
    {{"PN", "PANAMA", false},       {"PO", "POLAND", false},       {"QT", "QATAR", false},
     {"RO", "ROMANIA", false},      {"S", "SWEDEN", false},        {"SA", "S.AFRICA", false},
     {"SB", "SAUDI ARABIA", false}, {"SE", "SENEGAL", false},      {"SF", "FINLAND", false},
     {"SH", "SEYCHELLES", false},   {"SI", "SINGAPORE", false},    {"SK", "S.KOREA", false},
     {"SL", "SRI LANKA", false},    {"SM", "S. YEMEN", false},     {"SN", "SUDAN", false},
     {"SO", "SOMALIA", false},      {"SR", "SIERRA LEONE", false}, {"SU", "SURINAME", false},
     {"SX", "SIKKIM", false},       {"SY", "SYRIA", false}},
};
// country_screens has the two columns of this table written into its headings, so a third column
// here needs a change there too.
const std::vector<std::vector<CodeEntry>> kCountries3 = {
    {{"TA", "TANZANIA", false},   {"TB", "TIBET", false},       {"TD", "TRINIDAD", false},
     {"TH", "THAILAND", false},   {"TI", "TAHITI", false},      {"TO", "TOGO", false},
     {"TR", "TURKEY", false},     {"TS", "TASMANIA", false},    {"TU", "TUNISIA", false},
     {"TW", "TAIWAN", false},     {"UG", "UGANDA", false},      {"UP", "UPPER VOLTA", false},
     {"UR", "URUGUAY", false},    {"UV", "U.S.S.R.", false},    {"VE", "VENEZUELA", false},
     {"VN", "VIET NAM", false},   {"WN", "WEST INDIES", false}, {"YM", "YEMEN", false},
     {"YU", "YUGOSLAVIA", false}, {"ZA", "ZAIRE", false}},
    {{"ZB", "ZIMBABWE", false}, {"ZM", "ZAMBIA", false}},
};

// The first code is for the State field, the last is the post office's. They differ for Alberta,
// Prince Edward Island and Saskatchewan: AB, PE and SK already mean Albania, Peru and South Korea
// in the country tables, so using them here would make the field ambiguous.
const std::vector<CanadianEntry> kCanada = {
    {"AA", "Alberta", "Alt", "AB"},
    {"BC", "British Columbia", "BC", "BC"},
    {"MB", "Manitoba", "Man", "MB"},
    {"NB", "New Brunswick", "NB", "NB"},
    {"NF", "Newfoundland", "Nfl", "NF"},
    {"NT", "Northwest Territories", "NWT", "NT"},
    {"NS", "Nova Scotia", "NS", "NS"},
    {"ON", "Ontario", "Ont", "ON"},
    {"PD", "Prince Edward Island", "PEI", "PE"},
    {"PQ", "Province of Quebec", "Que", "PQ"},
    {"SS", "Saskatchewan", "Sas", "SK"},
    {"YT", "Yukon Territory", "YT", "YT"},
};

// Puts text at a 1-based column of a line, widening it with blanks.
void place(std::string& line, int col, const std::string& text) {
  // A column of 0 would wrap round to a huge unsigned position, so callers must pass 1 or more.
  const std::size_t at = static_cast<std::size_t>(col - 1);
  if (line.size() < at) line.resize(at, ' ');
  // Overwrites what stands there and lets the line grow when the text runs past its end: XYZ at
  // column 4 of ABCD replaces the D and gives ABCXYZ.
  line.replace(at, std::min(text.size(), line.size() - at), text);
  if (line.size() < at + text.size()) line += text.substr(line.size() - at);
}

// Turns a table kept by columns into screen lines: row j of each column goes into line j, and put
// decides where in the line the entry lands. Columns are taken left to right, so a name that runs
// too far loses its tail to the next column.
std::vector<std::string> column_lines(
    const std::vector<std::vector<CodeEntry>>& cols,
    const std::function<void(std::string&, int, const CodeEntry&)>& put) {
  // The longest column sets the number of lines; columns of 20, 20 and 18 entries give 20 lines,
  // the last two without a third column.
  std::size_t rows = 0;
  for (const auto& c : cols) rows = std::max(rows, c.size());
  std::vector<std::string> lines(rows);
  for (std::size_t i = 0; i < cols.size(); ++i)
    for (std::size_t j = 0; j < cols[i].size(); ++j) put(lines[j], static_cast<int>(i), cols[i][j]);
  return lines;
}

// The cursor stays hidden while a table is shown; state_code_help turns it on again when it waits
// at the menu.
void hide_cursor_and_clear(Session& s) {
  set_colour(s.screen, colours::kNormal);
  s.screen.cls();
  s.screen.show_cursor(false);
}

// Waits for Enter; any other key beeps.
void wait_enter(Session& s) {
  for (;;) {
    const platform::Key k = s.keyboard.wait_key();
    // This Enter leads back to the table menu only; leaving the menu takes another one.
    if (k == platform::keys::kEnter) return;
    s.speaker.beep();
  }
}

// Prints where the cursor stands, so it has to follow the title directly, before the newline.
void caption(Session& s) { print_in(s.screen, " `Enter-Key' to Continue ", colours::kReverse); }

void us_screen(Session& s) {
  platform::Screen& sc = s.screen;
  hide_cursor_and_clear(s);
  sc.print("USA State and Territory Codes            /            ");
  caption(s);
  sc.newline();
  // Each heading starts one column left of its codes, and STATE falls on 8, 36 and 63, where
  // us_lines puts the names. Change both together.
  for (int col : {2, 30, 57}) {
    sc.locate(2, col);
    sc.print("CODE  STATE");
    sc.locate(3, col);
    sc.print("----  -----");
  }
  int row = 4;
  for (const std::string& line : us_lines()) {
    sc.locate(row++, 1);
    sc.print(line.substr(0, 79));
  }
  wait_enter(s);
}

void canadian_screen(Session& s) {
  platform::Screen& sc = s.screen;
  hide_cursor_and_clear(s);
  sc.print("Canadian Province/Territory Codes          /          ");
  caption(s);
  sc.newline();
  sc.print("       10 PROVINCES AND 2 TERRITORIES (USED IN `STATE'-FIELD)");
  sc.newline();
  sc.newline();
  sc.newline();
  // The last column's heading is stacked over four lines, ending in CODES; its widest word covers
  // columns 59 to 68, and the codes stand at 62.
  sc.tab(60);
  sc.print("OFFICIAL");
  sc.newline();
  sc.tab(60);
  sc.print("CANADIAN");
  sc.newline();
  sc.tab(59);
  sc.print("POSTOFFICE");
  sc.newline();
  sc.print("    `STATE-CODE'    PROVINCE/TERRITORY      PRINTED-AS      CODES");
  sc.newline();
  sc.print("     ----------     ------------------      ----------    ----------");
  sc.newline();
  for (const std::string& line : canadian_lines()) {
    sc.print(line);
    sc.newline();
  }
  sc.newline();
  sc.print("  Press `Enter-Key' to return to the `State-Field' Codes Table/Menu.");
  wait_enter(s);
}

// The outer loop draws one screen and the inner one waits for a key that leaves it; other keys
// beep without a redraw. The page keys go round the three screens in a ring.
void country_screens(Session& s) {
  platform::Screen& sc = s.screen;
  int screen = 1;
  for (;;) {
    hide_cursor_and_clear(s);
    print_in(sc, " Countries-#" + std::to_string(screen) + " ", colours::kReverse);
    sc.print("/Pg-Up = Prev.-Screen / Pg-Dwn = Next Screen / `ENTER' to RETURN ");
    const int columns = screen == 3 ? 2 : 3;
    for (int i = 0; i < columns; ++i) {
      // Gives 3, 32 and 61, so COUNTRY falls on 10, 39 and 68, where country_lines puts the names.
      const int col = 3 + 29 * i;
      sc.locate(3, col);
      sc.print("CODE   COUNTRY");
      sc.locate(4, col);
      sc.print("----   -------");
    }
    const std::vector<std::string> lines = country_lines(screen);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The line with FRENCH GUIANA is a full 80 characters long; placing every line by itself
      // keeps the next one on its own row whatever the cursor did at the edge.
      sc.locate(5 + static_cast<int>(i), 1);
      // Only the last line is cut: a full line there would scroll the screen.
      sc.print(i + 1 == lines.size() ? lines[i].substr(0, 79) : lines[i]);
    }
    for (;;) {
      const platform::Key k = s.keyboard.wait_key();
      if (k == platform::keys::kEnter) return;
      if (k == platform::keys::kPgDn) {
        // 1 goes to 2, 2 to 3, and 3 to 3 % 3 + 1 = 1.
        screen = screen % 3 + 1;
        break;
      }
      if (k == platform::keys::kPgUp) {
        // Steps back without a negative remainder: 1 gives 2 % 3 + 1 = 3, 2 gives 1 and 3 gives 2.
        screen = (screen + 1) % 3 + 1;
        break;
      }
      s.speaker.beep();
    }
  }
}

// Only draws; the keys are read in state_code_help, whose answer field on row 12 lies in the gap
// left between the choices and the dashes on row 17.
void table_menu(Session& s) {
  platform::Screen& sc = s.screen;
  set_colour(sc, colours::kNormal);
  sc.cls();
  sc.tab(14);
  sc.print("STATES / PROVINCES / COUNTRIES - `STATE-FIELD'-CODES");
  sc.newline();
  sc.tab(14);
  sc.print(std::string(52, '-'));
  sc.newline();
  sc.newline();
  sc.tab(11);
  print_in(sc, "Press the number (1-3) corresponding to the table desired:", colours::kBright);
  sc.newline();
  sc.newline();
  sc.tab(14);
  sc.print("1. USA State and Territory Codes");
  sc.newline();
  sc.newline();
  sc.tab(14);
  sc.print("2. Canadian Province/Territory Codes");
  sc.newline();
  sc.newline();
  sc.tab(14);
  sc.print("3. World-Wide Country Codes");
  print_at(sc, 17, 1, std::string(80, '-'));
  print_at(sc, 19, 8, "Press `Pg-Up' or `Pg-Dwn' to advance to NEXT screen in same table.");
  print_at(sc, 21, 8, "Press `Enter-Key' to return to ");
  print_in(sc, "THIS", colours::kBright);
  sc.print(" screen (table-menu).");
  print_at(sc, 23, 8, "Press `Enter-Key' ");
  print_in(sc, "FROM THIS SCREEN", colours::kBright);
  sc.print(" to return to the Data-Entry Screen.");
}

}  // namespace

const std::vector<std::vector<CodeEntry>>& us_columns() { return kUs; }
const std::vector<CanadianEntry>& canadian_table() { return kCanada; }
// Nothing is rejected: a number other than 1 or 2 gives the third table.
const std::vector<std::vector<CodeEntry>>& country_columns(int screen) {
  return screen == 1 ? kCountries1 : screen == 2 ? kCountries2 : kCountries3;
}

std::vector<std::string> us_lines() {
  return column_lines(kUs, [](std::string& line, int i, const CodeEntry& e) {
    // Two columns are left before each code for the mark: Guam gives * at 1, GU at 3 and its name
    // at 8.
    const int code_col = i == 0 ? 3 : (i == 1 ? 31 : 58);
    place(line, code_col - 2, e.territory ? "*" : " ");
    place(line, code_col, e.code);
    place(line, code_col + 5, e.name);
  });
}

std::vector<std::string> canadian_lines() {
  std::vector<std::string> out;
  for (const CanadianEntry& e : kCanada) {
    // The widths put the four parts at columns 10, 21, 48 and 62, so Alberta has AA, Alberta, Alt
    // and AB there. The leading std::string makes + join text, which two plain character pointers
    // could not do.
    out.push_back(std::string(9, ' ') + e.code + std::string(9, ' ') + fit(e.name, 27) +
                  fit(e.printed_as, 14) + e.post_office);
  }
  return out;
}

std::vector<std::string> country_lines(int screen) {
  return column_lines(country_columns(screen), [](std::string& line, int i, const CodeEntry& e) {
    // The code takes a width of 2 so that one-letter codes keep the dashes and names in line with
    // the others.
    const std::string item = fit(e.code, 2) + " -  " + e.name;
    // The three blanks put the first code at column 4, one right of its heading, just as 33 and 62
    // lie one right of 32 and 61.
    if (i == 0)
      place(line, 1, "   " + item);
    else
      place(line, i == 1 ? 33 : 62, item);
  });
}

// The menu is drawn again after each table, so several tables can be read in one call. On return
// the menu is still on the screen and the cursor is shown.
void state_code_help(Session& s) {
  for (;;) {
    table_menu(s);
    platform::Key k;
    for (;;) {
      // Set on every pass, since the echo moves the cursor and the table screens hide it.
      s.screen.locate(12, 71);
      s.screen.show_cursor(true);
      k = s.keyboard.wait_key();
      if (k == platform::keys::kEnter) break;
      // An extended key has no character to show and is echoed as a blank, which also wipes an
      // earlier wrong key.
      std::string echo(1, k.extended() ? ' ' : static_cast<char>(k.code));
      print_at(s.screen, 12, 70, echo, colours::kReverse);
      // extended() is tested too, so an extended key whose code number fell between '1' and '3'
      // would not be taken for a digit.
      if (!k.extended() && k.code >= '1' && k.code <= '3') break;
      s.speaker.beep();
    }
    if (k == platform::keys::kEnter) break;
    if (k.code == '1')
      us_screen(s);
    else if (k.code == '2')
      canadian_screen(s);
    else
      country_screens(s);
  }
}

}  // namespace quillary::core

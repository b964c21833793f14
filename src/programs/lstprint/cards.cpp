// Rolodex cards: the card set-up dialogue (card stock, one or two across, the width check,
// the alignment picture), the card image of each entry and the printing of cards alone or
// in pairs.
#include "programs/lstprint/cards.h"

#include <algorithm>
#include <array>

#include "programs/lstprint/listing.h"
#include "run/run_screens.h"

namespace quillary::lstprint {

namespace colours = core::colours;

namespace {

constexpr core::Colour kBlinkingReverse{16, 7};
constexpr core::Colour kBlinkingBright{31, 0};

// An empty string counts as blank too, since the search then finds nothing either.
bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string stars(int n) { return std::string(static_cast<std::size_t>(n), '*'); }
std::string B(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Reads one key with the cursor showing and upper-cases it, so that `g' passes for `G'. Extended
// keys and Enter come back as a blank, which none of the callers accept, so such a key leads to
// their error message and a new question.
std::uint8_t read_answer(core::Session& s, int row, int col) {
  platform::Screen& sc = s.screen;
  sc.locate(row, col);
  sc.show_cursor(true);
  const platform::Key k = s.keyboard.wait_key();
  std::uint8_t c = k.extended() ? ' ' : core::upper_letter(k.code);
  if (c == 13) c = ' ';
  return c;
}

// The echo is three cells wide and starts one column before the cell read, so callers pass a
// column one less than they gave read_answer: 65 here for 66 there. Control codes below 32 are
// shown as a blank rather than sent to the screen.
void echo(platform::Screen& sc, int row, int col, std::uint8_t c) {
  core::print_at(sc, row, col, std::string(" ") + static_cast<char>(c >= 32 ? c : ' ') + " ",
                 colours::kReverse);
}

// The screen that sends the user back to screen 1 (the cards do not fit, or cannot be
// laid out at all).
void back_to_screen1_notice(Listing& l, const std::string& choice, const std::string& problem,
                            const std::string& flashing) {
  platform::Screen& sc = l.s.screen;
  core::set_colour(sc, colours::kNormal);
  sc.cls();
  core::print_at(sc, 3, 8, choice);
  sc.newline();
  sc.newline();
  sc.newline();
  core::print_in(sc, problem, colours::kBright);
  core::print_in(sc, flashing, kBlinkingBright);
  sc.newline();
  sc.newline();
  core::print_in(sc, std::string(80, '-'), colours::kNormal);
  sc.newline();
  sc.newline();
  sc.newline();
  core::print_in(sc,
                 "  You are being returned to correct the Printer-Line-Width or change anything",
                 colours::kNormal);
  sc.newline();
  sc.newline();
  sc.tab(31);
  sc.print("else you may desire.");
  for (int i = 0; i < 7; ++i) sc.newline();
  sc.tab(15);
  core::print_in(sc, " PRESS ANY KEY TO CONTINUE.", colours::kReverse);
  l.s.keyboard.wait_key();
  // Both fields are reset after the key, whichever it was; the two callers then return
  // CardSetup::kScreen1.
  l.st.as_is_run = 0;
  l.st.go_flag = " ";
}

// True on `G', false on `R', which also sets the printer width to 0. The shown mark is set before
// the question, so it stands even when the user leaves with `R', and card_setup skips the prompt
// for as long as it is 1.
bool card_stock_prompt(Listing& l) {
  platform::Screen& sc = l.s.screen;
  l.st.card_prompt_shown = 1;
  for (;;) {
    l.s.speaker.beep();
    core::print_at(sc, 14, 1, " IF YOU WISH TO PRINT ON CARD-STOCK, Rolodex-CARDS OR ANY TYPE OF ",
                   colours::kReverse);
    core::print_at(sc, 16, 1, " SPECIAL-PAPER, ", colours::kReverse);
    core::print_in(sc, "NOW", kBlinkingReverse);
    core::print_in(sc, " IS THE TIME TO INSERT IT INTO THE PRINTER. ", colours::kReverse);
    core::print_at(sc, 19, 1, "PRESS `G' WHEN READY TO CONTINUE(`GO').");
    core::print_at(sc, 21, 1, "PRESS `R' TO RETURN TO MAIN-MENU.");
    const std::uint8_t k = read_answer(l.s, 21, 66);
    echo(sc, 21, 65, k);
    if (k == 'G') return true;
    if (k == 'R') {
      l.st.printer_width = 0;
      return false;
    }
    core::print_at(sc, 24, 1,
                   "ERROR. ANSWER MUST BE EITHER A `G'(GO) OR AN `R'(RETURN TO THE MAIN-MENU).",
                   colours::kBright);
  }
}

// True for two across. Any key but `1' or `2' leaves the error on row 4 and asks again; there is
// no default and no way out.
bool two_up_question(Listing& l) {
  platform::Screen& sc = l.s.screen;
  for (;;) {
    l.s.speaker.beep();
    core::print_at(sc, 1, 1, "Are your Rolodex-Cards ");
    core::print_in(sc, "`1-UP' or `2-UP'", kBlinkingBright);
    core::print_in(sc, "(1-Across or 2-Across)? (`1'/`2')", colours::kNormal);
    const std::uint8_t k = read_answer(l.s, 1, 78);
    echo(sc, 1, 77, k);
    if (k == '1' || k == '2') return k == '2';
    core::print_at(sc, 4, 1, "YOUR ANSWER MUST BE A `1' OR A `2'. RE-ENTER.", colours::kBright);
  }
}

}  // namespace

// ---- The alignment picture ----------------------------------------------------------------

std::vector<std::string> alignment_picture(int size) {
  // The size 1 picture is 18 lines of 50 characters, the same space that write_cards gives a card
  // (1 + 8 + 9 lines). The two must stay equal, or printing the picture would move the paper off
  // the start of the next card. Read downwards, the right edge gives the height of the card.
  if (size == 1) {
    std::vector<std::string> p{stars(19) + " Format-#-1 " + stars(19),
                               "*" + B(48) + "`",
                               "*" + B(16) + "Q u i l l a r y" + B(17) + "3",
                               "*" + B(49),
                               "*" + B(13) + "ALIGNMENT-PICTURE FOR" + B(14) + "i",
                               "*" + B(48) + "n",
                               "*" + B(9) + "3-in.  x  5-in. Rolodex-CARDS" + B(10) + "c"};
    for (char c : {'h', 'e', 's', '.'}) p.push_back("*" + B(48) + c);
    for (int i = 12; i <= 17; ++i) p.push_back("*" + B(48) + "*");
    p.push_back(stars(19) + "  5-inches  " + stars(19));
    return p;
  }
  // Any size other than 1 gets this picture of 13 lines by 40 characters, again the height of a
  // printed card (1 + 10 + 2 lines).
  std::vector<std::string> p{stars(14) + " Format-#-2 " + stars(14),
                             "*" + B(38) + "2",
                             "*" + B(11) + "Q u i l l a r y" + B(12) + "-",
                             "*" + B(38) + "1",
                             "*" + B(8) + "ALIGNMENT-PICTURE FOR" + B(9) + "/",
                             "*" + B(38) + "8",
                             "*" + B(9) + "2-1/8-in.  x  4-in." + B(10) + " ",
                             "*" + B(38) + "i",
                             "*" + B(11) + "Rolodex - CARDS" + B(12) + "n"};
  for (char c : {'c', 'h', 's'}) p.push_back("*" + B(38) + c);
  p.push_back(stars(14) + "  4-inches  " + stars(14));
  return p;
}

namespace {

// "A" prints the picture and asks again; "G" goes on; "R" ends the run.
bool alignment_offer(Listing& l, Cards& cards) {
  platform::Screen& sc = l.s.screen;
  for (bool first = true;; first = false) {
    if (first) {
      core::set_colour(sc, colours::kNormal);
      sc.cls();
      core::print_at(sc, 1, 23, "ALIGNMENT FOR THE Rolodex-CARD FORMAT", colours::kGreen);
      core::print_at(sc, 2, 1, std::string(80, '-'));
      core::print_at(sc, 4, 1, "PRESS `A' TO PRINT THE ALIGNMENT-PICTURE.");
      core::print_at(sc, 6, 1,
                     "PRESS `G' TO PROCEED(`GO') WITH PRINTING IF THE ALIGNMENT IS ACCEPTABLE.");
    }
    core::print_at(sc, 8, 1, "PRESS `R' TO RETURN TO MAIN-MENU.");
    const std::uint8_t k = read_answer(l.s, 8, 61);
    echo(sc, 8, 60, k);
    if (k == 'G') return true;
    if (k == 'R') return false;
    if (k == 'A') {
      // For two across each line is printed twice side by side, so a size 1 picture becomes 100
      // characters wide and shows the position of both cards.
      for (const std::string& line : alignment_picture(cards.size))
        l.ch.line(cards.two_up ? line + line : line);
      // The channel collects lines, so they are pushed out before the user is asked to judge the
      // alignment.
      l.ch.flush();
      first = true;
      continue;
    }
    core::print_at(sc, 10, 5, " ENTRY WAS NOT AN `A',`G' NOR AN `R'. RE-ENTER. ",
                   colours::kReverse);
  }
}

}  // namespace

// The order of the steps matters: what cannot be printed is refused before any question, and the
// one or two across answer must be known before the width check and before the alignment picture,
// which is doubled for two across. Leaving by `R' gives kMenu, a refusal kScreen1.
CardSetup card_setup(Listing& l, Cards& cards) {
  const std::string& size = l.st.card_size;
  // An unknown size is stored as 1, but the test below looks at the text itself, so it is still
  // refused.
  cards.size = size == "2" ? 2 : 1;
  if ((size != "1" && size != "2") || l.ch.screen()) {
    // Cards are laid out for a printer and one of the two sizes only.
    back_to_screen1_notice(l, "You chose Rolodex-Cards (Format `R').",
                           "  Rolodex-Cards need a Printer and a Card-Size of `1' or `2'. ",
                           "THEY CANNOT BE PRINTED.");
    return CardSetup::kScreen1;
  }
  // With a disk printer-file there is no paper to insert, so the prompt is passed over, as is the
  // alignment offer further down.
  if (!l.ch.disk_file() && l.st.card_prompt_shown != 1 && !card_stock_prompt(l))
    return CardSetup::kMenu;
  cards.two_up = two_up_question(l);
  // Two size 1 cards need 2 x 50 = 100 columns and are refused at a width of 80; two of size 2
  // need 2 x 40 = 80 and just fit.
  if (cards.size == 1 && cards.two_up && l.printer_width == 80) {
    back_to_screen1_notice(l, "You chose Rolodex-Format-#1 (3-in. x 5-in.) and `2-UP' (2-across).",
                           "  Unfortunately, you ALSO chose a Printer-Line-Width of `80'. ",
                           "IT WILL NOT FIT.");
    return CardSetup::kScreen1;
  }
  if (!l.ch.disk_file() && !alignment_offer(l, cards)) return CardSetup::kMenu;
  return CardSetup::kRun;
}

// ---- Card images --------------------------------------------------------------------------

std::string title_text(const core::ChainState& st, char code) {
  static constexpr std::array<std::string_view, 11> kBuiltin = {
      "Mr.",       "Mr.& Mrs.", "Mrs.",       "Miss",  "Ms.",        "Dr.",
      "Dr.& Mrs.", "Rev.",      "Rev.& Mrs.", "Prof.", "Prof.& Mrs."};
  std::string text;
  // No title and the title code of block entries both give 14 blanks, so the result keeps its
  // width.
  if (code == ' ' || code == core::kBlockTitleCode) return B(14);
  // `A' to `K' index the eleven built-in titles from 0. The longest, `K-Prof.& Mrs.', has 13
  // characters, so none of them is cut below.
  if (code >= 'A' && code <= 'K') {
    text = std::string(1, code) + "-" + std::string(kBuiltin[static_cast<std::size_t>(code - 'A')]);
  } else if (code >= 'L' && code <= 'Z') {
    // Trimmed first, so that the title ends in the last column whatever was stored.
    std::string title = core::rtrim(st.user_titles[code - 'L' + 1]);
    // A title without text gives npos, which min turns into the length of the title; only the
    // letter and the dash are left, as in `L-' for code `L', whose title is in slot 1.
    title.erase(0, std::min(title.size(), title.find_first_not_of(' ')));
    text = std::string(1, code) + "-" + title;
  } else {
    // Any other code is shown as it is, followed by a dash, in the last two of the 14 columns.
    return B(12) + code + "-";
  }
  // A long title loses its end, never its code letter. A short one is padded on the left: `C-Mrs.'
  // has 6 characters and gets 8 blanks before it.
  if (text.size() >= 14) return text.substr(0, 14);
  return B(14 - static_cast<int>(text.size())) + text;
}

namespace {

// Writes over the line in place, from a column counted from 1 that must not be less. The line
// never grows: what passes its right edge is cut, and an item starting beyond the edge is dropped.
// Blanks in the item overwrite too, so where two items overlap the later call wins.
void put(std::string& line, int col, std::string_view item) {
  const std::size_t at = static_cast<std::size_t>(col - 1);
  if (at >= line.size()) return;
  const std::size_t n = std::min(item.size(), line.size() - at);
  line.replace(at, n, item.substr(0, n));
}

// Only `L' entries that are not blocks have their name put together from its parts, with the
// middle name and its blank left out when there is none. Blocks use their first line, other
// formats the single name field.
std::string card_name(const Entry& e) {
  const core::UnpackedEntry& u = e.e;
  if (u.format == 'L' && !u.block) {
    std::string name = u.first + " ";
    if (!blank(u.middle)) name += u.middle + " ";
    return name + u.last;
  }
  return u.block ? u.block_lines[0] : u.name_field;
}

// Fitted to seven characters before it is split after the third: `5550123' becomes `555-0123'.
std::string phone_form(std::string_view phone) {
  const std::string p = core::fit(phone, 7);
  return p.substr(0, 3) + "-" + p.substr(3, 4);
}

// Six characters split into pairs: `063085' becomes `06/30/85'.
std::string date_form(std::string_view date) {
  const std::string d = core::fit(date, 6);
  return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
}

// Lines first..last that hold text move up, in order, into the blank ones among them.
void close_up(std::vector<std::string>& card, int first, int last) {
  std::vector<std::string> kept;
  for (int i = first; i <= last; ++i)
    if (!blank(card[static_cast<std::size_t>(i)]))
      kept.push_back(card[static_cast<std::size_t>(i)]);
  const std::size_t width = card[1].size();
  for (int i = first; i <= last; ++i) {
    const std::size_t k = static_cast<std::size_t>(i - first);
    card[static_cast<std::size_t>(i)] = k < kept.size() ? kept[k] : std::string(width, ' ');
  }
}

}  // namespace

// Places the left-hand text first, closes the gaps in it, and then writes the remaining fields at
// fixed positions for the size. The result has 8 or 10 lines and is never empty, which print_card
// relies on.
std::vector<std::string> build_card(const Listing& l, const Entry& e, int size) {
  const core::UnpackedEntry& u = e.e;
  const int lines = size == 1 ? 8 : 10;
  const std::size_t width = size == 1 ? 50 : 40;
  std::vector<std::string> card(static_cast<std::size_t>(lines + 1), std::string(width, ' '));
  auto line = [&card](int n) -> std::string& { return card[static_cast<std::size_t>(n)]; };
  // A block entry brings its text as five ready lines, the first of which card_name uses; the
  // others build the same lines from their own fields.
  const std::string& line2 = u.block ? u.block_lines[1] : u.line2;
  const std::string& line3 = u.block ? u.block_lines[2] : u.line3;
  const std::string& street = u.block ? u.block_lines[3] : u.street;
  std::string city =
      u.block ? u.block_lines[4] : core::listing_city_line({u.city, u.state, u.zip}, l.regions);
  // From column 3, 37 characters end in column 39, clear of the date in column 41 of the size 1
  // card; 36 end in column 38 of the 40 on size 2.
  city = city.substr(0, size == 1 ? 37 : 36);
  const std::string title = title_text(l.st, u.title);
  const std::string cat[3] = {std::string(1, e.cat[0]), std::string(1, e.cat[1]),
                              std::string(1, e.cat[2])};
  put(line(1), 3, card_name(e));
  put(line(2), 3, line2);
  put(line(3), 3, line3);
  put(line(4), 3, street);
  put(line(5), 3, city);
  // This has to come before the right-hand fields are written. Afterwards a line with no address
  // text could hold a category or a title and would no longer count as blank, and moving lines
  // would carry those fields away from their places.
  close_up(card, 2, 5);
  if (size == 1) {
    if (!u.block) {
      // A three-digit area code fills columns 35 to 40 as `(555)-' and the phone follows in 41 to
      // 48, over the end of a long name.
      if (!blank(u.area)) put(line(1), 35, "(" + u.area + ")-");
      if (!blank(u.phone)) put(line(1), 41, phone_form(u.phone));
    }
    put(line(2), 38, cat[0]);
    put(line(2), 43, cat[1]);
    put(line(2), 48, cat[2]);
    put(line(3), 35, title);
    put(line(4), 41, u.account);
    if (!blank(u.date)) put(line(5), 41, date_form(u.date));
    put(line(6), 3, u.user1);
    put(line(7), 3, u.user2);
    put(line(8), 3, u.user3);
    put(line(8), 48, std::string(1, u.active));
  } else {
    put(line(1), 37, std::string(1, u.active));
    // The phone has its own line on this size, so block entries show it as well.
    if (!blank(u.area)) put(line(6), 3, "(" + u.area + ")-");
    if (!blank(u.phone)) put(line(6), 9, phone_form(u.phone));
    put(line(6), 24, title);
    put(line(7), 3, u.user1);
    put(line(7), 24, cat[0]);
    put(line(7), 27, cat[1]);
    put(line(7), 30, cat[2]);
    put(line(8), 3, u.user2);
    put(line(9), 3, u.user3);
    put(line(10), 3, u.account);
    if (!blank(u.date)) put(line(10), 30, date_form(u.date));
  }
  card.erase(card.begin());
  return card;
}

// ---- Printing -------------------------------------------------------------------------------

namespace {

// The cards of a pair must have equally many lines, since the right one is read by the index of
// the left. The blank lines before and after bring the total to the height of the alignment
// picture, so each card starts at the same place on its stock.
void write_cards(Listing& l, const Cards& cards, const std::vector<std::string>& left,
                 const std::vector<std::string>* right) {
  l.ch.blank_line();
  for (std::size_t i = 0; i < left.size(); ++i) l.ch.line(right ? left[i] + (*right)[i] : left[i]);
  for (int i = 0; i < (cards.size == 1 ? 9 : 2); ++i) l.ch.blank_line();
}

}  // namespace

// One across, each call prints a card. Two across, the first call only stores its card, without
// output or progress, and the second prints both. An empty pending list is the sign that no card
// waits, so it must be cleared after printing.
void print_card(Listing& l, Cards& cards, const Entry& e) {
  std::vector<std::string> card = build_card(l, e, cards.size);
  if (cards.two_up && cards.pending.empty()) {
    cards.pending = std::move(card);
    return;
  }
  write_cards(l, cards, cards.two_up ? cards.pending : card, cards.two_up ? &card : nullptr);
  cards.pending.clear();
  // Marks the end of an entry, at which a disk printer-file may still hold its lines back.
  l.ch.flush(true);
  progress_line(l, l.position);
}

// Needed after the last entry when their number is odd; with nothing waiting it does nothing, and
// a second call prints nothing more.
void finish_cards(Listing& l, Cards& cards) {
  if (cards.pending.empty()) return;
  write_cards(l, cards, cards.pending, nullptr);
  cards.pending.clear();
  progress_line(l, l.position);
}

}  // namespace quillary::lstprint

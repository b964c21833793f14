// The run-parameters log: every parameter of the listing run, printed before the run
// through the run's own output channel, so that the same run can be set up again from it.
#include "programs/lstprint/listing.h"

namespace quillary::lstprint {

namespace {

// Settings are compared by their first letter in upper case, so "yes" and "Y" count alike. An
// empty string gives a blank, which user_sort_positions and selection_part test for. The cast
// keeps characters above 127 from being passed on as negative numbers.
char upper_first(const std::string& s) {
  return s.empty() ? ' ' : static_cast<char>(core::upper_letter(static_cast<std::uint8_t>(s[0])));
}

// A letter outside A to F gives an empty text, so the log then shows the letter with no sign
// beside it.
std::string relation_text(char code) {
  switch (code) {
    case 'A':
      return "=";
    case 'B':
      return "<>";
    case 'C':
      return ">";
    case 'D':
      return "<";
    case 'E':
      return ">=";
    case 'F':
      return "<=";
    default:
      return "";
  }
}

std::string user_label(const Listing& l, int i) {
  return core::fit(l.s.field_names[static_cast<std::size_t>(i)], 20);
}

void blanks(Channel& ch, int n) {
  for (int i = 0; i < n; ++i) ch.line("");
}

void title_and_sort(Listing& l) {
  Channel& ch = l.ch;
  const int w = ch.width();
  if (l.option10 && !l.master_order) {
    Composer c(ch, w);
    c.add("OPTION-10.ENTRIES SORTED BY: ");
    for (int k = 1; k <= 5; ++k) {
      const int f = static_cast<int>(l.st.sort_field[k]);
      // A slot below 1 or above 23 is passed over, which also keeps the index within the labels.
      // The gap grows with the slot number, not with the keys printed so far: 5 for slot 1, 18 for
      // slot 2, 31 for slot 3.
      if (f < 1 || f > field::kCount) continue;
      c.spaces(13 * k - 8).add(label(l, f)).add("; ");
    }
    c.end();
  } else {
    Composer(ch, w).add(page_title(l)).end();
  }
  // 'X' prints no order line; whatever else is not 'A', a blank included, is logged as descending.
  const char d = upper_first(l.st.sort_direction);
  if (d == 'A') {
    ch.line("SORT-ORDER: ASCENDING");
  } else if (d != 'X') {
    ch.line("SORT-ORDER: DESCENDING");
  }
}

void user_sort_positions(Listing& l) {
  Channel& ch = l.ch;
  const char by_numbers = upper_first(l.st.sort_by_field_numbers);
  // A blank answer counts like 'Y' here, so the table needs some other answer, in an option-10 run
  // that is not in master order.
  if (!l.option10 || l.master_order || by_numbers == 'Y' || by_numbers == ' ') return;
  blanks(ch, 1);
  ch.line("USER-DEFINED SORT-`FIELDS' / (MAJOR-TO-MINOR ORDER)");
  blanks(ch, 1);
  ch.line("FLD#   `FROM'-POSTN   `TO'-POSTN   FLD-LNG   ASCENDING(A)/DESCENDING(D)");
  ch.line("----   ------------   ----------   -------   --------------------------");
  for (int i = 1; i <= 5; ++i) {
    const long from = static_cast<long>(l.st.sort_from[i]);
    // A start position of 0 marks an unused slot. The rows keep their slot numbers, so slots 1 and
    // 3 print as 1 and 3. Both ends belong to the field: 10 to 14 gives a length of 14 - 10 + 1 =
    // 5.
    if (from == 0) continue;
    const long to = static_cast<long>(l.st.sort_to[i]);
    Composer(ch, ch.width())
        .at(2, number_text(i))
        .at(12, number_text(from))
        .at(26, number_text(to))
        .at(38, number_text(to - from + 1))
        .at(58, std::string(1, upper_first(l.st.sort_order[i])))
        .end();
    blanks(ch, 1);
  }
}

void output_part(Listing& l) {
  Channel& ch = l.ch;
  blanks(ch, 2);
  // Cards are tested first, so a card run logs its card size and neither the screen nor a line
  // width. A size other than "2" is logged as size 1.
  if (l.format == Format::kCards) {
    ch.line(std::string("ROLODEX-CARDS PRINTED. SIZE = ") +
            (l.st.card_size == "2" ? "(2)  2-1/8'' x  4'' -CARDS." : "(1)  3'' x  5'' -CARDS."));
    blanks(ch, 1);
  } else if (l.printer_width == 0) {
    ch.line("OUTPUT/RESULTS WERE SENT TO THE SCREEN.");
  } else {
    ch.line("SPECIFIED-PRINTER'S LINE-WIDTH = " + number_text(l.printer_width));
  }
}

void selection_part(Listing& l) {
  Channel& ch = l.ch;
  const core::ChainState& st = l.st;
  const int w = ch.width();
  blanks(ch, 2);
  const bool categories = upper_first(st.category_selection) == 'Y';
  ch.line(std::string("CATEGORY-CODES USED FOR ENTRY-SELECTION? :") + (categories ? "YES" : "NO"));
  if (categories) {
    for (int c = 1; c <= 3; ++c) {
      const auto& codes = c == 1 ? st.cat1_codes : c == 2 ? st.cat2_codes : st.cat3_codes;
      std::string text = user_label(l, 3 + c) + ":";
      for (int i = 1; i <= 10; ++i) text += " " + core::fit(codes[i], 1);
      blanks(ch, 1);
      Composer(ch, w).add(text).end();
    }
    blanks(ch, 1);
    ch.line("LOGICAL-COMBINATION-CODE:   " +
            number_text(static_cast<long>(st.category_combination)));
  }
  // Prints the question with its YES or NO; the limits follow just when the range was used.
  auto range = [&](const std::string& head, bool used, const std::string& low,
                   const std::string& high) {
    blanks(ch, 2);
    Composer(ch, w).add(head).add(used ? "YES" : "NO").end();
    if (!used) return;
    blanks(ch, 1);
    Composer(ch, w).add("LOWER-LIMIT:   ").add(low).end();
    blanks(ch, 1);
    Composer(ch, w).add("UPPER-LIMIT:   ").add(high).end();
  };
  range("ZIP-CODE-RANGE USED FOR SELECTION?   :", upper_first(st.zip_range_wanted) == 'Y',
        st.zip_low, st.zip_high);
  range(user_label(l, 7) + " USED FOR SELECTION?   :", upper_first(st.acct_range_wanted) == 'Y',
        st.acct_low, st.acct_high);
  // Without user-defined sets this block leaves no trace in the log, unlike the categories and
  // ranges, which answer NO.
  if (upper_first(st.user_sets_wanted) == 'Y') {
    blanks(ch, 1);
    ch.line("USER-DEFINED ENTRY-SELECTION-`FIELDS' AND VALUES.");
    blanks(ch, 1);
    ch.line("FLD#  AND/OR  `FROM'-POSTN  `TO'-POSTN  FLD-LNG  RLTNSHP-CDE  RLTNSHP");
    ch.line("----  ------  ------------  ----------  -------  -----------  -------");
    ch.line("FIELD-VALUE / (FOR COMPARISON PURPOSES)");
    ch.line(std::string(80, '-'));
    // Every set in use, so that the run can be set up again from the log.
    const int sets = std::clamp(static_cast<int>(st.set_count), 0, 49);
    // The clamp bounds the set number: a count of 60 logs sets 1 to 49, a negative count none.
    for (int i = 1; i <= sets; ++i) {
      const long from = static_cast<long>(st.set_from[i]);
      if (from == 0) continue;
      const long to = static_cast<long>(st.set_to[i]);
      const char link = upper_first(st.set_link[i]);
      const char rel = upper_first(st.set_relation[i]);
      // A new Composer clears the line buffer it shares through the channel, so c has to end its
      // line before the one for the set's value is made.
      Composer c(ch, w);
      c.at(2, number_text(i)).at(10, std::string(1, link)).at(19, number_text(from));
      c.at(32, number_text(to)).at(43, number_text(to - from + 1)).at(56, std::string(1, rel));
      // With link 'C' the sign is left out, though the relation letter is still printed.
      if (link != 'C') c.at(66, relation_text(rel));
      c.end();
      Composer(ch, w).add(st.set_value[i]).end();
      blanks(ch, 1);
    }
  }
  blanks(ch, 2);
  const char mark = upper_first(st.mark_code);
  std::string marked = "WERE ALL MARKED-FOR-DELETION(`D').";
  // A mark code never set marks nothing.
  if (mark == 'N' || mark == ' ') {
    marked = "WERE NOT MARKED-FOR-DELETION(`D') NOR MARKED-ACTIVE(`A'); NEITHER.";
  } else if (mark == 'A') {
    marked = "WERE ALL MARKED-ACTIVE(`A').";
  }
  Composer(ch, w).add("SELECTED-ENTRIES: ").add(marked).end();
  blanks(ch, 1);
}

}  // namespace

// Needs the channel already open, since the width and the choice between screen and printer come
// from it; run opens it before screen 2.
bool print_run_log(Listing& l) {
  Channel& ch = l.ch;
  const core::ChainState& st = l.st;
  const int w = ch.width();
  platform::Screen& sc = l.s.screen;
  if (ch.screen()) {
    core::set_colour(sc, core::colours::kNormal);
    sc.cls();
  }
  Composer(ch, w)
      .add("`Quillary' RUN-PARAMETERS LOG")
      .at(43, "DATE/" + l.s.clock.date_text())
      .at(66, "TIME/" + l.s.clock.time_text())
      .end();
  ch.line(std::string(80, '-'));
  Composer(ch, w).add("Data-Set = ").add(st.data_set_name).end();
  ch.line(std::string(80, '-'));
  blanks(ch, 1);
  if (l.reused_index) {
    blanks(ch, 1);
    Composer(ch, w)
        .add("THE SELECTED, SORTED AND SAVED INDEX-FILE `" + st.selection_index_file +
             "' WAS USED TO SELECT")
        .end();
    ch.line("ENTRIES FROM THE MASTER-FILE.");
    blanks(ch, 2);
    ch.line("PRINTING/DISPLAYING LIST BY:-");
    blanks(ch, 2);
  } else {
    std::string chosen = "MENU-OPTION CHOSEN:   ";
    if (l.option10) {
      chosen += l.master_order ? "10. ENTRIES FROM MASTER-FILE `AS-IS':"
                               : "10. USER-SPECIFIED SORT PRIOR TO LISTING";
    }
    ch.line(chosen);
    blanks(ch, 1);
    title_and_sort(l);
  }
  user_sort_positions(l);
  output_part(l);
  // A reused index is named above in place of the selection rules, so these are left out;
  // user_sort_positions still runs for it.
  if (!l.reused_index) selection_part(l);
  blanks(ch, 1);
  if (yes(st.restart_wanted)) {
    ch.line("RESTART-RUN?   YES");
    blanks(ch, 1);
    ch.line("STARTING WITH THE ENTRY-NUMBER IN THIS LISTING = " +
            number_text(static_cast<long>(st.restart_entry)));
  } else {
    ch.line("RESTART-RUN?   NO");
  }
  ch.form_feed();
  ch.flush();
  // Printer and file output left the screen alone, so there is nothing to wait for. On the screen
  // the pause keeps the log readable until the caller draws screen 2 again.
  if (!ch.screen()) return false;
  sc.newline();
  core::key_pause(l.s, " PRESS ANY KEY TO CONTINUE. ");
  return true;
}

}  // namespace quillary::lstprint

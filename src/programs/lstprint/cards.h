// Rolodex cards (output format R). Internal to LSTPRINT.
//
// Card images: size 1 (3 x 5 in.) is 8 lines of 50 characters, size 2 (2-1/8 x 4 in.) 10
// lines of 40; on paper a card takes 18 or 13 lines (a line of one space, the card, 9 or 2
// lines of one space). Two across, the first card of a pair waits for the second and each
// line is the two cards' lines side by side.
#pragma once

#include <string>
#include <vector>

#include "programs/lstprint/listing.h"

namespace quillary::lstprint {

struct Cards {
  int size = 1;
  bool two_up = false;
  std::vector<std::string> pending;  // the left card of a pair, while it waits
};

enum class CardSetup { kRun, kMenu, kScreen1 };
// The card-stock prompt (printer only, once), one or two across, the width check and the
// alignment offer (printer only).
CardSetup card_setup(Listing& l, Cards& cards);

// The addressee-title text of a card: 14 characters, right-justified.
std::string title_text(const core::ChainState& st, char code);
// The lines of the alignment picture of card size 1 or 2.
std::vector<std::string> alignment_picture(int size);
// The card lines of one entry (after suppression).
std::vector<std::string> build_card(const Listing& l, const Entry& e, int size);
// Prints the card (or holds it as the left one of a pair); a card left waiting at the end
// of the run is printed alone.
void print_card(Listing& l, Cards& cards, const Entry& e);
void finish_cards(Listing& l, Cards& cards);

}  // namespace quillary::lstprint

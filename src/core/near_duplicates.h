// The near-duplicate report: entries of one master file that are probably the same person
// or the same household although their name keys differ ("JON SMITH, 12 MAIN ST" beside
// "JOHN SMITH, 12 MAIN STREET"), scored, with the reasons, in groups strongest first.
//
// Only entries that share a ZIP code (five characters), a phonetic last-name key or a
// telephone number are ever compared, so the work grows with the size of those blocks and
// not with the square of the data set. A block of more than 2,500 entries (one town, one
// family name) is compared in name and street order, each entry with the 64 after it.
// Marked-deleted entries and free records take no part.
//
// The not-duplicates file NAME.N remembers the pairs the user said are different entries:
// text lines of 64 bytes, CR LF included:
//
//   offset len  field
//        0   5  the lower entry number, right-justified
//        5   1  blank
//        6   5  the higher entry number
//       11   1  blank
//       12  25  the lower entry's plain name key (plain_name_key)
//       37  25  the higher entry's plain name key
//       62   2  CR LF
//
// A pair is left out of the report only while both records still hold the names they held
// when it was written, so a record re-used for another entry is compared again. Example:
//   "   12   240 SMITHJOHNQ               SMITHJOHN                " 0D 0A
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/near_duplicate_keys.h"
#include "core/records.h"

namespace quillary::core {

// What the comparison knows of one entry, reduced once.
struct DuplicateView {
  long record = 0;                  // the entry number
  std::string last, first, middle;  // plain words; a full name split at its last word
  std::string generation;           // JR, SR, III... or ""
  std::string last_sound;           // phonetic key of the last name
  std::string first_sound;          // and of the first name
  const std::set<int>* first_nicknames = nullptr;  // the nickname lines of the first name
  StreetKey street;
  std::string zip5;   // the first five characters of the ZIP, blanks removed
  std::string city;   // plain words
  std::string phone;  // the digits of area code and number (7 or 10), or ""
  bool company = false;
  std::string whole;  // a name typed whole (full-name and block entries), as plain words
};
// The view of an entry; nothing to compare (no name) leaves `last` empty. The nickname lines
// of the first name are looked up in `nicknames`, which must outlive the view.
DuplicateView duplicate_view(long record, const MasterRecord& entry,
                             const NicknameTable& nicknames);

enum class DuplicateKind { kPerson, kHousehold, kFirm };

struct PairScore {
  int score = 0;  // 0 to 100
  DuplicateKind kind = DuplicateKind::kPerson;
  std::vector<std::string> reasons;  // "same street and ZIP", "first names JON/JOHN"
};
// The score of a pair; the reasons are written only when `with_reasons` (the score is the
// same either way).
PairScore score_pair(const DuplicateView& a, const DuplicateView& b, bool with_reasons = true);

// The pairs of positions in `views` that share a block (ZIP, phonetic last name, phone):
// each pair once, lower position first, in ascending order.
std::vector<std::pair<std::uint32_t, std::uint32_t>> candidate_pairs(
    const std::vector<DuplicateView>& views);

// ---- The not-duplicates file ---------------------------------------------------------------
struct NotDuplicate {
  long a = 0, b = 0;         // a < b
  std::string key_a, key_b;  // 25 bytes each
};
// The lines of the file that are whole and well formed; anything else is passed over.
std::vector<NotDuplicate> parse_not_duplicates(std::string_view content);
std::string format_not_duplicate(const NotDuplicate& pair);  // one 64-byte line
// The data set's not-duplicates file name: NAME.N.
std::string not_duplicates_file(std::string_view data_set_name);

// ---- The report ------------------------------------------------------------------------
struct DuplicatePairLine {
  long a = 0, b = 0;
  PairScore score;
};
struct DuplicateGroup {
  int score = 0;  // the strongest pair's
  DuplicateKind kind = DuplicateKind::kPerson;
  std::vector<long> records;  // ascending
  // The pairs at or above the minimum, strongest first (at most kPairsShown of them).
  std::vector<DuplicatePairLine> pairs;
};

constexpr int kDefaultMinScore = 60;
constexpr std::size_t kPairsShown = 24;

// Groups of `master` (whole 255-byte records, entry n at offset 255 (n - 1)) whose pairs
// score at least `min_score`, strongest group first (then by the lowest entry number).
// Pairs in `not_duplicates` whose names still match are left out.
std::vector<DuplicateGroup> find_near_duplicates(std::string_view master,
                                                 const NicknameTable& nicknames, int min_score,
                                                 const std::vector<NotDuplicate>& not_duplicates);

// The pairs of a group, as lines of the not-duplicates file would record them.
std::vector<NotDuplicate> not_duplicate_pairs(const DuplicateGroup& group, std::string_view master);

// How the report shows an entry: "SMITH, JOHN Q" for a last-name entry, the full name, or
// a block entry's first line; and its address on one line ("12 MAIN ST, SALEM MA 01970").
std::string display_name(const MasterRecord& entry);
std::string display_address(const MasterRecord& entry);
// The telephone number as "(978) 555-0100" (without an area code "555-0100"), "" for none.
std::string display_phone(const MasterRecord& entry);

// "same person", "same household", "same firm".
const char* kind_text(DuplicateKind kind);
std::string reasons_text(const PairScore& score);  // the reasons joined by ", "

}  // namespace quillary::core

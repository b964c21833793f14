// The keys by which the near-duplicate report compares two entries, beyond the plain match
// keys: a street reduced to its house number and words with the unit (apartment, suite, "#")
// taken apart, a phonetic key for names that sound alike, the nickname table that makes
// BILL and WILLIAM one first name, and the first-name relations the score is made of.
// Texts are in the PC character set (CP437) of the master file.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillary::core {

// A text reduced for comparing: letters in upper case (accented letters without their marks),
// digits kept, everything else a word break; one blank between words. "O'Neil" is "ONEIL".
std::string plain_words(std::string_view cp437);

// A street line taken apart. "12 North Main Street, Apt. 4" gives number "12", street
// "N MAIN ST" and unit "4"; "#4", "Suite 4", "Unit 4", "Apartment 4" are all unit "4".
struct StreetKey {
  std::string number;  // the house number (the first word when it holds a digit)
  std::string street;  // the other words, suffixes and directions in one short form
  std::string unit;    // what follows a unit designator, or ""
  bool empty() const { return number.empty() && street.empty(); }
};
StreetKey street_key(std::string_view cp437);
// The unit of a line that holds nothing but a unit ("Apt 4", "#4B"), else "".
std::string unit_only(std::string_view cp437);

// The phonetic key of a name (the classic four-character sound code: first letter, then
// three digits for the consonant groups): SMITH and SMYTH are both S530, JON and JOHN J500.
// "" for a name without a letter.
std::string phonetic_key(std::string_view cp437);

// The generation word of a name ("JR", "SR", "II", "III", "IV"), or "".
std::string generation_of(const std::vector<std::string>& words);
bool is_generation_word(std::string_view word);

// Nickname equivalence from an editable text file: each line lists names that stand for one
// first name ("WILLIAM BILL BILLY WILL"), blanks or commas between them; "#" starts a comment.
// A name may stand on several lines (AL is ALBERT and ALFRED): two names are equivalent when
// one line holds both.
class NicknameTable {
 public:
  static NicknameTable parse(std::string_view text);
  bool equivalent(std::string_view a, std::string_view b) const;
  // The lines that hold `name` (nullptr: none), for comparing one name with many.
  const std::set<int>* lines_of(std::string_view name) const;
  static bool share_a_line(const std::set<int>* a, const std::set<int>* b);
  std::size_t lines() const { return line_count_; }

 private:
  std::map<std::string, std::set<int>, std::less<>> groups_;
  std::size_t line_count_ = 0;
};
// The installed file of the table, beside the other installation files.
constexpr const char* kNicknameFile = "NICKNAME.TXT";

// How two first names (already plain words, upper case) relate, strongest first.
enum class FirstNameMatch {
  kSame,        // JOHN / JOHN
  kNickname,    // BILL / WILLIAM
  kInitial,     // J / JOHN (or J / J)
  kSoundsLike,  // JON / JOHN by the phonetic key
  kMissing,     // one of them has none
  kDifferent,
};
FirstNameMatch match_first_names(std::string_view a, std::string_view b,
                                 const NicknameTable& nicknames);
// The same with the names' phonetic keys and nickname lines known.
struct FirstNameKeys {
  std::string_view name, sound;
  const std::set<int>* lines;
};
FirstNameMatch match_first_names(const FirstNameKeys& a, const FirstNameKeys& b);

}  // namespace quillary::core

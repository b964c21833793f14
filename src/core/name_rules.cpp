/*
 * Decides how a typed name becomes a format code and a 25-byte field. store_last_name acts on the
 * verdict of check_last_name, while store_full_name does its own two checks. When either returns
 * false, `out` is left untouched.
 */
#include "core/name_rules.h"

namespace quillary::core {

LastNameCheck check_last_name(std::string_view last, std::string_view first,
                              std::string_view middle) {
  const bool has_middle = !middle.empty() && middle[0] != ' ';
  const std::size_t total = last.size() + first.size();
  // Lengths are tested before blankness, so the order fixes which refusal is reported. With 15 +
  // 10 characters an initial is refused; with 15 + 9 it is accepted.
  if (total > kNameKeyLength) return LastNameCheck::kTooLong;
  if (total == kNameKeyLength && has_middle) return LastNameCheck::kNoRoomForInitial;
  if (rtrim(last).empty()) return LastNameCheck::kBlank;
  if ((rtrim(first).empty() && !has_middle) || last.size() == kNameKeyLength)
    return LastNameCheck::kBecomesFullName;
  return LastNameCheck::kStore;
}

bool store_last_name(std::string_view last, std::string_view first, std::string_view middle,
                     StoredName& out, LastNameCheck* why) {
  const LastNameCheck c = check_last_name(last, first, middle);
  // Reported for every outcome, so a caller can tell the refusals apart and notice a change to
  // format F.
  if (why) *why = c;
  if (c == LastNameCheck::kBecomesFullName) {
    out = StoredName{'F', fit(last, kNameKeyLength)};
    return true;
  }
  if (c != LastNameCheck::kStore) return false;
  const bool room = last.size() + first.size() < kNameKeyLength;
  const std::string initial =
      room && !middle.empty() && middle[0] != ' ' ? std::string(1, middle[0]) : std::string();
  out = StoredName{'L', pack_name_key(PersonName{std::string(last), std::string(first), initial})};
  return true;
}

bool store_full_name(std::string_view full, StoredName& out) {
  // Trailing blanks go first, so they do not count towards the 25.
  const std::string name = rtrim(full);
  if (name.empty() || name.size() > kNameKeyLength) return false;
  out = StoredName{'F', fit(name, kNameKeyLength)};
  return true;
}

}  // namespace quillary::core

#include "core/entry_names.h"

namespace quillary::core {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool begins_with(std::string_view word, std::string_view prefix) {
  if (prefix.size() > word.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (upper(word[i]) != upper(prefix[i])) return false;
  return true;
}

// The prefix is compared with all the text from a word's start on, so it may run across a blank:
// "ACME CO" matches "THE ACME COMPANY".
bool any_word_begins(std::string_view text, std::string_view prefix) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
    if (i < text.size() && begins_with(text.substr(i), prefix)) return true;
    while (i < text.size() && text[i] != ' ' && text[i] != ',') ++i;
  }
  return false;
}

}  // namespace

std::string entry_display_name(const MasterRecord& r) {
  if (r.is_block()) return rtrim(r.get(master::block_line(1)));
  if (r.format_code() == 'L') {
    PersonName n = unpack_name_key(r.get(master::kName));
    std::string out = rtrim(n.last);
    std::string first = rtrim(n.first);
    if (!first.empty()) out += ", " + first;
    // An initial that is empty or one blank is left out, so no lone full stop follows the name.
    if (!n.middle.empty() && n.middle != " ") out += " " + n.middle + ".";
    return out;
  }
  return rtrim(r.get(master::kName));
}

bool entry_matches(const MasterRecord& r, std::string_view prefix) {
  if (r.format_code() != 'L' && r.format_code() != 'F') return false;
  if (r.is_block()) return any_word_begins(r.get(master::block_line(1)), prefix);
  if (r.format_code() == 'L')
    return begins_with(unpack_name_key(r.get(master::kName)).last, prefix);
  return any_word_begins(r.get(master::kName), prefix);
}

}  // namespace quillary::core

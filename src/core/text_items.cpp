#include "core/text_items.h"

namespace quillary::core {

std::vector<std::string> parse_items(std::string_view content) {
  std::vector<std::string> items;
  std::size_t i = 0;
  const std::size_t n = content.size();
  auto at_line_end = [&](std::size_t k) {
    return k < n && (content[k] == '\r' || content[k] == '\n');
  };
  auto skip_line_end = [&] {
    if (i < n && content[i] == '\r') ++i;
    if (i < n && content[i] == '\n') ++i;
  };
  while (i < n) {
    if (content[i] == 26) break;  // an end-of-file byte ends the file
    while (i < n && content[i] == ' ') ++i;
    std::string item;
    if (i < n && content[i] == '"') {
      ++i;
      while (i < n && content[i] != '"' && !at_line_end(i)) item.push_back(content[i++]);
      if (i < n && content[i] == '"') ++i;
      // Anything between the closing quote and the separator is not part of the item.
      while (i < n && content[i] != ',' && !at_line_end(i)) ++i;
    } else {
      while (i < n && content[i] != ',' && !at_line_end(i)) item.push_back(content[i++]);
      while (!item.empty() && item.back() == ' ') item.pop_back();
    }
    items.push_back(std::move(item));
    if (i < n && content[i] == ',') {
      ++i;
      // A comma at the end of a line leaves an empty item before the line end.
      if (i >= n || at_line_end(i)) {
        items.emplace_back();
        skip_line_end();
      }
    } else {
      skip_line_end();
    }
  }
  return items;
}

long item_number(std::string_view item) {
  long v = 0;
  bool any = false;
  for (char c : item) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return any ? v : -1;
    any = true;
    if (v < 1000) v = v * 10 + (c - '0');
  }
  return any ? v : -1;
}

}  // namespace quillary::core

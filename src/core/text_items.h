// The items of the system's sequential text files (LBLTEXTS.TXT, RGNCODES.TXT): separated
// by commas or line ends; an item in double quotes keeps its blanks and commas; an unquoted
// item loses its leading and trailing blanks; a byte 26 ends the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillary::core {

std::vector<std::string> parse_items(std::string_view content);

// A whole number item as the files give it: blanks ignored, digits up to the first other
// character; -1 when there are no digits.
long item_number(std::string_view item);

}  // namespace quillary::core

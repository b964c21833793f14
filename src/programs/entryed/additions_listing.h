// The additions listing: each stored entry as a block of seven lines, seven to a page.
#pragma once

#include <string>
#include <string_view>

namespace quillary::entryed {

// Line 5 of an entry's block: city, state and ZIP code, with the Canadian and British
// postal-code forms. In block format `city` is the fifth line and state and ZIP are empty.
std::string city_line(std::string_view city, std::string_view state, std::string_view zip,
                      bool block);

}  // namespace quillary::entryed

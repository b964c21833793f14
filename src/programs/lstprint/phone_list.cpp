// The telephone list: two columns of 50 lines a page, entries s to s + 49 on the left and
// s + 50 to s + 99 on the right.
#include <algorithm>
#include <vector>

#include "programs/lstprint/listing.h"

namespace quillary::lstprint {

namespace {

constexpr int kLinesPerPage = 50;
constexpr std::size_t kNameWidth = 27;
constexpr std::size_t kColumnWidth = 39;

std::string name_text(const Entry& e) {
  const core::UnpackedEntry& u = e.e;
  std::string name;
  if (u.format == 'F' || u.block) {
    name = core::rtrim(u.block ? u.block_lines[0].substr(0, 25) : u.name_field);
  } else {
    name = u.last + "," + u.first;
    if (!u.middle.empty() && u.middle != " ") name += " " + u.middle;
  }
  if (name.size() > kNameWidth) name.resize(kNameWidth);
  name.append(kNameWidth - name.size(), '.');
  return name;
}

std::string phone_text(const Listing& l, const Entry& e) {
  const bool hide_area = l.all_suppressed || (l.suppress() && l.suppressed[field::kArea]);
  const bool hide_number = l.all_suppressed || (l.suppress() && l.suppressed[field::kPhone]);
  const std::string area = hide_area ? "   " : core::fit(e.e.area, 3);
  const std::string number = hide_number ? "       " : core::fit(e.e.phone, 7);
  std::string out = area;
  out += area == "   " ? " " : "/";
  if (number == "       ") {
    out += std::string(8, ' ');
  } else {
    out += number.substr(0, 3) + "-" + number.substr(3, 4);
  }
  return out;
}

std::string column(const Listing& l, bool present, const Entry& e) {
  if (!present) return std::string(kColumnWidth, ' ');
  return name_text(e) + phone_text(l, e);
}

}  // namespace

RunEnd run_phone_list(Listing& l, const std::function<bool(Entry&)>& fetch) {
  // One page ahead: its left column, then its right column.
  std::vector<Entry> page(2 * kLinesPerPage);
  Entry ahead;
  bool more = fetch(ahead);
  for (;;) {
    std::size_t taken = 0;
    while (more && taken < page.size()) {
      std::swap(page[taken++], ahead);
      more = fetch(ahead);
    }
    if (taken == 0) return RunEnd::kNormal;
    const std::size_t left_count = std::min<std::size_t>(taken, kLinesPerPage);
    for (std::size_t i = 0; i < left_count; ++i) {
      const std::size_t j = i + kLinesPerPage;
      l.ch.line(column(l, true, page[i]) + "  " + column(l, j < taken, page[j]));
      l.ch.flush(true);
      l.position = page[i].position;
      l.st.entry_position = static_cast<float>(page[i].position);
      if (!keyboard_watch(l)) return RunEnd::kCancelled;
    }
    // The page that holds the last entry is the list's last page: no page of headings
    // alone follows it.
    if (!more) return RunEnd::kNormal;
    if (l.ch.screen()) {
      l.ch.blank_line();
    } else {
      l.ch.form_feed();
      progress_line(l, page[0].position + 2 * kLinesPerPage - 1);
    }
    l.first_heading = true;  // the page change is done: the heading's own steps follow
    page_heading(l);
  }
}

}  // namespace quillary::lstprint

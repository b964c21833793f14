// The telephone list: two columns of 50 lines a page, entries s to s + 49 on the left and
// s + 50 to s + 99 on the right.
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

RunEnd run_phone_list(Listing& l, const std::function<bool(long, Entry&)>& fetch) {
  Entry left, right;
  for (long s = std::max(1L, static_cast<long>(l.st.restart_entry));;) {
    // A page whose right column reaches the last entry is the list's last page: no page
    // of headings alone follows it.
    const bool last_page = s + 2 * kLinesPerPage - 1 >= l.entry_count;
    for (int i = 0; i < kLinesPerPage; ++i) {
      const long n = s + i;
      if (n > l.entry_count) return RunEnd::kNormal;
      const bool has_left = fetch(n, left);
      const long m = n + kLinesPerPage;
      const bool has_right = m <= l.entry_count && fetch(m, right);
      l.ch.line(column(l, has_left, left) + "  " + column(l, has_right, right));
      l.ch.flush(true);
      l.position = n;
      l.st.entry_position = static_cast<float>(n);
      if (!keyboard_watch(l)) return RunEnd::kCancelled;
    }
    if (last_page) return RunEnd::kNormal;
    if (l.ch.screen()) {
      l.ch.blank_line();
    } else {
      l.ch.form_feed();
      progress_line(l, s + 2 * kLinesPerPage - 1);
    }
    l.first_heading = true;  // the page change is done: the heading's own steps follow
    page_heading(l);
    s += 2 * kLinesPerPage;
  }
}

}  // namespace quillary::lstprint

#include "render/pdf_page_groups.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/render_error.h"

namespace quillary::render {

namespace {

bool is_pdf_space(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

std::size_t skip_space(const std::string& d, std::size_t pos) {
  while (pos < d.size() && is_pdf_space(d[pos])) ++pos;
  return pos;
}

// The offsets of the objects in use, from the file's last cross-reference table:
//   startxref / N / %%EOF at the end; at N "xref", then sections "first count" and count
//   20-byte entries "oooooooooo ggggg n" (n in use, f free).
std::vector<std::size_t> object_offsets(const std::string& d) {
  const std::size_t sx = d.rfind("startxref");
  if (sx == std::string::npos) return {};
  const std::size_t xref = std::strtoull(d.c_str() + sx + 9, nullptr, 10);
  if (xref >= d.size() || d.compare(xref, 4, "xref") != 0) return {};
  std::vector<std::size_t> offsets;
  std::size_t pos = skip_space(d, xref + 4);
  while (pos < d.size() && d[pos] >= '0' && d[pos] <= '9') {
    char* end = nullptr;
    std::strtoul(d.c_str() + pos, &end, 10);
    const unsigned long count = std::strtoul(end, &end, 10);
    pos = skip_space(d, static_cast<std::size_t>(end - d.c_str()));
    for (unsigned long i = 0; i < count && pos + 18 <= d.size(); ++i) {
      if (d[pos + 17] == 'n') offsets.push_back(std::strtoull(d.c_str() + pos, nullptr, 10));
      pos = skip_space(d, pos + 18);
    }
  }
  return offsets;
}

// In the page object at `at` (up to its "endobj"), blanks "/Group << ... >>". The group
// dictionary holds only names and a boolean, so its first ">>" ends it.
bool blank_group(std::string& d, std::size_t at) {
  const std::size_t end = d.find("endobj", at);
  const std::size_t dict = d.find("<<", at);
  if (end == std::string::npos || dict == std::string::npos || dict > end) return false;
  const std::size_t type = d.find("/Type", dict);
  if (type == std::string::npos || type > end) return false;
  const std::size_t name = skip_space(d, type + 5);
  // "/Page" itself, not "/Pages".
  if (d.compare(name, 5, "/Page") != 0 || (name + 5 < d.size() && !is_pdf_space(d[name + 5]) &&
                                           d[name + 5] != '/' && d[name + 5] != '>'))
    return false;
  const std::size_t group = d.find("/Group", dict);
  if (group == std::string::npos || group > end) return false;
  const std::size_t open = skip_space(d, group + 6);
  if (d.compare(open, 2, "<<") != 0) return false;
  const std::size_t close = d.find(">>", open + 2);
  if (close == std::string::npos || close > end) return false;
  for (std::size_t i = group; i < close + 2; ++i)
    if (d[i] != '\n' && d[i] != '\r') d[i] = ' ';
  return true;
}

}  // namespace

void drop_page_groups(const std::filesystem::path& pdf) {
  std::string d;
  {
    std::ifstream in(pdf, std::ios::binary);
    if (!in) throw RenderError("cannot read " + pdf.string());
    std::ostringstream text;
    text << in.rdbuf();
    d = text.str();
  }
  const std::vector<std::size_t> offsets = object_offsets(d);
  bool changed = false;
  for (std::size_t at : offsets)
    if (at < d.size()) changed |= blank_group(d, at);
  if (!changed) return;
  std::ofstream out(pdf, std::ios::binary | std::ios::trunc);
  out << d;
  out.flush();
  if (!out) throw RenderError("cannot write " + pdf.string());
}

}  // namespace quillary::render

// Test helpers for rendered output: a private temporary folder, and the words of a PDF with
// their boxes in points (from the top-left corner), read back with poppler's pdftotext.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace render_test {

// Owns one folder from construction to destruction, so files made through operator/ are gone once
// the object leaves scope.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string t = (std::filesystem::temp_directory_path() / "quillary-render-XXXXXX").string();
    // mkdtemp replaces the X's inside t itself, so path can be taken from t only after this call.
    if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp failed");
    path = t;
  }
  ~TempDir() {
    // With an error_code a failed removal is reported there and not thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

// Collects what the command writes to its standard output. The exit status is dropped, so a
// command that fails silently looks like one with no output; pdf_words then gives no words and
// pdf_pages gives -1.
inline std::string run_output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Word {
  int page;
  double x0, y0, x1, y1;
  std::string text;
};

// pdftotext writes a word's text as XML: its five entities stand for their characters.
inline std::string xml_text(const std::string& s) {
  static const std::pair<const char*, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  // One pass from left to right, so a decoded character is not decoded again: "&amp;lt;" gives
  // "&lt;", not "<".
  for (std::size_t i = 0; i < s.size();) {
    bool entity = false;
    for (const auto& [name, c] : kEntities)
      if (s.compare(i, std::strlen(name), name) == 0) {
        out += c;
        i += std::strlen(name);
        entity = true;
        break;
      }
    if (!entity) out += s[i++];
  }
  return out;
}

inline std::vector<Word> pdf_words(const std::filesystem::path& pdf) {
  const std::string html = run_output("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  std::vector<Word> words;
  int page = 0;
  // Page openings and words are matched in one scan, in document order, so the count of openings
  // passed so far is the page of the next word, starting from 1.
  static const std::regex token(
      R"re(<page |<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), token);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m.str(0) == "<page ") {
      ++page;
      continue;
    }
    words.push_back({page, std::stod(m.str(1)), std::stod(m.str(2)), std::stod(m.str(3)),
                     std::stod(m.str(4)), xml_text(m.str(5))});
  }
  return words;
}

// Gives the first exact match in list order; page 0 stands for any page. The pointer leads into
// words, so the vector must outlive it unchanged.
inline const Word* find_word(const std::vector<Word>& words, const std::string& text,
                             int page = 0) {
  for (const Word& w : words)
    if (w.text == text && (page == 0 || w.page == page)) return &w;
  return nullptr;
}

inline int pdf_pages(const std::filesystem::path& pdf) {
  const std::string info = run_output("pdfinfo '" + pdf.string() + "' 2>/dev/null");
  const auto at = info.find("Pages:");
  // The 6 steps over "Pages:", and atoi skips the blanks before the number.
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

inline bool have_poppler() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

}  // namespace render_test

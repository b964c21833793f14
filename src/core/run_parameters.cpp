#include "core/run_parameters.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/records.h"
#include "platform/basic_text.h"

namespace quillary::core {

namespace {

constexpr int kMaxSets = 49;

// One item of a line: a text or a number field of the chain state.
struct Item {
  Text* text = nullptr;
  float* number = nullptr;
};
using Line = std::vector<Item>;

Line texts(std::initializer_list<Text*> fields) {
  Line l;
  for (Text* t : fields) l.push_back(Item{t, nullptr});
  return l;
}
Line numbers(std::initializer_list<float*> fields) {
  Line l;
  for (float* n : fields) l.push_back(Item{nullptr, n});
  return l;
}

// A set count as a loop bound: 0 to 49 whatever the field holds (a value outside the int
// range, or not a number, must not reach a conversion to int).
int sets_in(float set_count) {
  if (!(set_count >= 1)) return 0;
  return set_count >= kMaxSets ? kMaxSets : static_cast<int>(set_count);
}

// The file's lines for `s`, with s.set_count sets (1 to 49).
std::vector<Line> file_lines(ChainState& s) {
  std::vector<Line> out;
  out.push_back(texts(
      {&s.acct_range_wanted,  &s.lbl_start_flag,    &s.diskette_type,    &s.wildcard_wanted,
       &s.rearrange_wanted,   &s.rearrange_code,    &s.wildcard_mode,    &s.titles_wanted,
       &s.extra2_spec,        &s.spare_text_1,      &s.card_size,        &s.mark_code,
       &s.list_format,        &s.headings_wanted,   &s.envelopes_wanted, &s.labels_wanted,
       &s.subfile_target,     &s.wp_listing_wanted, &s.extra1_spec,      &s.return_address_wanted,
       &s.skip_line_wanted,   &s.user_sets_wanted,  &s.wp_file_wanted,   &s.effects_wanted,
       &s.category_selection, &s.zip_range_wanted,  &s.zip_low,          &s.zip_high,
       &s.acct_low,           &s.acct_high,         &s.wildcard_text}));
  out.push_back(
      numbers({&s.extra1_end_column, &s.extra2_end_column, &s.label_gap, &s.wildcard_add_line,
               &s.extra1_line, &s.extra2_line, &s.wildcard_replace_line, &s.label_width, &s.copies,
               &s.set_count, &s.printer_type, &s.skip_line, &s.left_margin, &s.category_combination,
               &s.labels_across, &s.vertical_spacing, &s.printer_width, &s.wp_system}));
  for (int i = 1; i <= 5; ++i) {
    out.push_back(numbers({&s.sort_from[i], &s.sort_to[i]}));
    out.push_back(texts({&s.sort_order[i], &s.return_address[i]}));
  }
  for (int i = 1; i <= 6; ++i) out.push_back(texts({&s.line_effects[i]}));
  for (int i = 1; i <= 8; ++i) out.push_back(texts({&s.printer_codes[i]}));
  for (int i = 1; i <= 10; ++i)
    out.push_back(texts({&s.cat1_codes[i], &s.cat2_codes[i], &s.cat3_codes[i]}));
  for (int i = 1; i <= 15; ++i) out.push_back(texts({&s.user_titles[i]}));
  for (int i = 1; i <= sets_in(s.set_count); ++i) {
    out.push_back(numbers({&s.set_from[i], &s.set_to[i]}));
    out.push_back(texts({&s.set_relation[i], &s.set_link[i], &s.set_value[i]}));
  }
  out.push_back(texts({&s.printer_codes[0]}));
  Line last = texts({&s.line_effects[0]});
  last.push_back(Item{nullptr, &s.sort_from[0]});
  last.push_back(Item{nullptr, &s.sort_to[0]});
  out.push_back(last);
  return out;
}

// A text item between double quotes. A double quote inside cannot be written between
// quotes, and a CR or LF would split the line: they are written as an apostrophe and a
// blank so that every line still reads as its items.
std::string quoted_item(std::string_view t) {
  std::string out = "\"";
  for (char c : t) {
    if (c == '"')
      out.push_back('\'');
    else if (c == '\r' || c == '\n')
      out.push_back(' ');
    else
      out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// Reads the items of one line into `line`'s fields; false when the line is not exactly
// those items.
bool read_line(std::string_view text, const Line& line) {
  std::size_t pos = 0;
  for (std::size_t k = 0; k < line.size(); ++k) {
    if (k > 0) {
      if (pos >= text.size() || text[pos] != ',') return false;
      ++pos;
    }
    if (line[k].text) {
      if (pos >= text.size() || text[pos] != '"') return false;
      const std::size_t close = text.find('"', pos + 1);
      if (close == std::string_view::npos || close - pos - 1 > kMaxTextLength) return false;
      line[k].text->assign(text.substr(pos + 1, close - pos - 1));
      pos = close + 1;
    } else {
      std::size_t end = text.find(',', pos);
      if (end == std::string_view::npos) end = text.size();
      const std::string token(text.substr(pos, end - pos));
      if (token.empty() || token.find_first_of(" \t") != std::string::npos) return false;
      char* stop = nullptr;
      const double v = std::strtod(token.c_str(), &stop);
      if (stop != token.c_str() + token.size() || !std::isfinite(v) ||
          std::fabs(v) > std::numeric_limits<float>::max())
        return false;
      *line[k].number = static_cast<float>(v);
      pos = end;
    }
  }
  return pos == text.size();
}

// The file cut into lines ended by CR LF (a lone LF is taken too).
std::vector<std::string_view> split_lines(std::string_view content) {
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t end = content.find('\n', pos);
    std::size_t next = end == std::string_view::npos ? content.size() : end + 1;
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    pos = next;
  }
  return out;
}

}  // namespace

std::string format_run_parameters(ChainState& s) {
  int count = 0;
  for (int i = 1; i <= sets_in(s.set_count); ++i)
    if (s.set_from[i] != 0) count = i;
  s.set_count = static_cast<float>(count == 0 ? 1 : count);

  std::string out;
  for (const Line& line : file_lines(s)) {
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (k > 0) out.push_back(',');
      out += line[k].text ? quoted_item(*line[k].text) : platform::number_text(*line[k].number);
    }
    out += "\r\n";
  }
  return out;
}

std::string apply_run_parameters(std::string_view content, ChainState& state) {
  const std::vector<std::string_view> lines = split_lines(content);
  if (lines.empty()) return "it is empty";
  // Every line of the file ends with its line end: a file cut inside its last line (where a
  // number cut short still reads as a number) is not taken.
  if (content.back() != '\n') return "its last line is cut";
  ChainState saved = state;
  // The first two lines do not depend on the number of sets; the second holds it.
  saved.set_count = 1;
  std::vector<Line> layout = file_lines(saved);
  for (std::size_t i = 0; i < 2; ++i) {
    if (i >= lines.size()) return "it ends after line " + std::to_string(lines.size());
    if (!read_line(lines[i], layout[i])) return "line " + std::to_string(i + 1) + " is damaged";
  }
  const float sets = saved.set_count;
  if (sets < 1 || sets > kMaxSets || sets != std::floor(sets))
    return "line 2 gives no set count from 1 to 49";
  layout = file_lines(saved);
  for (std::size_t i = 2; i < layout.size(); ++i) {
    if (i >= lines.size()) return "it ends after line " + std::to_string(lines.size());
    if (!read_line(lines[i], layout[i])) return "line " + std::to_string(i + 1) + " is damaged";
  }
  if (lines.size() > layout.size())
    return "it has more than its " + std::to_string(layout.size()) + " lines";
  for (int i = static_cast<int>(sets) + 1; i <= kMaxSets; ++i) {
    saved.set_from[i] = 0;
    saved.set_to[i] = 0;
    saved.set_relation[i].clear();
    saved.set_link[i].clear();
    saved.set_value[i].clear();
  }
  state = std::move(saved);
  return "";
}

RestoreOutcome restore_run_parameters(const platform::FileSystem& files, std::string_view data_set,
                                      ChainState& state) {
  RestoreOutcome r;
  const std::string name = data_set_files(data_set).run_parameters;
  std::string error;
  try {
    if (data_set.empty() || !files.exists(name)) return r;
    error = apply_run_parameters(platform::TextReader::read_all(files.resolve(name)), state);
  } catch (const std::exception&) {
    error = "it cannot be read";
  }
  if (error.empty()) {
    r.kind = RestoreOutcome::Kind::kRestored;
    return r;
  }
  r.kind = RestoreOutcome::Kind::kDamaged;
  r.message = "Saved Run-Parameters `" + name + "' NOT used: " + error + ".";
  if (r.message.size() > 79)
    r.message = "Saved Run-Parameters `" + name + "' are damaged: NOT used.";
  if (r.message.size() > 79) r.message = r.message.substr(0, 79);
  return r;
}

}  // namespace quillary::core

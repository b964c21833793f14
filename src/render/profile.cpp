/*
 * Reads KEY=VALUE text into a SheetProfile and maps positions in the printed stream onto the sheet
 * it describes. load_profile finds the file for a name or path and gives its text to
 * parse_profile, which checks each value and fills in dependent defaults after the last line.
 * sheet_x and sheet_y then use the finished profile to move text label by label where the spacing
 * in the stream differs from that on the sheet. A bad line, unknown name or unreadable file gives
 * a ProfileResult without a profile and with a message. Lengths written with a unit are stored in
 * inches.
 */
#include "render/profile.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/install_dirs.h"

namespace quillary::render {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kNormalPitchIn = 0.1;
constexpr int kMaxLinesPerPage = 1000;

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The number must fill the whole text, so "12x" is refused. strtod also reads "inf" and "nan" and
// turns an overflow into infinity; the finite test refuses those.
std::optional<double> parse_number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Goes through a double, so "66.0" is accepted as 66. The range is tested before the cast, because
// casting a double that does not fit an int is undefined.
std::optional<int> parse_int(const std::string& text, int lo, int hi) {
  auto v = parse_number(text);
  if (!v || *v != std::floor(*v) || *v < lo || *v > hi) return std::nullopt;
  return static_cast<int>(*v);
}

// "Letter", "A4", "Legal" or WIDTHxHEIGHT with units.
bool parse_paper(const std::string& text, double& w, double& h) {
  const std::string t = lower(text);
  if (t == "letter") {
    w = 8.5;
    h = 11;
    return true;
  }
  if (t == "legal") {
    w = 8.5;
    h = 14;
    return true;
  }
  if (t == "a4") {
    w = 210 / kMmPerInch;
    h = 297 / kMmPerInch;
    return true;
  }
  // The text is split at the first x: "210mmx297mm" gives "210mm" and "297mm", and each side needs
  // its own unit. w and h are left alone unless both sides pass.
  const auto x = t.find('x');
  if (x == std::string::npos) return false;
  auto pw = parse_length_in(trim(t.substr(0, x)));
  auto ph = parse_length_in(trim(t.substr(x + 1)));
  if (!pw || !ph || *pw <= 0 || *ph <= 0 || *pw > 100 || *ph > 1000) return false;
  w = *pw;
  h = *ph;
  return true;
}

}  // namespace

// Divides by the number of units in an inch: "36pt" gives 36 / 72 = 0.5. A number without a unit
// is refused, even 0, and so is a unit without a number.
std::optional<double> parse_length_in(const std::string& text) {
  const std::string t = lower(trim(text));
  struct Unit {
    const char* suffix;
    double per_inch;
  };
  for (Unit u : {Unit{"mm", kMmPerInch}, Unit{"in", 1.0}, Unit{"pt", 72.0}}) {
    const std::string sfx = u.suffix;
    if (t.size() > sfx.size() && t.compare(t.size() - sfx.size(), sfx.size(), sfx) == 0) {
      auto v = parse_number(trim(t.substr(0, t.size() - sfx.size())));
      if (!v) return std::nullopt;
      return *v / u.per_inch;
    }
  }
  return std::nullopt;
}

// Finds the label column that x falls in and shifts x by that many differences in pitch. With 30
// characters per stream column (3 inches), a sheet pitch of 2.75 and three columns from origin 0,
// x = 6.5 is in column 2 and moves by 2 * -0.25 to 6.0, before left_in is added.
double SheetProfile::sheet_x(double x) const {
  if (stream_column_chars > 0 && column_pitch_in > 0 && label_columns > 0) {
    const double stream_pitch = stream_column_chars * kNormalPitchIn;
    const double origin = stream_column_origin_chars * kNormalPitchIn;
    // The clamp keeps text left of the first column or right of the last with the nearest label.
    // The 1e-9 keeps a position that rounding put just under a boundary in the column it starts.
    const int k = std::clamp(static_cast<int>(std::floor((x - origin) / stream_pitch + 1e-9)), 0,
                             label_columns - 1);
    x += k * (column_pitch_in - stream_pitch);
  }
  return left_in + x;
}

// Works as sheet_x does, without an origin. Rows are counted at 6 lines per inch whatever spacing
// the stream used: 6 lines make 1 inch, so with a row pitch of 1.5 and at least three rows, y =
// 2.5 is in row 2 and becomes 3.5.
double SheetProfile::sheet_y(double y) const {
  if (stream_row_lines > 0 && row_pitch_in > 0 && label_rows > 0) {
    const double stream_pitch = stream_row_lines / 6.0;
    const int k =
        std::clamp(static_cast<int>(std::floor(y / stream_pitch + 1e-9)), 0, label_rows - 1);
    y += k * (row_pitch_in - stream_pitch);
  }
  return top_in + y;
}

// Columns and rows count from 0. The labels have their own origin, apart from the left_in and
// top_in that place the text.
SheetProfile::Rect SheetProfile::label_rect(int column, int row) const {
  return {labels_left_in + column * column_pitch_in, labels_top_in + row * row_pitch_in,
          label_width_in, label_height_in};
}

ProfileResult parse_profile(const std::string& text, const std::string& name) {
  SheetProfile p;
  p.name = name;
  p.description = name;
  bool labels_left_set = false, labels_top_set = false;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Takes the line number by reference, so a message names the line being read at the time of the
  // call.
  auto fail = [&](const std::string& why) {
    return ProfileResult{std::nullopt,
                         "profile " + name + ", line " + std::to_string(number) + ": " + why};
  };
  std::set<std::string> seen;
  while (std::getline(in, line)) {
    ++number;
    line = trim(line);
    // A # starts a comment only at the beginning of a line; after a value it is part of the value.
    if (line.empty() || line[0] == '#') continue;
    // Only the first = divides the line, so a description may contain more of them.
    const auto eq = line.find('=');
    if (eq == std::string::npos) return fail("expected KEY=VALUE");
    const std::string key = lower(trim(line.substr(0, eq)));
    const std::string value = trim(line.substr(eq + 1));
    // Keys are compared in lower case, so "Top" after "top" is a repeat.
    if (!seen.insert(key).second) return fail("\"" + key + "\" is given twice");
    auto length = [&](double& out, double lo, double hi) -> bool {
      auto v = parse_length_in(value);
      if (!v || *v < lo || *v > hi) return false;
      out = *v;
      return true;
    };
    auto count = [&](double& out, double hi) -> bool {
      auto v = parse_number(value);
      if (!v || *v < 0 || *v > hi) return false;
      out = *v;
      return true;
    };
    bool ok = true;
    // Both keys set the description and the later one wins; p.name stays the name the caller
    // passed.
    if (key == "name" || key == "description") {
      p.description = value;
    } else if (key == "paper") {
      ok = parse_paper(value, p.paper_width_in, p.paper_height_in);
      if (!ok) return fail("paper must be Letter, A4, Legal or WIDTHxHEIGHT with units");
    } else if (key == "top") {
      ok = length(p.top_in, -10, 100);
    } else if (key == "left") {
      ok = length(p.left_in, -10, 100);
    } else if (key == "labels_top") {
      ok = length(p.labels_top_in, -10, 100);
      labels_top_set = true;
    } else if (key == "labels_left") {
      ok = length(p.labels_left_in, -10, 100);
      labels_left_set = true;
    } else if (key == "lines_per_page") {
      auto v = parse_int(value, 1, kMaxLinesPerPage);
      ok = v.has_value();
      if (ok) p.lines_per_page = *v;
    } else if (key == "label_columns" || key == "label_rows") {
      auto v = parse_int(value, 0, 100);
      ok = v.has_value();
      if (ok) (key == "label_columns" ? p.label_columns : p.label_rows) = *v;
    } else if (key == "label_width") {
      ok = length(p.label_width_in, 0, 100);
    } else if (key == "label_height") {
      ok = length(p.label_height_in, 0, 100);
    } else if (key == "column_pitch") {
      ok = length(p.column_pitch_in, 0, 100);
    } else if (key == "row_pitch") {
      ok = length(p.row_pitch_in, 0, 100);
    } else if (key == "stream_column_chars") {
      ok = count(p.stream_column_chars, 300);
    } else if (key == "stream_column_origin") {
      // Negative: the stream's columns are told apart in the gap before each label column,
      // so a condensed column that starts a fraction of a character early keeps its label.
      auto v = parse_number(value);
      ok = v && *v >= -300 && *v <= 300;
      if (ok) p.stream_column_origin_chars = *v;
    } else if (key == "stream_row_lines") {
      ok = count(p.stream_row_lines, kMaxLinesPerPage);
    } else {
      return fail("unknown key \"" + key + "\"");
    }
    if (!ok)
      return fail("bad value \"" + value + "\" for " + key +
                  " (lengths need a unit: in, mm or pt)");
  }
  // Waits until every line is read, since left and top may come after any other key.
  if (!labels_left_set) p.labels_left_in = p.left_in;
  if (!labels_top_set) p.labels_top_in = p.top_in;
  // A pitch of 0, even one written in the file, becomes the label size, which puts the labels edge
  // to edge.
  if (p.label_columns > 0 && p.column_pitch_in == 0) p.column_pitch_in = p.label_width_in;
  if (p.label_rows > 0 && p.row_pitch_in == 0) p.row_pitch_in = p.label_height_in;
  return {p, ""};
}

// The order is the precedence: load_profile takes the first directory that has the file, so the
// data directory comes before the environment variable, and both before the installed profiles.
std::vector<std::filesystem::path> profile_search_path(const std::filesystem::path& data_dir) {
  std::vector<std::filesystem::path> dirs;
  if (!data_dir.empty()) dirs.push_back(data_dir / "profiles");
  // An empty variable is skipped; as a path it would make the search look in the current
  // directory.
  if (const char* env = std::getenv("QUILLARY_PROFILE_DIR"); env && *env) dirs.emplace_back(env);
  for (const auto& share : platform::share_dirs(platform::executable_dir()))
    dirs.push_back(share / "profiles");
  return dirs;
}

ProfileResult load_profile(const std::string& name_or_path, const std::filesystem::path& data_dir) {
  const std::string& n = name_or_path;
  // "x.profile" without a slash is opened as given and not searched for. The name ".profile" alone
  // is too short for this test and is then refused for its leading dot.
  const bool is_path = n.find('/') != std::string::npos ||
                       (n.size() > 8 && n.compare(n.size() - 8, 8, ".profile") == 0);
  std::filesystem::path file;
  std::string name = n;
  if (is_path) {
    file = n;
    name = std::filesystem::path(n).stem().string();
  } else {
    const bool valid = !n.empty() && std::all_of(n.begin(), n.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    }) && n[0] != '.';
    if (!valid)
      return {std::nullopt, "profile name \"" + n + "\" is not a name (letters, digits, - _ .)"};
    for (const auto& dir : profile_search_path(data_dir)) {
      std::error_code ec;
      // With the error code, a directory that does not exist counts as not having the file instead
      // of throwing.
      if (std::filesystem::is_regular_file(dir / (n + ".profile"), ec)) {
        file = dir / (n + ".profile");
        break;
      }
    }
    if (file.empty()) {
      // The built-in profile is used only after the search, so a continuous.profile in one of the
      // directories replaces it.
      if (n == "continuous") return {SheetProfile{}, ""};
      return {std::nullopt,
              "no profile \"" + n +
                  "\" (looked in the data directory's profiles/ and the installed profiles)"};
    }
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, "cannot read profile " + file.string()};
  std::ostringstream text;
  text << in.rdbuf();
  return parse_profile(text.str(), name);
}

// The set sorts the names and lists a profile found in several directories once; "continuous" is
// there even without a file.
std::vector<std::string> available_profiles(const std::filesystem::path& data_dir) {
  std::set<std::string> names{"continuous"};
  for (const auto& dir : profile_search_path(data_dir)) {
    std::error_code ec;
    // A directory that cannot be opened or read further ends its own loop only, and the next one
    // is still listed.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() == ".profile") names.insert(it->path().stem().string());
    }
  }
  return {names.begin(), names.end()};
}

}  // namespace quillary::render

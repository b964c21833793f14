/*
 * Turns vCard text into cards and prepares text for vCard lines to be written. On reading,
 * parse_vcards has unfold join the physical lines first and then passes the property lines inside
 * a card to parse_property, which separates name, parameters and value, undoes quoted-printable
 * and has split_value unescape the result. The order matters, since a property can be cut
 * correctly only once its folds are joined. For writing, values go through vcard_escape before the
 * finished line goes to append_folded. No state is kept between calls.
 */
#include "exchange/vcard.h"

#include <cctype>

namespace quillary::exchange {

namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  // The cast is needed because toupper is undefined for negative values, which bytes above 0x7F
  // are where char is signed.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Negative marks a character that is no hex digit; quoted_printable tests for it before
  // computing a byte.
  return -1;
}

std::string quoted_printable(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // An "=" is an escape only with two hex digits behind it: "=C3=A9" gives the two UTF-8 bytes
    // of "é", while the "=" in "a=b" stays text.
    if (s[i] == '=' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Splits a value at unescaped `sep`, unescaping as it goes.
std::vector<std::string> split_value(std::string_view v, char sep) {
  // Starting with one empty part means the result is never empty: "" gives one part and "a,,b"
  // gives three. parse_property relies on this when it takes element 0.
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    // The backslash is tested before the separator, so "a\,b" stays one part. A backslash at the
    // very end has nothing to escape and is kept.
    if (c == '\\' && i + 1 < v.size()) {
      const char n = v[++i];
      out.back() += (n == 'n' || n == 'N') ? '\n' : n;
    } else if (c == sep) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// Expects the name in upper case. For other names parse_property keeps commas and semicolons as
// text in a single component.
bool structured(const std::string& name) {
  return name == "N" || name == "ADR" || name == "ORG" || name == "CATEGORIES" ||
         name == "NICKNAME";
}

// The logical lines of the text: folded lines joined, each with the line it starts on.
std::vector<std::pair<long, std::string>> unfold(std::string_view text) {
  std::vector<std::pair<long, std::string>> out;
  long line = 0;
  std::size_t pos = 0;
  bool qp_soft_break = false;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(pos, end - pos);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    // Counts physical lines, empty and folded ones included, so the numbers match the file.
    ++line;
    pos = end + 1;
    if (!out.empty() && (qp_soft_break || (!l.empty() && (l[0] == ' ' || l[0] == '\t')))) {
      // A fold loses the one blank or tab that marks it. After a soft break the line is joined
      // whole, because a leading blank there belongs to the text.
      if (!qp_soft_break) l.remove_prefix(1);
      out.back().second += l;
    } else if (!l.empty()) {
      out.emplace_back(line, std::string(l));
    }
    // A quoted-printable line of a 2.1 card ending in "=" goes on on the next line.
    const std::string& last = out.empty() ? std::string() : out.back().second;
    qp_soft_break = !last.empty() && last.back() == '=' &&
                    upper(last).find("QUOTED-PRINTABLE") != std::string::npos;
    // The "=" only marks the break and must go before the next line is appended, so that "ab=" and
    // "cd" join to "abcd".
    if (qp_soft_break) out.back().second.pop_back();
  }
  return out;
}

VcardProperty parse_property(const std::string& line) {
  VcardProperty p;
  // The name and parameters end at the first colon outside a quoted parameter value.
  std::size_t colon = std::string::npos;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == ':') {
      colon = i;
      break;
    }
  }
  const std::string head = line.substr(0, colon);
  std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
  std::vector<std::string> parts;
  {
    std::string cur;
    quoted = false;
    for (char c : head) {
      if (c == '"') quoted = !quoted;
      if (c == ';' && !quoted) {
        parts.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    // Pushed even when empty, so parts[0] exists for a line of any form.
    parts.push_back(cur);
  }
  std::string name = upper(trim(parts[0]));
  if (std::size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
  p.name = name;
  bool qp = false;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& prm = parts[i];
    const std::size_t eq = prm.find('=');
    std::string key = upper(trim(prm.substr(0, eq)));
    std::string val = eq == std::string::npos ? std::string() : prm.substr(eq + 1);
    if (eq == std::string::npos) {  // 2.1: a bare type ("TEL;HOME;PREF")
      val = key;
      key = "TYPE";
    }
    if (!val.empty() && val.front() == '"' && val.back() == '"' && val.size() >= 2)
      val = val.substr(1, val.size() - 2);
    if (key == "ENCODING" && upper(val) == "QUOTED-PRINTABLE") qp = true;
    // A list becomes several entries under one key: "TYPE=work,voice" gives TYPE with WORK and
    // TYPE with VOICE. has_type relies on the upper case.
    for (const std::string& v : split_value(val, ',')) p.params.emplace(key, upper(trim(v)));
  }
  // Decoding comes before the split, so separators and escapes are read from the decoded bytes.
  if (qp) value = quoted_printable(value);
  if (structured(name)) {
    // Components split at unescaped ";", each a list split at unescaped ",".
    std::vector<std::vector<std::string>> comps;
    // This first pass cuts at ";" but keeps each backslash pair as it is, since unescaping here
    // would turn "\," into a comma that split_value then cuts at. "Doe;Ann,Marie" ends as two
    // components, the second with two parts.
    std::string raw_comp;
    std::vector<std::string> raw_comps;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] == '\\' && i + 1 < value.size()) {
        raw_comp += value[i];
        raw_comp += value[++i];
      } else if (value[i] == ';') {
        raw_comps.push_back(raw_comp);
        raw_comp.clear();
      } else {
        raw_comp += value[i];
      }
    }
    raw_comps.push_back(raw_comp);
    for (const std::string& rc : raw_comps) comps.push_back(split_value(rc, ','));
    p.components = std::move(comps);
  } else {
    // split_value is used here for its unescaping; a control byte as separator leaves commas and
    // semicolons in the text.
    p.components.push_back({split_value(value, '\x01')[0]});
  }
  return p;
}

}  // namespace

std::string VcardProperty::text() const {
  std::string out;
  for (std::size_t i = 0; i < components.size(); ++i) {
    for (std::size_t j = 0; j < components[i].size(); ++j) {
      // Skipping empty parts avoids double blanks: "Doe;;Ann" reads "Doe Ann".
      if (components[i][j].empty()) continue;
      if (!out.empty()) out += ' ';
      out += components[i][j];
    }
  }
  return out;
}

bool VcardProperty::has_type(std::string_view type) const {
  const std::string t = upper(type);
  auto range = params.equal_range("TYPE");
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == t) return true;
  // A separate PREF parameter counts whatever its value is.
  return t == "PREF" && params.count("PREF") > 0;
}

std::vector<Vcard> parse_vcards(std::string_view text) {
  std::vector<Vcard> cards;
  bool in_card = false;
  for (const auto& [line, l] : unfold(text)) {
    const std::string u = upper(trim(l));
    if (u == "BEGIN:VCARD") {
      // A BEGIN inside an open card starts another card; the earlier one keeps the properties read
      // so far.
      cards.push_back(Vcard{line, "", {}});
      in_card = true;
      continue;
    }
    if (!in_card) continue;
    if (u == "END:VCARD") {
      in_card = false;
      continue;
    }
    VcardProperty p = parse_property(l);
    if (p.name == "VERSION") {
      cards.back().version = trim(p.text());
      continue;
    }
    cards.back().properties.push_back(std::move(p));
  }
  return cards;
}

std::string vcard_escape(std::string_view text, bool is_structured) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (is_structured && (c == ',' || c == ';')) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

void append_folded(std::string& out, std::string_view line) {
  std::size_t pos = 0;
  std::size_t limit = 75;
  // The first piece holds up to 75 bytes and later ones 74, so 160 ASCII bytes become pieces of
  // 75, 74 and 11. The line must be UTF-8: the cut then steps back at most three bytes to reach
  // the start of a character.
  while (line.size() - pos > limit) {
    std::size_t cut = pos + limit;
    while (cut > pos && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(pos, cut - pos));
    out += "\r\n ";
    pos = cut;
    limit = 74;  // the blank that starts a continuation line counts
  }
  out.append(line.substr(pos));
  out += "\r\n";
}

}  // namespace quillary::exchange

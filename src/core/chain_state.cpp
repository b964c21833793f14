/*
 * Turns a chain state into one block of bytes and back, and sets or reads single fields by name as
 * text. The scalar and array lists of chain_state.h are expanded in each of the four public
 * functions, with overloads of put_size, put, get, assign and show choosing the treatment by the
 * field's type. The block carries no field names, so serialize and parse_chain_state must walk the
 * fields in the same order. label_layout stands outside those lists and has its own loops after
 * them, and its own branch in set_field.
 */
#include "core/chain_state.h"

#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace quillary::core {
namespace {

// "QCS1": a hand-over written by another layout is refused rather than misread.
constexpr std::string_view kMagic = "QCS1";

// The length has one byte, so a longer text is cut to its first 255 bytes; a text of 300 bytes
// goes out as FF and 255 bytes.
void put_text(std::string& out, const Text& t) {
  std::size_t n = t.size() < kMaxTextLength ? t.size() : kMaxTextLength;
  out.push_back(static_cast<char>(n));
  out.append(t, 0, n);
}
template <typename T>
void put_le(std::string& out, T value) {
  // The value's memory is copied as it lies, which gives the little-endian layout only on a host
  // of that byte order; any other is refused when compiling.
  static_assert(std::endian::native == std::endian::little, "little-endian hosts only");
  char buf[sizeof(T)];
  std::memcpy(buf, &value, sizeof(T));
  out.append(buf, sizeof(T));
}
// Must count exactly what put writes for the same value, length byte included: "N" takes 2 bytes,
// an empty text 1.
std::size_t put_size(const Text& t) {
  return 1 + (t.size() < kMaxTextLength ? t.size() : kMaxTextLength);
}
std::size_t put_size(float) { return sizeof(float); }
std::size_t put_size(double) { return sizeof(double); }
void put(std::string& out, const Text& t) { put_text(out, t); }
void put(std::string& out, float f) { put_le(out, f); }
void put(std::string& out, double d) { put_le(out, d); }

// A cursor over the block. Once a read runs past the end, ok stays false; later reads may still go
// on, so the caller tests ok after the last field instead of after each one.
struct Reader {
  std::string_view in;
  std::size_t pos = 0;
  bool ok = true;
  void get(Text& t) {
    if (pos >= in.size()) {
      ok = false;
      return;
    }
    // Without the unsigned cast, a length byte above 127 could turn negative where char is signed
    // and become a huge size.
    std::size_t n = static_cast<unsigned char>(in[pos++]);
    if (pos + n > in.size()) {
      ok = false;
      return;
    }
    t.assign(in.substr(pos, n));
    pos += n;
  }
  template <typename T>
  void get_le(T& v) {
    if (pos + sizeof(T) > in.size()) {
      ok = false;
      return;
    }
    std::memcpy(&v, in.data() + pos, sizeof(T));
    pos += sizeof(T);
  }
  void get(float& f) { get_le(f); }
  void get(double& d) { get_le(d); }
};

bool parse_number(std::string_view s, double& out) {
  // strtod needs a terminating zero, which a string_view does not promise.
  std::string tmp(s);
  if (tmp.empty()) return false;
  char* end = nullptr;
  out = std::strtod(tmp.c_str(), &end);
  // The whole text must be used up, so "12x" is refused.
  return end && *end == '\0';
}

// Takes decimal digits with an optional minus sign and nothing around them; the caller checks the
// range.
bool parse_index(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Nine significant digits tell any two floats apart, while whole values stay short: 40 gives "40".
std::string number_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

std::string assign(Text& field, std::string_view value) {
  if (value.size() > kMaxTextLength) return "text longer than 255 bytes";
  field.assign(value);
  return {};
}
// The field is written only after the text has parsed, so a refused value leaves the old one in
// place.
std::string assign(float& field, std::string_view value) {
  double d;
  if (!parse_number(value, d)) return "not a number: " + std::string(value);
  field = static_cast<float>(d);
  return {};
}
std::string assign(double& field, std::string_view value) {
  double d;
  if (!parse_number(value, d)) return "not a number: " + std::string(value);
  field = d;
  return {};
}
std::string show(const Text& t) { return t; }
std::string show(float f) { return number_text(f); }
std::string show(double d) { return number_text(d); }

}  // namespace

std::string serialize(const ChainState& s) {
  // Sized once: a full state grows past 64 KiB, and growing by doubling would copy it
  // several times and take fresh pages from the system on every transfer.
  std::size_t size = kMagic.size();
#define QUILLARY_SIZE_SCALAR(kind, name) size += put_size(s.name);
  QUILLARY_CHAIN_SCALARS(QUILLARY_SIZE_SCALAR)
#undef QUILLARY_SIZE_SCALAR
#define QUILLARY_SIZE_ARRAY(kind, name, first, last) \
  for (int i = first; i <= last; ++i) size += put_size(s.name[i]);
  QUILLARY_CHAIN_ARRAYS(QUILLARY_SIZE_ARRAY)
#undef QUILLARY_SIZE_ARRAY
  for (const auto& line : s.label_layout)
    for (const auto& cell : line) size += put_size(cell);
  // The block starts with the mark, which the size sum above already counts.
  std::string out(kMagic);
  out.reserve(size);
#define QUILLARY_PUT_SCALAR(kind, name) put(out, s.name);
  QUILLARY_CHAIN_SCALARS(QUILLARY_PUT_SCALAR)
#undef QUILLARY_PUT_SCALAR
#define QUILLARY_PUT_ARRAY(kind, name, first, last) \
  for (int i = first; i <= last; ++i) put(out, s.name[i]);
  QUILLARY_CHAIN_ARRAYS(QUILLARY_PUT_ARRAY)
#undef QUILLARY_PUT_ARRAY
  for (const auto& line : s.label_layout)
    for (const auto& cell : line) put(out, cell);
  return out;
}

std::optional<ChainState> parse_chain_state(std::string_view bytes) {
  if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  ChainState s;
  Reader r{bytes, kMagic.size()};
#define QUILLARY_GET_SCALAR(kind, name) r.get(s.name);
  QUILLARY_CHAIN_SCALARS(QUILLARY_GET_SCALAR)
#undef QUILLARY_GET_SCALAR
#define QUILLARY_GET_ARRAY(kind, name, first, last) \
  for (int i = first; i <= last; ++i) r.get(s.name[i]);
  QUILLARY_CHAIN_ARRAYS(QUILLARY_GET_ARRAY)
#undef QUILLARY_GET_ARRAY
  for (auto& line : s.label_layout)
    for (auto& cell : line) r.get(cell);
  // Bytes left over are refused as well as a block that ends early, since either means the layout
  // does not match.
  if (!r.ok || r.pos != bytes.size()) return std::nullopt;
  return s;
}

std::string set_field(ChainState& s, std::string_view assignment) {
  // The first "=" divides name from value, so a text value may itself contain "=".
  auto eq = assignment.find('=');
  if (eq == std::string_view::npos) return "expected FIELD=VALUE: " + std::string(assignment);
  std::string_view lhs = assignment.substr(0, eq);
  std::string_view value = assignment.substr(eq + 1);
  std::string_view name = lhs;
  int idx[2] = {-1, -1};
  int nidx = 0;
  auto br = lhs.find('[');
  if (br != std::string_view::npos) {
    name = lhs.substr(0, br);
    std::string_view rest = lhs.substr(br);
    // Takes one bracket pair per turn: for "label_layout[2][3]" the first turn stores 2 and leaves
    // "[3]", the second stores 3 and leaves nothing. A third pair, or anything else between or
    // after the brackets, is an error.
    while (!rest.empty()) {
      if (rest[0] != '[' || nidx == 2) return "bad index in " + std::string(lhs);
      auto close = rest.find(']');
      if (close == std::string_view::npos || !parse_index(rest.substr(1, close - 1), idx[nidx]))
        return "bad index in " + std::string(lhs);
      ++nidx;
      rest = rest.substr(close + 1);
    }
  }
// Each list entry becomes a test of the name against the field's own spelling, and the first match
// returns.
#define QUILLARY_SET_SCALAR(kind, fname)                            \
  if (name == #fname) {                                             \
    if (nidx != 0) return std::string(#fname) + " is not an array"; \
    return assign(s.fname, value);                                  \
  }
  QUILLARY_CHAIN_SCALARS(QUILLARY_SET_SCALAR)
#undef QUILLARY_SET_SCALAR
#define QUILLARY_SET_ARRAY(kind, fname, first, last)                         \
  if (name == #fname) {                                                      \
    if (nidx != 1) return std::string(#fname) + " needs one index";          \
    if (idx[0] < first || idx[0] > last)                                     \
      return std::string(#fname) + " index out of range " #first ".." #last; \
    return assign(s.fname[idx[0]], value);                                   \
  }
  QUILLARY_CHAIN_ARRAYS(QUILLARY_SET_ARRAY)
#undef QUILLARY_SET_ARRAY
  if (name == "label_layout") {
    if (nidx != 2) return "label_layout needs two indexes: label_layout[line][column]";
    // Both constants are the highest index, not a count, so they are themselves allowed.
    if (idx[0] < 0 || idx[0] > kLayoutLines || idx[1] < 0 || idx[1] > kLayoutColumns)
      return "label_layout index out of range 0..6, 0..8";
    return assign(
        s.label_layout[static_cast<std::size_t>(idx[0])][static_cast<std::size_t>(idx[1])], value);
  }
  return "unknown chain-state field: " + std::string(name);
}

std::optional<std::string> get_field(const ChainState& s, std::string_view lhs) {
  std::string_view name = lhs;
  // Stays -1 when no index is given. Scalars need it negative and array ranges start at 0 or 1, so
  // an array without an index, or a scalar with index 1, yields nothing.
  int i = -1;
  auto br = lhs.find('[');
  if (br != std::string_view::npos) {
    name = lhs.substr(0, br);
    auto close = lhs.find(']', br);
    if (close == std::string_view::npos || !parse_index(lhs.substr(br + 1, close - br - 1), i))
      return std::nullopt;
  }
#define QUILLARY_GET_SCALAR(kind, fname) \
  if (name == #fname && i < 0) return show(s.fname);
  QUILLARY_CHAIN_SCALARS(QUILLARY_GET_SCALAR)
#undef QUILLARY_GET_SCALAR
#define QUILLARY_GET_ARRAY(kind, fname, first, last) \
  if (name == #fname && i >= first && i <= last) return show(s.fname[i]);
  QUILLARY_CHAIN_ARRAYS(QUILLARY_GET_ARRAY)
#undef QUILLARY_GET_ARRAY
  return std::nullopt;
}

}  // namespace quillary::core

/*
 * Reads CSV by feeding libcsv one physical line at a time, which is how a row learns the line it
 * starts on, and quotes single fields for writing. libcsv calls on_field and on_row, which share
 * one Collect: fields gather in its current row until on_row moves that into the result.
 */
#include "exchange/csv.h"

#include <csv.h>

#include <stdexcept>

namespace quillary::exchange {

namespace {

struct Collect {
  std::vector<CsvRow>* rows;
  CsvRow current;
  long start_line = 0;
};

void on_field(void* s, std::size_t len, void* data) {
  auto* c = static_cast<Collect*>(data);
  c->current.fields.emplace_back(s ? static_cast<const char*>(s) : "", s ? len : 0);
}

void on_row(int, void* data) {
  auto* c = static_cast<Collect*>(data);
  c->current.line = c->start_line;
  c->rows->push_back(std::move(c->current));
  c->current = CsvRow{};
}

// libcsv's parser states (csv.c): no row begun yet.
constexpr int kRowNotBegun = 0;

}  // namespace

char detect_delimiter(std::string_view text) {
  long comma = 0, semicolon = 0, tab = 0;
  bool quoted = false;
  for (char c : text) {
    // A doubled quote toggles twice and changes nothing; a line break inside quotes does not end
    // the first line.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    if (c == ',') ++comma;
    if (c == ';') ++semicolon;
    if (c == '\t') ++tab;
  }
  // On a tie for the highest count the comma comes first, then the semicolon, then the tab.
  if (semicolon > comma && semicolon >= tab) return ';';
  if (tab > comma && tab > semicolon) return '\t';
  return ',';
}

std::vector<CsvRow> parse_csv(std::string_view text, char delimiter) {
  std::vector<CsvRow> rows;
  csv_parser p;
  if (csv_init(&p, 0) != 0) throw std::runtime_error("out of memory");
  csv_set_delim(&p, static_cast<unsigned char>(delimiter));
  Collect c{&rows, {}, 0};
  long line = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    end = end == std::string_view::npos ? text.size() : end + 1;
    ++line;
    if (p.pstate == kRowNotBegun) c.start_line = line;
    if (csv_parse(&p, text.data() + pos, end - pos, on_field, on_row, &c) != end - pos) {
      csv_free(&p);
      throw std::runtime_error("line " + std::to_string(line) + ": " + csv_strerror(csv_error(&p)));
    }
    pos = end;
  }
  // libcsv's FIELD_BEGUN with a quote open: the text ended inside a quoted field.
  const bool unclosed = p.quoted && p.pstate == 2;
  // Delivers a last row that has no line break, and resets the parser, so `unclosed` is taken
  // before it.
  csv_fini(&p, on_field, on_row, &c);
  csv_free(&p);
  if (unclosed)
    throw std::runtime_error("the quoted field of line " + std::to_string(c.start_line) +
                             " is not closed before the end of the file");
  return rows;
}

void append_csv_field(std::string& out, std::string_view field, char delimiter) {
  // libcsv drops blanks around an unquoted field, so quotes are what keeps them when the file is
  // read again.
  bool quote = !field.empty() && (field.front() == ' ' || field.back() == ' ');
  for (char ch : field)
    if (ch == delimiter || ch == '"' || ch == '\n' || ch == '\r') quote = true;
  if (!quote) {
    out += field;
    return;
  }
  out += '"';
  for (char ch : field) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

}  // namespace quillary::exchange

// CSV files as RFC 4180 has them: fields in double quotes may hold the delimiter, doubled
// quotes and line breaks; the delimiter is a comma, semicolon or tab, found from the first
// line. Parsing is libcsv's (lenient about a stray quote inside an unquoted field, which it
// keeps as text); this module adds the line each row starts on and the end-of-file check.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillary::exchange {

struct CsvRow {
  long line = 0;  // the line of the file the row starts on (from 1)
  std::vector<std::string> fields;
};

// The delimiter of the first line: whichever of comma, semicolon and tab occurs most often
// outside quotes (a comma when none does).
char detect_delimiter(std::string_view text);

// Every row of the text (UTF-8, no byte-order mark); empty lines are no rows. Throws
// std::runtime_error when the text ends inside a quoted field, naming the line it opened on.
std::vector<CsvRow> parse_csv(std::string_view text, char delimiter);

// One field as a CSV writer puts it: in quotes (inner quotes doubled) when it holds the
// delimiter, a quote, a line break, or a blank at either end; as it is otherwise.
void append_csv_field(std::string& out, std::string_view field, char delimiter = ',');

}  // namespace quillary::exchange

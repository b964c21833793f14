// Sheet profiles: where a printer stream lands on today's paper. A profile is a small
// KEY=VALUE text file (profiles/NAME.profile) that a user can copy and edit:
//
//   paper=Letter | A4 | Legal | WIDTHxHEIGHT with units (8.5inx11in, 210mmx297mm)
//   top=0.5in, left=0.1875in   where the print line's first position and the form's first
//                              line stand on the sheet
//   lines_per_page=60          form length in lines at 6 per inch; the next line starts a
//                              new sheet (default 66, eleven inches)
//   label_columns, label_rows, label_width, label_height, column_pitch, row_pitch,
//   labels_left, labels_top    the sheet's labels (drawn as the outline of a preview);
//                              the grid starts at left, top unless labels_left/_top say
//   stream_column_chars=27     optional: the stream's label pitch in characters at 10 per
//                              inch (label width + gap); with column_pitch the k-th label
//                              column of the stream is moved onto the sheet's k-th column
//   stream_column_origin=0     optional: characters before the first label column's pitch
//                              starts; negative (-1) moves the line between two stream
//                              columns back into the gap before the next label column
//   stream_row_lines=6         optional: the stream's label row pitch in lines at 6 per inch;
//                              with row_pitch each row is moved onto the sheet's row
//
// Lengths carry their unit: in, mm or pt. Lines starting with # are comments.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillary::render {

struct SheetProfile {
  std::string name = "continuous";
  std::string description = "Plain continuous paper, 8.5 x 11 in";
  double paper_width_in = 8.5;
  double paper_height_in = 11.0;
  double top_in = 0;
  double left_in = 0;
  int lines_per_page = 66;
  // The label grid of the sheet (0 columns: plain paper).
  int label_columns = 0;
  int label_rows = 0;
  double label_width_in = 0;
  double label_height_in = 0;
  double column_pitch_in = 0;
  double row_pitch_in = 0;
  double labels_left_in = 0;
  double labels_top_in = 0;
  // How the stream's label grid maps onto the sheet's (0: positions are kept as printed).
  double stream_column_chars = 0;
  double stream_column_origin_chars = 0;
  double stream_row_lines = 0;

  // A print position of the stream (inches from the print line's start and from the top of
  // the form) as inches from the sheet's left and top edges.
  double sheet_x(double stream_x_in) const;
  double sheet_y(double stream_y_in) const;
  // The sheet's label rectangle (column, row from 0), inches from the sheet's edges.
  struct Rect {
    double x, y, w, h;
  };
  Rect label_rect(int column, int row) const;
};

// Parses a profile text; the error names the line and the fault.
struct ProfileResult {
  std::optional<SheetProfile> profile;
  std::string error;
};
ProfileResult parse_profile(const std::string& text, const std::string& name);

// The folders a profile is looked up in, first match wins: <data_dir>/profiles, then the
// installation's data/profiles (beside the executable, or QUILLARY_PROFILE_DIR).
std::vector<std::filesystem::path> profile_search_path(const std::filesystem::path& data_dir);
// Loads a profile by name ("letter-3x10") or by path (a name holding a slash or ending in
// .profile). "continuous" is built in when no file overrides it.
ProfileResult load_profile(const std::string& name_or_path, const std::filesystem::path& data_dir);
// The profile names found on the search path, sorted, for help texts.
std::vector<std::string> available_profiles(const std::filesystem::path& data_dir);

// A length with its unit ("0.5in", "12.9mm", "36pt") in inches; nothing when malformed.
std::optional<double> parse_length_in(const std::string& text);

}  // namespace quillary::render

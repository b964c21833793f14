// The word-processor interface file's name and closing bytes, shared by the label printer
// (which writes the file) and label screen 1 (which closes it when a series of single
// entries ends).
#pragma once

#include <string>

#include "core/session.h"

namespace quillary::core {

// "INTRFACE.DOC" for system 3, "INTRFACE.DAT" for all others.
std::string interface_file_name(int system);

// The bytes that close the file: CR for systems 4, 7, 8, 9, 10 and 12, LF after it for 8, 9,
// 10 and 12; system 11 ends its last field (18, LF) and, while entries were still coming,
// its record (5, LF); the end-of-file byte 26 for systems 8 and 10. Nothing for the others.
std::string interface_closing_bytes(int system, bool entries_ended);

// A series of single entries (the label printer's "ANOTHER" runs) shares one interface file,
// which the label screens close when the series ends: the closing bytes are appended to the
// file the series wrote (when `wp_file_wanted` is "Y"; a missing file is not created).
void finish_interface_series(Session& session);
// Ends a series: the file closed as above, then `index_reuse` "N", `single_entry` "N",
// `as_is_run`, `wp_names_listed`, `wp_header_flag` and `entry_found` 0.
void end_single_entry_series(Session& session);

}  // namespace quillary::core

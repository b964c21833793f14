// PARMLOG: prints the label run parameters of the chain state on the printer, as a record
// from which the same run can be set up again, then runs the third label screen again. It
// changes no chain-state field.
#pragma once

#include <string>
#include <vector>

#include "core/program.h"

namespace quillary::parmlog {

core::Next run_parmlog(core::Session& session);

// The log's lines (without line ends), each at most 79 characters.
std::vector<std::string> log_lines(const core::ChainState& state, const core::FieldNames& names,
                                   const std::string& date, const std::string& time);

// A text as a reader sees it: control bytes (escape, backspace, ...) written out as <ESC>,
// <BS>, <n>; a run of one control byte as <BS>x31. Other bytes stay as they are.
std::string readable(const std::string& text);

}  // namespace quillary::parmlog

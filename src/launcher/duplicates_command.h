// `quillary duplicates`: the near-duplicate report of a data set on the terminal or as a CSV
// file. It only reads the data set.
#pragma once

namespace quillary::launcher {

int duplicates_command(int argc, char** argv);

}  // namespace quillary::launcher

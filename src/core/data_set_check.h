// The check the main menu makes of a data set when it opens it: one line naming what is
// damaged and what mends it, so that a damaged file is never taken silently.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace quillary::core {

// Empty when the data set's files are sound: a master file of whole 255-byte entries, each
// ended by CR LF, that is a file of its own (not a symbolic link); a name index, additions
// file and account-number index of whole records that name entries of the master file
// only, with as many name-index records as the index-info line counts; a field-names file
// in the form the field-names program writes. Otherwise the line for the first fault found.
std::string data_set_damage(const platform::FileSystem& files, std::string_view data_set);

// The line when MENU.SET holds a line the settings cannot take (the defaults stand in
// for it); empty when it is sound or missing.
std::string settings_damage(const platform::FileSystem& files);

}  // namespace quillary::core

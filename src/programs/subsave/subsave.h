// SUBSAVE: copies the entries of the current selection, in the run's order, into a sub-file
// (a file in master-file format named by the user, with ".5" added) on the hard disk or on
// one or more diskettes, creating it or appending to it; then hands the run on to the
// printer side.
//
// A drive letter is the folder configured for it (QUILLARY_DRIVE_<letter>); the data
// directory is the hard disk, and "C:" stands for it unless drive C has a folder of its own.
// A "diskette" is the folder of its drive: a new diskette is the folder emptied or changed.
#pragma once

#include "core/program.h"

namespace quillary::subsave {

core::Next run_subsave(core::Session& session);

}  // namespace quillary::subsave

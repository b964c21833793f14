// The addressee-title help (F6 on the entry screens of data entry and of Option 2): the codes
// "A" to "Z" with their prefixes, the user's titles among them, and the code typed there.
#pragma once

#include "core/screen_conventions.h"
#include "core/session.h"

namespace quillary::core {

// The colours of the help: its texts, and the blinking "UPPER-CASE " of the prompt.
struct TitleHelpColours {
  Colour help;
  Colour upper_case;
};

// Shows the help and reads the code at row 19, column 77, where `old_code` stands first:
// the new code is the character standing there afterwards (Enter alone keeps the old code,
// only the first typed character counts). The caller redraws its own screen afterwards.
char title_code_help(Session& session, char old_code, const TitleHelpColours& palette);

}  // namespace quillary::core

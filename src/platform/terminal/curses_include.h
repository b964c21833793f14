// The one place that pulls in curses, with its wide-character interface switched on.
// term.h is left out on purpose: it defines a macro for every terminal capability name.
#pragma once

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

// curses defines these as macros; they would clash with ordinary names elsewhere.
#undef timeout
#undef clear
#undef erase
#undef move
#undef refresh

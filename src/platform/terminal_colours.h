// How a cell of the in-memory screen looks in the terminal: the one place
// that turns a screen cell (byte and colour attribute) into a curses cell.
// The console numbers its 16 colours as the PC text screen did (1 blue,
// 4 red, 6 brown, 8 dark grey ...), which is not the terminal's order, so the
// colours are mapped by meaning; a terminal with only 8 colours shows the
// light ones as bold.
#pragma once

#include <curses.h>

#include "platform/console.h"

namespace quillmere {

// After curses has started: prepares the colours the terminal offers.
void start_terminal_colours();

chtype terminal_cell(ScreenCell cell);

}  // namespace quillmere

// The strings of the terminal description that the front end writes itself,
// outside curses' screen updates: the picture must stay on the terminal's
// main screen after the program ends (not vanish with an alternate screen),
// and the terminal must be left as a shell expects it, even from a signal
// handler. Kept apart because the description's names are macros.
#pragma once

#include <string>

namespace quillmere {

// After curses has started and before its first update: keeps curses from
// entering the alternate screen (it does so with its first update) and from
// leaving it at the end.
void keep_picture_on_main_screen();

// Plain attributes, a visible cursor and the keypad back in its normal mode.
std::string normal_modes_sequence();

// Moves the cursor to a 0-based row and column.
std::string cursor_address_sequence(int row, int column);

// Erases from the cursor to the end of the screen.
std::string clear_to_screen_end_sequence();

}  // namespace quillmere

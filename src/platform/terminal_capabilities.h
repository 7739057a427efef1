// What the front end asks of the terminal description itself, outside
// curses' screen updates: whether the terminal can be driven at all, the
// strings that keep the picture on the terminal's main screen (it must not
// vanish with an alternate screen when the program ends), and those that
// leave the terminal as a shell expects it, even from a signal handler. Kept
// apart because the description's names are macros.
#pragma once

#include <string>

namespace quillmere {

// Before curses starts: why the terminal that TERM names cannot show the
// game (unknown, or unable to place the cursor), or an empty text when it
// can. Writes nothing to the terminal.
std::string terminal_unusable();

// Right after curses' first update, which switches to the alternate screen
// where the description has one: the bytes that switch back and put the
// cursor where curses believes it stands. Curses is kept from switching
// again, at the end or ever.
std::string stay_on_main_screen();

// Plain attributes, a visible cursor and the keypad back in its normal mode.
std::string normal_modes_sequence();

// Moves the cursor to a 0-based row and column.
std::string cursor_address_sequence(int row, int column);

// Erases from the cursor to the end of the screen.
std::string clear_to_screen_end_sequence();

}  // namespace quillmere

// How a cell of the in-memory screen looks in the terminal: the one place
// that turns a screen cell (byte and colour attribute) into a curses cell,
// and the one that puts such cells on the terminal's screen.
// The console numbers its 16 colours as the PC text screen did (1 blue,
// 4 red, 6 brown, 8 dark grey ...), which is not the terminal's order, so the
// colours are mapped by meaning. What the terminal offers decides the rest:
// - 16 colours or more: every colour as it is;
// - 8 colours: the light ones in bold, and dark grey as faint light grey,
//   since the usual bold black is black on black in many terminals;
// - no colours, or NO_COLOR set to anything: attributes alone, bold for the
//   light colours (pieces, brackets, "GAME OVER") and faint for dark grey
//   (empty cells, the title), so the glyphs carry the picture; a cell on
//   another background than black (a mark a player switched on) in reverse.
// The picture keeps its own background. The rows outside it stand on the
// terminal's own background wherever the terminal has one, so that what the
// front end writes and erases there looks as the shell's own lines do, on a
// light background as on a dark one.
#pragma once

#include "platform/console.h"
#include "platform/terminal_layout.h"

namespace quillmere {

// After curses has started: prepares the colours the terminal offers, or
// none when the user asked for none.
void start_terminal_colours();

// What stands behind a row: the picture's own colours, or the terminal's.
enum class Backdrop { PICTURE, TERMINAL };

// Puts a row of width cells (at most WIDEST_INFO_ROW) on a 1-based row of
// the terminal's screen, to be shown by its next refresh.
void show_terminal_row(int row, const ScreenCell* cells, Backdrop backdrop, int width = SCREEN_COLUMNS);

}  // namespace quillmere

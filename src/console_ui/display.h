// The fixed picture of the game on the 80 x 25 screen: where each cell
// stands, how a cell is drawn, the bracket cursor, cell names on screen, the
// title, the status line, the error beep and the blinking of a move before it
// is played. The move log (history.h) and the turn line (turn_input.h) use
// these routines.
#pragma once

#include <cstdint>

#include "engine/board.h"

namespace quillmere {

// The players' glyphs are the engine's player_glyph.
extern const std::uint8_t player_colour[PLAYERS];  // 10, 12, 9

// Screen column and row of the cell that locate_cell last located; draw_cell
// and draw_cursor_brackets draw there.
extern std::int8_t screen_x;
extern std::int8_t screen_y;

void locate_cell(Cell cell);
void draw_cell(std::uint8_t content);
void draw_cursor_brackets(bool on);
void bracket_cell(Cell cell, bool on);  // locate_cell, then draw_cursor_brackets
void write_cell_name(Cell cell);
void write_text(const char* text);  // at the console cursor, in the current colour
void draw_screen();
void draw_status_line();
void error_beep();
void flash_move();  // blinks the move in move_from / move_to when animate_moves is on

// Installs locate_cell + draw_cell as the engine's redraw hook.
void install_board_redraw();

}  // namespace quillmere

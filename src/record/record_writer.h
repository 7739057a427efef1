// Saving the game as a game record: a comment line, an empty line, then the
// recorded line of moves (taken-back moves included), three numbered moves to
// a line, every line ended by CR LF. Saving changes nothing in the game.
#pragma once

#include "engine/board.h"

namespace quillmere {

void save_game();  // F2: asks for the path and the comment

// Writes the two-character name of a cell (two blanks for a clone's source,
// "--" for a pass) at text_length in the text buffer.
void append_cell_name(Cell cell);

}  // namespace quillmere

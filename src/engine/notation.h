// Move text, as the tools, the session file and the tests write a move:
// "B2" a clone, "A5-C5" a jump, "--" a pass; and the same text read back.
// (The screen's move log and the game record lay moves out in fields of
// their own, from the same two-character cell names of board.h.)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/moves.h"

namespace quillmere {

std::string move_text(Cell from, Cell to);

// The cell of the hexagon named "A1" .. "I9" (a blocked cell included:
// the name says nothing of the board); NO_CELL for any other text.
Cell cell_named(std::string_view name);

// The move a text written by move_text stands for; nothing for any other
// text. Whether the move is legal is the reader's to check.
std::optional<Move> read_move_text(std::string_view text);

}  // namespace quillmere

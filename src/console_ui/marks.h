// The marks that a player switches on with Ctrl-T (show_marks): the cells of
// the last move, and the empty cells that a chosen piece can clone to and
// jump to, each on a background colour that the specified picture never
// uses. A cell is drawn on the mark it has here (draw_cell asks), and the
// marks change only through mark_cells, which draws every cell whose mark
// changes; with the marks off no cell has one, and the picture is exactly
// the specified one.
#pragma once

#include <cstdint>

#include "engine/board.h"

namespace quillmere {

// The background a cell is drawn on: BLACK for an unmarked cell.
std::uint8_t mark_background(Cell cell);

// The marks for the position and move history as they stand, with the piece
// chosen for a move (NO_CELL for none); the cells whose marks change are
// drawn again. Nothing is drawn while the marks are off and stay off.
void mark_cells(Cell chosen);

// Every mark forgotten without drawing, for a screen about to be drawn
// anew.
void forget_marks();

}  // namespace quillmere

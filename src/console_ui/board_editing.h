// Editing the position at move 0, cell by cell at the board cursor, before
// the first move: Ins puts a piece on or passes it to the next player, Del
// takes it off or blocks and unblocks an empty cell. Every counter stays
// exact, so the rules, the display and the computer play an edited position
// as they play the standard one. Any recorded line of moves is forgotten.
#pragma once

namespace quillmere {

void edit_insert();  // Ins: empty or blocked -> "s" -> "o" -> "x" -> "s" ...
void edit_delete();  // Del: piece -> empty, empty -> blocked, blocked -> empty

}  // namespace quillmere

// The thinking display: while the computer searches, each iteration writes
// its depth and the move it found on rows 12 and 13 in dark grey, when the
// show_thinking setting (switched by Ctrl-A) is on. The line stays on screen
// after the search until something else clears it.
#pragma once

#include <cstdint>

#include "engine/board.h"

namespace quillmere {

extern std::uint8_t show_thinking;

// Clears rows 13 and 12 and leaves the cursor at column 1 of row 12.
void start_thinking_line();
// One iteration's entry: "<depth>:" before the search, the move after it
// (a clone as its destination, a jump as source and destination) and a blank.
void show_thinking_depth(int depth);
void show_thinking_move(Cell from, Cell to);

}  // namespace quillmere

// Counters recomputed from the board alone, by their definitions, for
// checking the incrementally kept ones. Deliberately plain: it walks the
// hexagon by row and column and knows nothing of the engine's tables.
#pragma once

#include <string>

namespace quillmere::testing {

// Compares every counter of the global position with a direct scan of its
// board; returns a description of the first differences, or "" when exact.
std::string counter_differences();

// The legal moves of a player counted directly on the board.
int count_legal_moves(int player);

}  // namespace quillmere::testing

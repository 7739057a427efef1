// Move-path counting from the current position, for checking the rules
// engine and its move list: the number of move sequences of exactly `depth`
// moves. A player without a legal move has exactly one, the pass; a
// finished position (no player can move) has none.
#pragma once

#include <cstdint>

namespace quillmere {

std::uint64_t perft(int depth);

}  // namespace quillmere

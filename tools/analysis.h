// What the computer makes of one position, searched as a fresh program would
// search it for a computer seat: the move, the score registers, the
// principal variation and the number of search nodes.
#pragma once

#include <cstdint>
#include <string>

namespace quillmere {

struct Analysis {
  bool has_move;  // false when the side to move must pass: nothing is searched
  std::string move;
  std::uint16_t score_mover, score_next, score_prev;
  std::string principal_variation;
  std::uint64_t nodes;
};

// Searches the current position at the level (1..16), from a zero-filled
// search state.
Analysis analyse_position(int level);

}  // namespace quillmere

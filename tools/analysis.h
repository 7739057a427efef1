// What a computer player makes of one position, asked as a fresh program
// would ask it for a computer seat: the move, the depth and the nodes, and
// for the classic search its score registers and principal variation.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "computer/door.h"

namespace quillmere {

struct Analysis {
  MoveChoice choice;  // choice.searched false: the side passes, nothing is searched
  std::string move;
  // The classic search's alone.
  std::uint16_t score_mover, score_next, score_prev;
  std::string principal_variation;
};

// Searches the current position from a fresh state of every player.
Analysis analyse_position(const ComputerPlayer& player);

// As the analyse subcommand prints it: "move", then "scores" and "pv" for
// the classic search or "depth" for the others, then "nodes"; a pass is
// "move --" and "nodes 0".
void print_analysis(const ComputerPlayer& player, const Analysis& analysis, std::FILE* out);

}  // namespace quillmere

// What must hold after any load, whatever the file held: the counters match
// the board; the recorded line ends right behind the position; every seat
// is a person's; the side to move follows from the number of moves; every
// recorded move was legal when it was played (or a pass); and taking all
// moves back and replaying them gives exactly the start and the loaded
// position again.
#pragma once

#include <string>

#include "engine/position.h"

namespace quillmere::testing {

// "" when all holds, else a description of the first fault. Leaves the game
// as it found it.
std::string loaded_game_faults(const Position& start);

}  // namespace quillmere::testing

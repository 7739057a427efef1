// Loading a game record: the game goes back to move 0 and the file's moves
// are replayed on it, as far as they are correctly numbered and legal. All
// seats are then played by persons.
#pragma once

#include "record/record_file.h"

namespace quillmere {

FileOutcome load_game();  // F3: asks for the path

}  // namespace quillmere

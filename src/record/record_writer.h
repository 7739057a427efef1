// Saving the game as a game record (record_format.h): the comment typed at
// the prompt, then the recorded line of moves, taken-back moves included.
// Saving changes nothing in the game.
#pragma once

#include "record/record_file.h"

namespace quillmere {

FileOutcome save_game();  // F2: asks for the path and the comment

}  // namespace quillmere

// The whole game as the link sends it (wire::Game): the position at move 0,
// the recorded line and the move it stands at, taken from the game in play,
// and the game in play set to one that came.
#pragma once

#include <string>

#include "together/protocol.h"

namespace quillmere {

// The game in play, without its serial (the room gives it). Only where the
// game stands still.
wire::Game game_snapshot();

// Whether the later game is the earlier one and one move more: the moves
// played before stay, and nothing is recorded beyond the new one.
bool one_move_on(const wire::Game& earlier, const wire::Game& later);

// The game in play becomes the one that came, drawn anew, if every move of
// its line is one the game's own rules let it record; otherwise the game
// stays as it was. Gives "" or which move was refused.
std::string take_up_snapshot(const wire::Game& game);

// Whether the move in the move registers may be played by the side to move
// in a game that came from the host: as a record could hold it (a pass even
// where the side has a move), and with room in the history.
bool recorded_move_fits();

}  // namespace quillmere

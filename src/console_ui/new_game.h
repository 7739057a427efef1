// A new game within the run. Ctrl-N asks for one on the information line and,
// pressed again within NEW_GAME_WINDOW_MS, begins it: whoever keeps the game
// is told first (game_watch.h), so that the game before stays kept; then the
// board of the start, an empty history and the picture drawn anew, with the
// seats and the settings as they are.
#pragma once

#include <cstdint>

namespace quillmere {

inline constexpr std::uint64_t NEW_GAME_WINDOW_MS = 3000;

void ask_for_new_game();  // Ctrl-N

// The board of the start with player 0 to move, an empty history, the
// cursor on the centre and the picture drawn: how every run begins too.
void set_up_game();

}  // namespace quillmere

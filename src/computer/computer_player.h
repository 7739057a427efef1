// The computer player: think(level) searches the current position one ply
// deeper per iteration up to the level and leaves its move in the move
// registers. The search state (score registers, principal-variation table,
// remembered moves) lives for the whole run; the game never clears it.
#pragma once

#include <cstdint>

#include "computer/evaluation.h"
#include "computer/search.h"
#include "computer/thinking_display.h"

namespace quillmere {

inline constexpr int MIN_LEVEL = 1;
inline constexpr int MAX_LEVEL = MAX_PLIES;

// Iterations 1 .. level plies; stops early, after an iteration, when a key is
// waiting, and leaves the key unread. The side to move must have a legal move.
// on_iteration, when given, hears of each iteration that finished.
void think(std::int16_t level, void (*on_iteration)(int depth) = nullptr);

// The plies of the deepest iteration of the current or last think that has
// finished; 0 before the first. For the progress the door tells while it
// thinks.
extern std::int16_t deepest_finished_depth;

// Zero-fills the search state as it is at program start, so that a tool can
// question the computer about a position as a fresh program would (through
// the door's start_fresh). The game never calls it.
void reset_search_state();

}  // namespace quillmere

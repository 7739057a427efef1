// The strong computer player. It searches the engine's current position on a
// compact position of its own (bit_position.h), deepening one ply at a time
// until its budget (a time or a number of nodes) is spent, with a fixed-size
// transposition table and move ordering by the table's move and history
// counts. Two ways of treating the opponents are kept for comparison by
// matches: paranoid search (they cooperate against the mover) and best-reply
// search (only the opponent with the strongest reply moves). Nothing is
// allocated while it searches; a waiting key stops it at once. It is reached
// through the computer's door (computer/door.h), and keeps its counts to
// itself.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace quillmere {

enum class StrongMethod : std::uint8_t { PARANOID, BEST_REPLY };

// The method that matches chose: the one the game and the tool call "strong".
inline constexpr StrongMethod STRONG_METHOD = StrongMethod::PARANOID;

// What a search may spend: milliseconds on the budget clock, or a number of
// nodes, which no clock or machine can change.
struct StrongBudget {
  enum class Unit : std::uint8_t { MILLISECONDS, NODES } unit;
  std::uint64_t amount;
};

struct StrongResult {
  int depth;  // plies of the last iteration that finished
  std::uint64_t nodes;
  bool stopped_by_key;
};

// Called after each finished iteration with its depth.
using IterationHook = void (*)(int depth);

// The side to move must have a legal move. Leaves the move in the move
// registers. A time budget returns within the budget plus the time of one
// look at the clock (a thousand nodes or so); a node budget searches exactly
// that many nodes, unless the search ends sooner because the move is forced,
// the game is won or the deepest depth is reached. When a key stops it the
// key stays unread and the registers hold the best move found so far.
StrongResult strong_think(StrongBudget budget, StrongMethod method = STRONG_METHOD,
                          IterationHook on_iteration = nullptr);

// The search under way, or the last one: the depth it has finished and the
// nodes it has searched so far.
StrongResult strong_progress();

// Clears what one search leaves to the next (the transposition table and
// the history counts), so that a search depends only on the moves of its own
// game since this call.
void reset_strong_state();

// The clock that time budgets are measured on: the platform's steady clock
// until a test or a match installs one of its own.
void install_strong_clock(MicrosecondClock clock);

}  // namespace quillmere

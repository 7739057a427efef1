// The one door into the computer. Whoever wants a computer's move (the
// game's computer seats; the tool's analyse, selfplay, match and bench)
// names a player (player.h) and asks here. The door keeps the pass rule
// (a side without a legal move passes and nothing is searched), runs the
// player's search, tells how far a search has come through one interface
// whichever player searches, and knows what each search carries from one
// move to the next.
#pragma once

#include <cstdint>

#include "computer/player.h"
#include "engine/board.h"
#include "platform/clock.h"

namespace quillmere {

// The computer plays by itself no further than this move, leaving the last
// moves that the history can hold to persons; the tool's games end there.
inline constexpr int LAST_COMPUTER_MOVE = 250;

// Told of a search while it runs; any of them may be left out.
struct ThinkingWatch {
  void (*search_begins)() = nullptr;           // a search starts (never for a pass)
  void (*depth_reached)(int depth) = nullptr;  // an iteration of that many plies finished
  void (*search_ends)() = nullptr;
};

struct MoveChoice {
  Cell from, to;
  bool searched;  // false: the side had no legal move and passes
  int depth;      // plies of the deepest iteration that finished
  std::uint64_t nodes;
};

// The player's move for the side to move, also left in the move registers.
// A waiting key stops the search early (the key stays unread), as it stops
// each search.
MoveChoice choose_move(const ComputerPlayer& player, const ThinkingWatch& watch = {});

// How far the search under way, or the last one, has come: the plies of
// the deepest iteration it finished and the nodes it has searched.
struct ThinkingProgress {
  int depth;
  std::uint64_t nodes;
};
ThinkingProgress thinking_progress();
// Its speed over the time it has taken so far (more than 0).
double nodes_per_second(const ThinkingProgress& progress, std::uint64_t elapsed_ms);

// Every player as a fresh program has it: nothing that earlier searches
// left steers the next one. The tool starts each game and each analysis so,
// so that no result depends on what the process searched before; the game
// never does (its searches carry their tables over, as specified).
void start_fresh();

// The clock that time budgets are measured on (the platform's steady clock
// until one is installed).
void install_budget_clock(MicrosecondClock clock);

}  // namespace quillmere

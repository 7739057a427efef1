// The strong computer player, chosen instead of the level search by a
// command-line flag. It searches the engine's current position on a compact
// position of its own (bit_position.h), deepening one ply at a time until its
// time budget is spent, with a fixed-size transposition table and move
// ordering by the table's move and history counts. Two ways of treating the
// opponents are kept for comparison by matches: paranoid search (they
// cooperate against the mover) and best-reply search (only the opponent with
// the strongest reply moves). Nothing is allocated while it searches; a
// waiting key stops it at once.
#pragma once

#include <cstdint>

namespace quillmere {

enum class StrongMethod : std::uint8_t { PARANOID, BEST_REPLY };

// The method that matches chose: the one the game and the tool call "strong".
inline constexpr StrongMethod STRONG_METHOD = StrongMethod::PARANOID;

struct StrongResult {
  int depth;  // plies of the last iteration that finished
  std::uint64_t nodes;
  bool stopped_by_key;
};

// Called after each finished iteration with its depth.
using IterationHook = void (*)(int depth);

// The side to move must have a legal move. Leaves the move in the move
// registers; returns within the budget plus the time of one look at the clock
// (a thousand nodes or so). When a key stops it the key stays unread and the
// registers hold the best move found so far.
StrongResult strong_think(unsigned budget_ms, StrongMethod method = STRONG_METHOD,
                          IterationHook on_iteration = nullptr);

// The clock that budgets are measured on, in microseconds: the platform's
// steady clock until a test installs one of its own.
using MicrosecondClock = std::int64_t (*)();
void install_strong_clock(MicrosecondClock clock);

}  // namespace quillmere

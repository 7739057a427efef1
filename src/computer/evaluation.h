// Scoring of positions for all three players at once, from each player's
// counts (pieces, enclosed pieces, legal moves): the counters of the rules
// engine, or those the search keeps with its own position; never from the
// board. Values are 16-bit words compared unsigned, larger is better;
// negation is 65536 - x. No rule here produces 0, which the search keeps for
// "no value found yet". The result goes into the three score registers,
// relative to side_to_move.
#pragma once

#include <cstdint>

#include "engine/moves.h"
#include "engine/position.h"

namespace quillmere {

using Value = std::uint16_t;

// The search's result registers: the values of the side to move, of the
// player after it and of the player before it (the one who just moved).
extern Value score_mover;
extern Value score_next;
extern Value score_prev;

inline constexpr Value EVEN_VALUE = 0x8000;          // even material and mobility
inline constexpr Value SHARED_WIN_VALUE = 0x7FFF;    // first place shared at the end
inline constexpr int FINISHED_GAME_MARGIN = 64;      // keeps every final value non-zero

constexpr Value negate(Value v) { return static_cast<Value>(-v); }

// Stores the three players' values relative to the side to move.
inline void set_scores(const Value (&value)[PLAYERS], std::uint8_t mover) {
  score_mover = value[mover];
  score_next = value[next_player(mover)];
  score_prev = value[previous_player(mover)];
}

// Material (an enclosed piece counts twice: no move can take it) in the high
// byte, mobility below it.
constexpr int standing(int pieces, int enclosed, int moves) { return (pieces + enclosed) * 256 + moves; }

// An unfinished position, from the standings of the side to move, of the
// player after it and of the one before it. The pair value of a over b is
// ((material a - material b + 128) * 256 + moves a - moves b) mod 65536,
// that is standing a - standing b + 32768, and each player is judged by the
// worse of its two pair values. With material at most 122 and moves at most
// 255 the difference of two standings stays within +-31487, so no pair value
// wraps and the worse one is the one against the stronger opponent.
struct Standings {
  int mover, next, prev;
};

// The value of the player with standing `own` against the others'.
constexpr Value standing_value(int own, int other, int another) {
  return static_cast<Value>(own - (other > another ? other : another) + EVEN_VALUE);
}

inline void score_standings(const Standings& s) {
  score_mover = standing_value(s.mover, s.next, s.prev);
  score_next = standing_value(s.next, s.prev, s.mover);
  score_prev = standing_value(s.prev, s.mover, s.next);
}

// A position no player can move in: only the piece counts matter. A sole
// leader beats every unfinished position and prefers a larger lead, a shared
// first place ranks like an even position, and the others are worse than any
// unfinished position, less so the closer they came to the leader.
inline void score_finished_counts(const std::uint8_t* pieces, std::uint8_t mover) {
  int top = 0, leaders = 0;
  for (int p = 0; p < PLAYERS; ++p)
    if (pieces[p] > top) top = pieces[p];
  int runner_up = 0;
  for (int p = 0; p < PLAYERS; ++p) {
    if (pieces[p] == top) ++leaders;
    else if (pieces[p] > runner_up) runner_up = pieces[p];
  }
  Value value[PLAYERS];
  for (int p = 0; p < PLAYERS; ++p) {
    if (pieces[p] != top)
      value[p] = static_cast<Value>(pieces[p] - top + FINISHED_GAME_MARGIN);
    else if (leaders > 1)
      value[p] = SHARED_WIN_VALUE;
    else
      value[p] = static_cast<Value>(top - runner_up - FINISHED_GAME_MARGIN);
  }
  set_scores(value, mover);
}

// The same two rules on the rules engine's position.
inline void evaluate_leaf() {
  const auto of = [](int p) {
    return standing(position.piece_count[p], position.enclosed_count[p], position.move_count[p]);
  };
  const std::uint8_t mover = position.side_to_move;
  score_standings({of(mover), of(next_player(mover)), of(previous_player(mover))});
}
inline void score_finished_game() { score_finished_counts(position.piece_count, position.side_to_move); }

}  // namespace quillmere

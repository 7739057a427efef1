// Scoring of positions for all three players at once, from the counters the
// rules engine keeps (pieces, enclosed pieces, legal moves) and never from
// the board. Values are 16-bit words compared unsigned, larger is better;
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
inline constexpr int MATERIAL_OFFSET = 128;          // keeps the high byte positive
inline constexpr int FINISHED_GAME_MARGIN = 64;      // keeps every final value non-zero

constexpr Value negate(Value v) { return static_cast<Value>(-v); }

namespace detail {

constexpr Value pair_value(int material_a, int material_b, int moves_a, int moves_b) {
  return static_cast<Value>((material_a - material_b + MATERIAL_OFFSET) * 256 + moves_a - moves_b);
}

constexpr Value smaller(Value a, Value b) { return a < b ? a : b; }

// Stores the three players' values relative to the side to move.
inline void set_scores(const Value (&value)[PLAYERS], std::uint8_t mover) {
  score_mover = value[mover];
  score_next = value[next_player(mover)];
  score_prev = value[previous_player(mover)];
}

}  // namespace detail

// An unfinished position: each player is judged by the worse of its two
// comparisons, material (an enclosed piece counts twice, no move can take
// it) in the high byte and mobility added as a signed amount.
inline void evaluate_leaf() {
  const Position& pos = position;
  int material[PLAYERS];
  for (int p = 0; p < PLAYERS; ++p) material[p] = pos.piece_count[p] + pos.enclosed_count[p];
  const Value v01 = detail::pair_value(material[0], material[1], pos.move_count[0], pos.move_count[1]);
  const Value v12 = detail::pair_value(material[1], material[2], pos.move_count[1], pos.move_count[2]);
  const Value v20 = detail::pair_value(material[2], material[0], pos.move_count[2], pos.move_count[0]);
  const Value value[PLAYERS] = {detail::smaller(v01, negate(v20)),
                                detail::smaller(v12, negate(v01)),
                                detail::smaller(v20, negate(v12))};
  detail::set_scores(value, pos.side_to_move);
}

// A position no player can move in: only the piece counts matter. A sole
// leader beats every unfinished position and prefers a larger lead, a shared
// first place ranks like an even position, and the others are worse than any
// unfinished position, less so the closer they came to the leader.
inline void score_finished_game() {
  const std::uint8_t* pieces = position.piece_count;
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
  detail::set_scores(value, position.side_to_move);
}

}  // namespace quillmere

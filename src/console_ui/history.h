// The move history and the move log window. Every move really played goes
// through commit_move, which makes it, records it with its capture masks and
// logs it; take_back_move undoes the last one. Taken-back moves stay recorded
// (up to the end mark) so that they can be replayed.
#pragma once

#include <cstdint>

#include "computer/player.h"
#include "engine/board.h"

namespace quillmere {

inline constexpr int HISTORY_SIZE = 256;
inline constexpr Cell HISTORY_END = 0;  // in history_to: the end of the recorded line
// The end mark needs an entry of its own behind the last recorded move.
inline constexpr int MAX_MOVES = HISTORY_SIZE - 1;

extern std::uint16_t move_number;  // moves played to reach the position
extern Cell history_to[HISTORY_SIZE];
extern Cell history_from[HISTORY_SIZE];
extern std::uint8_t history_mask_next[HISTORY_SIZE];
extern std::uint8_t history_mask_prev[HISTORY_SIZE];

// Each seat as it played its last move before the game was over: a
// person's (level 0) or the computer's level and kind. The seats of a game
// at its end go back to persons; the information line names them so.
struct PlayedSeat {
  std::uint8_t level;
  PlayerKind kind;
};
extern PlayedSeat seat_played[PLAYERS];

// No further move can be recorded: a move played now would leave no room
// for the end mark.
inline bool history_full() { return move_number >= MAX_MOVES; }

// An empty history at move 0, no seat having played.
void clear_history();

void commit_move();     // plays move_from / move_to for side_to_move, records and logs it
void take_back_move();  // only when move_number > 0
void write_log_line(std::int16_t number);

}  // namespace quillmere

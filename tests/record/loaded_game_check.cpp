/*
 * Checks the game left in memory after a load against the given start position. It first checks
 * that the counters match the board, that every seat is a person's, that there is an end mark
 * right behind the current move and none before it, and that the side to move follows from the
 * move count. It then takes every move back and compares the result with the start. Next it
 * replays the recorded moves, checking each one for legality, and compares the result with the
 * loaded position. It returns the first fault found, or an empty string.
 */
#include "loaded_game_check.h"

#include <algorithm>
#include <cstring>

#include "console_ui/history.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "support/board_scan.h"
#include "support/random_play.h"

namespace quillmere::testing {

namespace {

// Compares every byte of the two positions, padding included.
bool same_position(const Position& a, const Position& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool is_legal_now(Cell from, Cell to) {
  if (from == NO_CELL && to == MOVE_PASS) return true;  // a record may pass at any time
  // Any other move must match, by both cells, one of the legal moves from the current position.
  const auto moves = legal_moves();
  return std::any_of(moves.begin(), moves.end(),
                     [&](const PlayedMove& move) { return move.from == from && move.to == to; });
}

}  // namespace

std::string loaded_game_faults(const Position& start) {
  const std::string counters = counter_differences();
  if (!counters.empty()) return "counters: " + counters;
  for (std::uint8_t level : level_of)
    if (level != PERSON) return "a seat is left to the computer";
  // The short-circuit keeps history_to from being read past its end when move_number has reached
  // HISTORY_SIZE.
  if (move_number >= HISTORY_SIZE || history_to[move_number] != HISTORY_END)
    return "no end mark behind move " + std::to_string(move_number);
  for (int i = 0; i < move_number; ++i)
    if (history_to[i] == HISTORY_END) return "end mark inside the line at " + std::to_string(i);
  if (position.side_to_move != (start.side_to_move + move_number) % PLAYERS)
    return "side to move does not follow from the moves";

  // Saved because taking back lowers move_number and changes the position, and both are needed to
  // check the replay.
  const Position loaded = position;
  const std::uint16_t moves = move_number;
  while (move_number > 0) take_back_move();
  if (!same_position(position, start)) return "taking all back does not give the start";
  while (move_number < moves) {
    // commit_move takes no arguments, so move_from and move_to are set from the recorded line
    // before each call.
    move_from = history_from[move_number];
    move_to = history_to[move_number];
    if (!is_legal_now(move_from, move_to)) return "illegal move " + std::to_string(move_number + 1);
    commit_move();
  }
  if (!same_position(position, loaded)) return "replaying does not give the loaded position";
  return "";
}

}  // namespace quillmere::testing

// A second, deliberately plain transcription of the three-player search and
// its iterative deepening, for checking the computer player's fast one: own
// tables and registers, a loop over every cell, the engine's own search_push
// and search_pop, and a trace of every node's bounds. It shares with the
// computer player only the engine and the installed host's key_waiting.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/board.h"

namespace quillmere::testing {

struct NodeCall {
  int ply;
  std::uint16_t floor, cutoff, relay;
};

struct ReferenceSearch {
  static constexpr int PLIES = 16;
  Cell pv_from[PLIES][PLIES] = {};
  Cell pv_to[PLIES][PLIES] = {};
  Cell remembered_from[PLIES] = {};
  Cell remembered_to[PLIES] = {};
  std::uint16_t score[3] = {};  // mover, next, prev
  std::uint64_t nodes = 0;
  bool record_calls = false;
  std::vector<NodeCall> calls;

  // Leaves the move in the engine's move registers, as the computer does.
  void think(int level);
  void node(std::uint16_t floor, std::uint16_t cutoff, std::uint16_t relay);
  void evaluate();
  void score_finished();
};

}  // namespace quillmere::testing

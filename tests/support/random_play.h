// Random but reproducible changes to the global position: legal moves and
// their take-backs, and the editing operations (placing, removing, converting,
// blocking, unblocking). For checking that the counters stay exact.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/moves.h"

namespace quillmere::testing {

// The legal moves of the side to move, by direct look at the board (a pass
// when there is none), without masks.
std::vector<PlayedMove> legal_moves();

class RandomPlay {
 public:
  explicit RandomPlay(unsigned seed) : random_(seed) {}

  // Plays a random legal move (or a pass) and remembers it for take_back.
  void play_move();
  // Takes back the last remembered move; false when there is none.
  bool take_back();
  // One random editing operation on a random cell; forgets the moves played
  // so far, since they can no longer be taken back.
  void edit();
  // One step of either kind, weighted towards moves.
  void step();

  const std::vector<PlayedMove>& played() const { return played_; }

 private:
  Cell random_cell();
  std::mt19937 random_;
  std::vector<PlayedMove> played_;
};

}  // namespace quillmere::testing

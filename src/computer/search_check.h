// A cross-check of the search's own position against the rules engine, for
// the tests: with search_cross_check set, the search also plays every move it
// tries on the engine's position (make_played_move, unmake_played_move) and
// compares the child it made, and every score it gave beyond the horizon,
// with what the engine's counters and evaluation say. Each disagreement is
// counted.
#pragma once

#include <cstdint>

#include "computer/search_board.h"

namespace quillmere {

extern bool search_cross_check;
extern std::uint64_t search_check_failures;

namespace search_check {

void compare_position(const search_board::SearchPosition& child);
// Against the score registers.
void compare_scores();

}  // namespace search_check
}  // namespace quillmere

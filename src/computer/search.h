// The three-player search: a depth-limited tree search in which the player to
// move at each node picks the move whose triple of values is best for itself.
// It prunes with three rotating bounds, tries first the move remembered for
// its ply, keeps a triangular principal-variation table and gives up quickly
// when a key is waiting. Its tables live for the whole run and are never
// cleared by the game: the move chosen can depend on earlier searches.
#pragma once

#include <cstdint>

#include "computer/evaluation.h"
#include "engine/board.h"
#include "engine/moves.h"

namespace quillmere {

inline constexpr int MAX_PLIES = SEARCH_STACK_SIZE;
// Nodes with at least this many plies left ask whether a key is waiting.
inline constexpr int KEY_CHECK_PLIES = 4;
// About every this many nodes the thinking display may show the search's
// progress: a few milliseconds apart, where a subtree below the key checks
// can take a large part of a second.
inline constexpr std::uint64_t PROGRESS_NODES = 1 << 16;
// The bounds of the root: 1 is the smallest value, its negation lies above
// every value an evaluation can give, so nothing cuts off before the root has
// a move.
inline constexpr Value ROOT_FLOOR = 1;
inline constexpr Value ROOT_CUTOFF = 65535;
inline constexpr Value ROOT_RELAY = 65535;

// Row r is written by nodes with plies_left r: column r their chosen move,
// columns r-1 .. 0 the continuation below it.
extern Cell pv_from[MAX_PLIES][MAX_PLIES];
extern Cell pv_to[MAX_PLIES][MAX_PLIES];
// The move a node at plies_left p tries first: the previous iteration's
// principal variation, or the last refutation or best move found at p.
extern Cell ply_best_from[MAX_PLIES];
extern Cell ply_best_to[MAX_PLIES];

// Every node searched: the positions beyond the horizon, which their parent
// scores without a node of their own, and nodes that stop on a key included.
// Readable between polls of the keyboard. No move depends on it: the door
// reads it only for the progress it tells.
extern std::uint64_t search_nodes;
// search_nodes when the progress was last shown; a count set back below it
// shows the progress at once.
extern std::uint64_t progress_shown_at;

// Searches the position below plies_left; leaves the node's triple in the
// score registers and, at the root, the chosen move in the move registers.
void search_node(Value floor, Value cutoff, Value relay);

}  // namespace quillmere

/*
 * Builds the unchecked search over the target's native cell sets: one SSE2 register where
 * available, otherwise 128-bit words counted with the built-in.
 */
#include "computer/search_tree.h"
#include "computer/search_variants.h"

namespace quillmere::search_board {

#ifdef QUILLMERE_VECTOR_CELLS
using NativeCells = VectorCells;
#else
using NativeCells = WideCells<NativeCount>;
#endif

void native_search(const SearchPosition& root, std::int16_t ply, Value floor, Value cutoff, Value relay) {
  search_tree<NativeCells, false>(root, ply, floor, cutoff, relay);
}

}  // namespace quillmere::search_board

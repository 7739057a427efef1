#include "computer/search_tree.h"
#include "computer/search_variants.h"

namespace quillmere::search_board {

void portable_search(const SearchPosition& root, std::int16_t ply, Value floor, Value cutoff, Value relay) {
  search_tree<PortableCells, false>(root, ply, floor, cutoff, relay);
}

SearchTree search_variant() {
#if defined(__x86_64__)
  // Built with POPCNT, which the baseline x86-64 processor lacks.
  static const SearchTree chosen = __builtin_cpu_supports("popcnt") ? native_search : portable_search;
  return chosen;
#else
  return native_search;
#endif
}

}  // namespace quillmere::search_board

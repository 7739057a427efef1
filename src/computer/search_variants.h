// The search tree compiled twice: once for the target's fast sets (on
// x86-64 an SSE2 register and the POPCNT instruction, in a translation unit
// built for it and chosen at run time when the processor has POPCNT) and
// once with the portable sets, which give the same results anywhere.
#pragma once

#include <cstdint>

#include "computer/search_board.h"

namespace quillmere::search_board {

using PortableCells = WideCells<PortableCount>;

using SearchTree = void (*)(const SearchPosition& root, std::int16_t ply, Value floor, Value cutoff,
                            Value relay);

void native_search(const SearchPosition& root, std::int16_t ply, Value floor, Value cutoff, Value relay);
void portable_search(const SearchPosition& root, std::int16_t ply, Value floor, Value cutoff, Value relay);

// The faster one this processor can run.
SearchTree search_variant();

}  // namespace quillmere::search_board

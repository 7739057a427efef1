// The search tree compiled twice: once with the processor's bit-count
// instruction (on x86-64 a translation unit built for it, chosen at run time
// when the processor has it) and once with the portable counter.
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

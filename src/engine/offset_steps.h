// The neighbour and jump offset tables as parameter packs, so that a step
// over a cell's neighbours or jump cells expands into straight-line code, one
// copy per offset in the order of the tables, with the offset a constant.
// Used by the piece operations and by the search's own copies of them.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "engine/board.h"

namespace quillmere {

template <int... Offsets>
struct OffsetList {};
using NeighbourSteps = OffsetList<-11, -10, -1, +11, +10, +1>;
using JumpSteps = OffsetList<-22, -21, -20, -12, -9, -2, +22, +21, +20, +12, +9, +2>;

template <int... Offsets, class Step>
inline __attribute__((always_inline)) void for_each_offset(OffsetList<Offsets...>, Step step) {
  (step(std::integral_constant<int, Offsets>{}), ...);
}

namespace detail {
template <int... Offsets, std::size_t N>
constexpr bool same_offsets(OffsetList<Offsets...>, const std::array<int, N>& table) {
  const int listed[] = {Offsets...};
  if (sizeof...(Offsets) != N) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (listed[i] != table[i]) return false;
  return true;
}
}  // namespace detail
static_assert(detail::same_offsets(NeighbourSteps{}, NEIGHBOUR_OFFSETS));
static_assert(detail::same_offsets(JumpSteps{}, JUMP_OFFSETS));

}  // namespace quillmere

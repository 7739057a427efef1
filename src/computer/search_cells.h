// Sets of cells for the search: bit i of a 128-bit word stands for cell
// FIRST_CELL + i. The stride-10 layout keeps an off-board cell between the
// rows, so shifting a set by a neighbour or jump offset and intersecting it
// with a set of board cells never makes a false neighbour.
//
// Sets are stored as plain 128-bit integers (Bits) and worked on through one
// of two types with the same operations: WideCells, two general registers,
// which any target has; and VectorCells, one SSE2 register with the POPCNT
// instruction, which leaves the general registers to the counts (defined
// only where the translation unit is built for both).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && defined(__POPCNT__)
#include <emmintrin.h>
#define QUILLMERE_VECTOR_CELLS 1
#endif

#include "engine/board.h"

namespace quillmere::search_board {

#define QUILLMERE_INLINE inline __attribute__((always_inline))

__extension__ using Bits = unsigned __int128;

inline constexpr int CELL_BITS = LAST_CELL - FIRST_CELL + 1;  // 89 bits, 61 of them playable

constexpr Bits cell_bit(int x) { return is_playable(x) ? Bits{1} << (x - FIRST_CELL) : 0; }

// By cell index (every byte value, so that any remembered cell can be asked).
inline constexpr auto CELL_BIT = [] {
  std::array<Bits, 256> table{};
  for (int x = 0; x < 256; ++x) table[x] = cell_bit(x);
  return table;
}();

template <std::size_t N>
constexpr std::array<Bits, CELL_BITS> offset_sets(const std::array<int, N>& offsets) {
  std::array<Bits, CELL_BITS> table{};
  for (int i = 0; i < CELL_BITS; ++i)
    if (is_playable(FIRST_CELL + i))
      for (int offset : offsets) table[i] |= cell_bit(FIRST_CELL + i + offset);
  return table;
}
// By bit index: the playable neighbours and jump cells of a cell, and the
// cell with its neighbours.
inline constexpr auto NEIGHBOURS = offset_sets(NEIGHBOUR_OFFSETS);
inline constexpr auto JUMP_CELLS = offset_sets(JUMP_OFFSETS);
inline constexpr auto AROUND = [] {
  std::array<Bits, CELL_BITS> table = NEIGHBOURS;
  for (int i = 0; i < CELL_BITS; ++i) table[i] |= cell_bit(FIRST_CELL + i);
  return table;
}();

QUILLMERE_INLINE int lowest_bit(Bits set) {
  const auto low = static_cast<std::uint64_t>(set);
  return low != 0 ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(set >> 64));
}

// Calls visit(i) for each bit i of the set, upwards, one machine word at a
// time (cheaper than clearing bits of the 128-bit word).
template <class Visit>
QUILLMERE_INLINE void for_each_bit(Bits set, Visit visit) {
  for (auto low = static_cast<std::uint64_t>(set); low != 0; low &= low - 1) visit(__builtin_ctzll(low));
  for (auto high = static_cast<std::uint64_t>(set >> 64); high != 0; high &= high - 1) visit(64 + __builtin_ctzll(high));
}

// The set and every cell next to one of its cells (off-board cells included;
// callers intersect with a set of board cells). Offsets -11 and +11 are
// -10 - 1 and +10 + 1, so four shifts cover all six.
template <class Cells>
QUILLMERE_INLINE Cells dilate(Cells set) {
  static_assert(NEIGHBOUR_OFFSETS[0] == -ROW_STRIDE - 1 && NEIGHBOUR_OFFSETS[3] == ROW_STRIDE + 1);
  const Cells right = set | set.template shifted<1>();
  const Cells left = set | set.template shifted<-1>();
  return right | left | right.template shifted<ROW_STRIDE>() | left.template shifted<-ROW_STRIDE>();
}

// Bit counters for WideCells: the target's own (an instruction where the
// translation unit is built for one) and a portable one giving the same.
struct NativeCount {
  static QUILLMERE_INLINE int count(std::uint64_t x) { return __builtin_popcountll(x); }
};
struct PortableCount {
  static QUILLMERE_INLINE int count(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
  }
};

template <class Counter>
struct WideCells {
  Bits v;

  static QUILLMERE_INLINE WideCells load(const Bits& bits) { return {bits}; }
  QUILLMERE_INLINE Bits bits() const { return v; }
  QUILLMERE_INLINE bool any() const { return v != 0; }
  QUILLMERE_INLINE int count() const {
    return Counter::count(static_cast<std::uint64_t>(v)) + Counter::count(static_cast<std::uint64_t>(v >> 64));
  }
  template <int OFFSET>
  QUILLMERE_INLINE WideCells shifted() const {
    if constexpr (OFFSET >= 0) return {v << OFFSET};
    else return {v >> -OFFSET};
  }
  friend QUILLMERE_INLINE WideCells operator&(WideCells a, WideCells b) { return {a.v & b.v}; }
  friend QUILLMERE_INLINE WideCells operator|(WideCells a, WideCells b) { return {a.v | b.v}; }
  // a without the cells of b.
  friend QUILLMERE_INLINE WideCells except(WideCells a, WideCells b) { return {a.v & ~b.v}; }
};

#ifdef QUILLMERE_VECTOR_CELLS
struct VectorCells {
  __m128i v;

  static QUILLMERE_INLINE VectorCells load(const Bits& bits) {
    return {_mm_load_si128(reinterpret_cast<const __m128i*>(&bits))};
  }
  QUILLMERE_INLINE Bits bits() const {
    Bits out;
    _mm_store_si128(reinterpret_cast<__m128i*>(&out), v);
    return out;
  }
  QUILLMERE_INLINE bool any() const {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_setzero_si128())) != 0xFFFF;
  }
  // Counted from memory: the POPCNT instruction reads each half there, which
  // takes fewer instructions than bringing both halves into registers.
  QUILLMERE_INLINE int count() const {
    alignas(16) std::uint64_t halves[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(halves), v);
    std::uint64_t low_count, high_count;
    asm("popcnt %1, %0" : "=r"(low_count) : "m"(halves[0]));
    asm("popcnt %1, %0" : "=r"(high_count) : "m"(halves[1]));
    return static_cast<int>(low_count + high_count);
  }
  // A shift of the whole 128 bits: each half shifted, and the bits that
  // cross from one half to the other brought over.
  template <int OFFSET>
  QUILLMERE_INLINE VectorCells shifted() const {
    static_assert(OFFSET != 0 && OFFSET > -64 && OFFSET < 64);
    if constexpr (OFFSET > 0)
      return {_mm_or_si128(_mm_slli_epi64(v, OFFSET), _mm_srli_epi64(_mm_slli_si128(v, 8), 64 - OFFSET))};
    else
      return {_mm_or_si128(_mm_srli_epi64(v, -OFFSET), _mm_slli_epi64(_mm_srli_si128(v, 8), 64 + OFFSET))};
  }
  friend QUILLMERE_INLINE VectorCells operator&(VectorCells a, VectorCells b) { return {_mm_and_si128(a.v, b.v)}; }
  friend QUILLMERE_INLINE VectorCells operator|(VectorCells a, VectorCells b) { return {_mm_or_si128(a.v, b.v)}; }
  friend QUILLMERE_INLINE VectorCells except(VectorCells a, VectorCells b) { return {_mm_andnot_si128(b.v, a.v)}; }
};
#endif

}  // namespace quillmere::search_board

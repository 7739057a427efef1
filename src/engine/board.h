// Board geometry: the 61-cell hexagon laid into a 133-byte array in rows of
// stride 10, with a margin of off-board cells wide enough that every offset
// of either table below, taken from a playable cell, stays inside the array.
// Neighbour and jump lookups therefore never test bounds: the content of the
// target cell says whether it is on the board.
#pragma once

#include <array>
#include <cstdint>

namespace quillmere {

using Cell = std::uint8_t;

inline constexpr int BOARD_SIZE = 133;
inline constexpr int PLAYERS = 3;
inline constexpr int ROW_STRIDE = 10;

inline constexpr Cell FIRST_CELL = 22;   // A1
inline constexpr Cell LAST_CELL = 110;   // I9
inline constexpr Cell CENTRE_CELL = 66;  // E5

// Cell contents. A piece of player p is p + 1; the low three bits are the
// piece test, bit 7 the off-board test.
inline constexpr std::uint8_t CELL_EMPTY = 0;
inline constexpr std::uint8_t CELL_BLOCKED = 64;
inline constexpr std::uint8_t CELL_OFF_BOARD = 192;
inline constexpr std::uint8_t PIECE_BITS = 7;
inline constexpr std::uint8_t OFF_BOARD_BIT = 128;

// The glyphs of the contents, shared by the screen and position strings.
inline constexpr char player_glyph[PLAYERS] = {'s', 'o', 'x'};
inline constexpr char EMPTY_GLYPH = '.';
inline constexpr char BLOCKED_GLYPH = '#';

// The player whose glyph it is, or -1.
constexpr int player_of_glyph(char glyph) {
  for (int p = 0; p < PLAYERS; ++p)
    if (player_glyph[p] == glyph) return p;
  return -1;
}

// Special values of the move fields: 0 is "no cell" (the source of a clone,
// the end of the recorded line), 1 the destination of a pass.
inline constexpr Cell NO_CELL = 0;
inline constexpr Cell MOVE_PASS = 1;

// The neighbour order is also the bit order of the capture masks.
inline constexpr std::array<int, 6> NEIGHBOUR_OFFSETS = {-11, -10, -1, +11, +10, +1};
inline constexpr std::array<int, 12> JUMP_OFFSETS = {-22, -21, -20, -12, -9, -2,
                                                     +22, +21, +20, +12, +9, +2};

constexpr int cell_row(Cell x) { return (x - FIRST_CELL) / ROW_STRIDE; }
constexpr int cell_column(Cell x) { return (x - FIRST_CELL) % ROW_STRIDE; }
constexpr Cell make_cell(int row, int column) {
  return static_cast<Cell>(FIRST_CELL + ROW_STRIDE * row + column);
}

// True for the 61 cells of the hexagon; answers from the geometry, not from
// a board, so it also holds for cells that are blocked.
constexpr bool is_playable(int x) {
  if (x < FIRST_CELL || x > LAST_CELL) return false;
  const int row = (x - FIRST_CELL) / ROW_STRIDE;
  const int column = (x - FIRST_CELL) % ROW_STRIDE;
  const int skew = row - column;
  return column <= 8 && skew <= 4 && skew >= -4;
}

constexpr bool is_neighbour_offset(int d) {
  for (int o : NEIGHBOUR_OFFSETS)
    if (o == d) return true;
  return false;
}

constexpr bool is_jump_offset(int d) {
  for (int o : JUMP_OFFSETS)
    if (o == d) return true;
  return false;
}

// The two-character name shared by the screen and the game record: two
// blanks for 0, "--" for 1..21 (the pass), else row letter and column digit.
std::array<char, 2> cell_name(Cell x);

}  // namespace quillmere

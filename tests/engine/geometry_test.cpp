/*
 * Checks the board geometry: which array indices are playable, how many neighbours and jumps each
 * cell has, whether the step offsets match distances on the hexagon, and how cells are named and
 * read back. Two helpers count offsets that land on playable cells and compute hexagon distance
 * from row and column differences.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/board.h"
#include "engine/position.h"

namespace quillmere {
namespace {

int on_board_steps(Cell x, const auto& offsets) {
  int count = 0;
  for (int o : offsets) count += is_playable(x + o) ? 1 : 0;
  return count;
}

// A step of +1 in both row and column counts as one step. When dr and dc share a sign the distance
// is the larger of the two, and otherwise they add: (2,1) gives 2, (1,-1) gives 2, (2,-1) gives 3.
int hexagon_distance(int dr, int dc) {
  if ((dr >= 0 && dc >= 0) || (dr <= 0 && dc <= 0)) return std::max(std::abs(dr), std::abs(dc));
  return std::abs(dr) + std::abs(dc);
}

TEST(Geometry, HexagonHasSixtyOneCellsInRowsOfFiveToNine) {
  const int row_lengths[9] = {5, 6, 7, 8, 9, 8, 7, 6, 5};
  int total = 0;
  for (int row = 0; row < 9; ++row) {
    int in_row = 0;
    // Column 9 is scanned too, so a playable cell past the ninth column would break the row
    // counts.
    for (int column = 0; column < 10; ++column) in_row += is_playable(make_cell(row, column));
    EXPECT_EQ(in_row, row_lengths[row]) << "row " << row;
    total += in_row;
  }
  EXPECT_EQ(total, 61);
}

TEST(Geometry, NeighbourAndJumpCountsByCellClass) {
  int corners = 0, border = 0, inner = 0, full_jump = 0;
  for (int x = 0; x < BOARD_SIZE; ++x) {
    if (!is_playable(x)) continue;
    const int neighbours = on_board_steps(x, NEIGHBOUR_OFFSETS);
    const int jumps = on_board_steps(x, JUMP_OFFSETS);
    if (neighbours == 3) {
      ++corners;
      EXPECT_EQ(jumps, 5) << "corner " << x;
    }
    border += neighbours == 4;
    inner += neighbours == 6;
    full_jump += jumps == 12;
  }
  // 6 + 18 + 37 = 61, so every cell has three, four or six neighbours. The 19 cells with all
  // twelve jumps are the centre and the two rings around it: 1 + 6 + 12.
  EXPECT_EQ(corners, 6);
  EXPECT_EQ(border, 18);
  EXPECT_EQ(inner, 37);
  EXPECT_EQ(full_jump, 19);
}

// Every offset from a playable cell stays in the array, and lands on a
// playable cell exactly when the two cells are that far apart on the hexagon.
TEST(Geometry, OffsetsMatchHexagonDistance) {
  for (int x = 0; x < BOARD_SIZE; ++x) {
    if (!is_playable(x)) continue;
    for (int dr = -2; dr <= 2; ++dr)
      for (int dc = -2; dc <= 2; ++dc) {
        const int d = hexagon_distance(dr, dc);
        const int row = cell_row(x) + dr, column = cell_column(x) + dc;
        // Row steps are 10 indices apart, so dr = 1, dc = -1 is offset 9; the asserts show that
        // the padding keeps every such target inside the array.
        const int target = x + 10 * dr + dc;
        ASSERT_GE(target, 0);
        ASSERT_LT(target, BOARD_SIZE);
        const bool on_hexagon = row >= 0 && row <= 8 && column >= 0 && column <= 8 &&
                                std::abs(row - column) <= 4;
        EXPECT_EQ(is_neighbour_offset(10 * dr + dc), d == 1);
        EXPECT_EQ(is_jump_offset(10 * dr + dc), d == 2);
        if (d == 1 || d == 2) {
          EXPECT_EQ(is_playable(target), on_hexagon) << x << " + " << target - x;
        }
      }
  }
}

TEST(Geometry, JumpTargetsFromA1) {
  std::string targets;
  for (int o : JUMP_OFFSETS)
    if (is_playable(22 + o)) targets += std::to_string(22 + o) + " ";
  // The string follows the order of JUMP_OFFSETS, so reordering that table changes it.
  EXPECT_EQ(targets, "44 43 42 34 24 ");
  // 20 is row 0, column -2, and 31 is row 1, column -1.
  EXPECT_FALSE(is_playable(20));
  EXPECT_FALSE(is_playable(31));
}

TEST(Geometry, CellNames) {
  struct Case { Cell cell; const char* name; };
  // A name is the row letter followed by the column plus one: 62 is row 4, column 0, E1; 106 is
  // row 8, column 4, I5.
  const Case cases[] = {{0, "  "}, {1, "--"}, {21, "--"}, {22, "A1"}, {62, "E1"},
                        {66, "E5"}, {106, "I5"}, {110, "I9"}, {26, "A5"}};
  for (const Case& c : cases) {
    const auto name = cell_name(c.cell);
    EXPECT_EQ(std::string(name.data(), 2), c.name) << int(c.cell);
  }
}

TEST(Geometry, NamesReadBackToTheirCellsAndNothingElseNamesACell) {
  for (int x = 0; x < BOARD_SIZE; ++x) {
    if (!is_playable(x)) continue;
    const auto name = cell_name(static_cast<Cell>(x));
    EXPECT_EQ(cell_named(std::string_view(name.data(), 2)), x);
  }
  // A6 and I4 fall outside their rows and J1 and A0 outside the grid; "--" and "  ", which
  // cell_name gives for unplayable indices, name nothing either.
  for (const char* text : {"A6", "I4", "J1", "A0", "a1", "A", "A12", "--", "  ", ""})
    EXPECT_EQ(cell_named(text), NO_CELL) << text;
}

TEST(Geometry, NewGameLaysOutTheHexagon) {
  set_up_new_game();
  for (int x = 0; x < BOARD_SIZE; ++x) {
    const std::uint8_t content = position.board[x];
    if (!is_playable(x)) {
      EXPECT_EQ(content, CELL_OFF_BOARD) << x;
      continue;
    }
    switch (x) {
      case 22: case 110: EXPECT_EQ(content, 1); break;
      case 26: case 106: EXPECT_EQ(content, 2); break;
      case 62: case 70: EXPECT_EQ(content, 3); break;
      default: EXPECT_EQ(content, CELL_EMPTY) << x;
    }
  }
}

}  // namespace
}  // namespace quillmere

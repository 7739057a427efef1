#include "console_ui/marks.h"

#include <cstring>

#include "console_ui/display.h"
#include "console_ui/history.h"
#include "console_ui/settings.h"
#include "engine/position.h"
#include "platform/console.h"

namespace quillmere {

namespace {

// The picture stands on black alone, so that any other background is a mark.
constexpr std::uint8_t LAST_MOVE_BACKGROUND = BROWN;
constexpr std::uint8_t CLONE_BACKGROUND = GREEN;
constexpr std::uint8_t JUMP_BACKGROUND = CYAN;

// What each cell was drawn on.
std::uint8_t drawn_on[BOARD_SIZE];

void mark_targets(std::uint8_t (&marks)[BOARD_SIZE], Cell chosen, const auto& offsets, std::uint8_t background) {
  for (int offset : offsets) {
    const int target = chosen + offset;
    if (position.board[target] == CELL_EMPTY) marks[target] = background;
  }
}

}  // namespace

std::uint8_t mark_background(Cell cell) { return drawn_on[cell]; }

void mark_cells(Cell chosen) {
  std::uint8_t marks[BOARD_SIZE] = {};
  if (show_marks) {
    if (move_number > 0 && history_to[move_number - 1] != MOVE_PASS) {
      marks[history_to[move_number - 1]] = LAST_MOVE_BACKGROUND;
      if (history_from[move_number - 1] != NO_CELL) marks[history_from[move_number - 1]] = LAST_MOVE_BACKGROUND;
    }
    // A target of the chosen piece may be the cell the last jump left.
    if (chosen != NO_CELL) {
      mark_targets(marks, chosen, NEIGHBOUR_OFFSETS, CLONE_BACKGROUND);
      mark_targets(marks, chosen, JUMP_OFFSETS, JUMP_BACKGROUND);
    }
  }
  for (int cell = FIRST_CELL; cell <= LAST_CELL; ++cell) {
    if (marks[cell] == drawn_on[cell]) continue;
    drawn_on[cell] = marks[cell];
    locate_cell(static_cast<Cell>(cell));
    draw_cell(position.board[cell]);
  }
}

void forget_marks() { std::memset(drawn_on, BLACK, sizeof drawn_on); }

}  // namespace quillmere

/*
 * Counts, for each cell, its jump cells that are neither blocked nor off the board in the current
 * position.
 */
#include "computer/search_moves.h"

namespace quillmere {

std::uint8_t jump_room[BOARD_SIZE];
Position search_moves::saved_positions[SEARCH_STACK_SIZE];

namespace {
constexpr std::uint8_t NO_ROOM_BITS = CELL_BLOCKED | CELL_OFF_BOARD;  // 64 and 192
}

void prepare_search_moves() {
  for (int x = FIRST_CELL; x <= LAST_CELL; ++x) {
    int room = 0;
    // A jump cell counts as room only when neither bit of NO_ROOM_BITS is set.
    for_each_offset(JumpSteps{}, [&](auto offset) { room += (position.board[x + offset] & NO_ROOM_BITS) == 0; });
    jump_room[x] = static_cast<std::uint8_t>(room);
  }
}

}  // namespace quillmere

#include "console_ui/board_editing.h"

#include "console_ui/display.h"
#include "console_ui/history.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/position.h"

namespace quillmere {

namespace {

constexpr std::uint8_t FIRST_PLAYER = 0;

// The command loop keeps redraw_on_change clear, so the piece operations
// drew nothing: the edited cell is drawn here. The recorded line no longer
// leads from this position, so nothing is left to replay.
void finish_edit() {
  locate_cell(cursor_cell);
  draw_cell(position.board[cursor_cell]);
  history_to[move_number] = HISTORY_END;
}

}  // namespace

void edit_insert() {
  const Cell cell = cursor_cell;
  const std::uint8_t content = position.board[cell];
  if (holds_piece(content)) {
    const std::uint8_t owner = owner_of(content);
    convert_piece(owner, next_player(owner), cell);
  } else {
    if (content == CELL_BLOCKED) unblock_cell(cell);
    place_piece(FIRST_PLAYER, cell);
  }
  finish_edit();
}

void edit_delete() {
  const Cell cell = cursor_cell;
  const std::uint8_t content = position.board[cell];
  if (holds_piece(content)) {
    remove_piece(owner_of(content), cell);
  } else if (content == CELL_BLOCKED) {
    unblock_cell(cell);
  } else {
    block_cell(cell);
  }
  finish_edit();
}

}  // namespace quillmere

/*
 * Answers the hint key: a finished game is refused and a side without a move is told to pass;
 * otherwise the computer searches with the selected kind and level, and the move it finds is told
 * with its captures.
 */
#include "console_ui/hint.h"

#include "console_ui/computer_seat.h"
#include "console_ui/info_line.h"
#include "console_ui/refusal.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/notation.h"
#include "engine/position.h"

namespace quillmere {

namespace {

constexpr const char HINT_NOTE[] = "hint at level %d";

// The pieces of the other players that a move to the cell takes: those on
// its neighbours.
int taken_at(Cell to) {
  const std::uint8_t mover = position.side_to_move;
  // The pieces of the other two players next to the cell: 2 of one and 1 of the other give takes
  // 3.
  return position.adjacent_count[next_player(mover)][to] + position.adjacent_count[previous_player(mover)][to];
}

}  // namespace

void give_hint() {
  if (game_over()) {
    refuse("the game is over");
    return;
  }
  if (position.move_count[position.side_to_move] == 0) {
    note_outcome("no move: Enter passes");
    return;
  }
  const bool found = think_aloud(HINT_NOTE, selected_kind, selected_level);
  // The found move is read before move_from is cleared, whether or not the search was stopped, so
  // nothing stays chosen to be played.
  const Cell from = move_from, to = move_to;
  move_from = NO_CELL;
  if (!found) {
    refuse("hint stopped");
    return;
  }
  cursor_cell = from != NO_CELL ? from : to;
  note_outcome("hint: %s, takes %d", move_text(from, to).c_str(), taken_at(to));
}

}  // namespace quillmere

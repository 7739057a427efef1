/*
 * Keeps the played moves in parallel arrays indexed by move number and shows them in an eight-line
 * log window beside the board. commit_move records the move registers at index move_number and
 * then counts the move; take_back_move counts back first and undoes the move at the new index, so
 * entries from move_number on stay recorded for a replay. Both scroll the log window and then give
 * the console its full-screen window back.
 */
#include "console_ui/history.h"

#include <cstring>

#include "console_ui/display.h"
#include "console_ui/screen_layout.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "platform/console.h"

namespace quillmere {

std::uint16_t move_number;
Cell history_to[HISTORY_SIZE];
Cell history_from[HISTORY_SIZE];
std::uint8_t history_mask_next[HISTORY_SIZE];
std::uint8_t history_mask_prev[HISTORY_SIZE];
PlayedSeat seat_played[PLAYERS];

namespace {

// The move log: eight lines beside the board, the last move at the bottom.
constexpr int LOG_LINES = LOG_BOTTOM - LOG_TOP + 1;

void open_log_window() {
  set_window(LOG_LEFT, LOG_TOP, LOG_RIGHT, LOG_BOTTOM);
  move_cursor(1, 1);
}

void close_log_window() { set_window(1, 1, SCREEN_COLUMNS, SCREEN_ROWS); }

}  // namespace

void clear_history() {
  move_number = 0;
  // Every entry of history_to becomes the end mark, so an empty history ends at index 0.
  std::memset(history_to, HISTORY_END, sizeof history_to);
  std::memset(history_from, NO_CELL, sizeof history_from);
  std::memset(history_mask_next, 0, sizeof history_mask_next);
  std::memset(history_mask_prev, 0, sizeof history_mask_prev);
  for (PlayedSeat& seat : seat_played) seat = {PERSON, PlayerKind::CLASSIC};
}

void commit_move() {
  // The passes recorded once the game is over are no one's play.
  const std::uint8_t mover = position.side_to_move;
  if (!game_over()) seat_played[mover] = {level_of[mover], kind_of[mover]};
  redraw_on_change = 1;
  const PlayedMove played = make_played_move(move_from, move_to);
  history_from[move_number] = played.from;
  history_to[move_number] = played.to;
  history_mask_next[move_number] = played.mask_next;
  history_mask_prev[move_number] = played.mask_prev;

  open_log_window();
  // Deleting the window's top line scrolls the log up and frees the bottom line for this move.
  delete_line();
  move_cursor(1, LOG_LINES);
  write_log_line(static_cast<std::int16_t>(move_number));
  // side_to_move has already passed to the next player.
  const std::uint8_t level = level_of[previous_player(position.side_to_move)];
  if (level != PERSON) {
    set_text_colour(DARK_GREY);
    print_formatted("  lev %d", level);
  }
  close_log_window();

  ++move_number;
}

void take_back_move() {
  --move_number;

  // The line that scrolls back in at the top is the move eight before.
  open_log_window();
  insert_line();
  // After going back to move 10, the line of index 2, shown as move 3, comes in at the top; an
  // index below 0 leaves a blank line.
  write_log_line(static_cast<std::int16_t>(move_number - LOG_LINES));
  close_log_window();

  redraw_on_change = 1;
  unmake_played_move({history_from[move_number], history_to[move_number], history_mask_next[move_number],
                      history_mask_prev[move_number]});
}

void write_log_line(std::int16_t number) {
  if (number < 0) {
    clear_to_line_end();
    return;
  }
  // Index 4 with three players is the second player's move, shown as number 5.
  const int player = number % PLAYERS;
  set_text_colour(player_colour[player]);
  put_char(static_cast<std::uint8_t>(player_glyph[player]));
  set_text_colour(LIGHT_GREY);
  print_formatted(" %3d ", number + 1);
  write_cell_name(history_from[number]);
  // A dash joins the two cells only for a move that has a from cell.
  put_char(history_from[number] != NO_CELL ? '-' : ' ');
  write_cell_name(history_to[number]);
}

}  // namespace quillmere

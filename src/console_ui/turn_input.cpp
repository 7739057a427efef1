#include "console_ui/turn_input.h"

#include "console_ui/command_table.h"
#include "console_ui/computer_seat.h"
#include "console_ui/display.h"
#include "console_ui/game_watch.h"
#include "console_ui/history.h"
#include "console_ui/info_line.h"
#include "console_ui/linked_turns.h"
#include "console_ui/marks.h"
#include "console_ui/refusal.h"
#include "console_ui/screen_layout.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "platform/console.h"

namespace quillmere {

namespace {

constexpr const char* NO_CELL_NAME = "      ";  // wide enough for a name and its margin

struct CursorKey {
  KeyCode key;
  int delta;
};
// On the numeric keypad the six directions of the hexagon lie as 7 (up
// left), 9 and 8 (up right), 4, 6, 1 and 2 (down left), 3 (down right).
constexpr CursorKey CURSOR_KEYS[] = {
    {KEY_HOME, -11}, {KEY_UP, -10},  {KEY_PAGE_UP, -10}, {KEY_LEFT, -1},
    {KEY_RIGHT, +1}, {KEY_END, +10}, {KEY_DOWN, +10},    {KEY_PAGE_DOWN, +11},
};

constexpr KeyCode NO_LEVEL_DIGIT = '0';

void write_turn_header() {
  const std::uint8_t mover = position.side_to_move;
  move_cursor(TURN_HEADER_COLUMN, TURN_ROW);
  set_text_colour(player_colour[mover]);
  put_char(static_cast<std::uint8_t>(player_glyph[mover]));
  set_text_colour(LIGHT_GREY);
  print_formatted(" %3d ", move_number + 1);
}

void show_cursor() {
  mark_cells(move_from);
  if (move_from != NO_CELL) bracket_cell(move_from, true);
  move_cursor(TURN_TEXT_COLUMN, TURN_ROW);
  set_text_colour(LIGHT_GREY);
  write_cell_name(cursor_cell);
  bracket_cell(cursor_cell, true);
}

void hide_cursor() {
  if (move_from != NO_CELL) bracket_cell(move_from, false);
  move_cursor(TURN_TEXT_COLUMN, TURN_ROW);
  write_text(NO_CELL_NAME);
  bracket_cell(cursor_cell, false);
}

// Why Enter cannot use the cursor cell, for a cell that is not empty.
void refuse_full_cell(std::uint8_t content) {
  if (content == CELL_BLOCKED)
    refuse("a blocked cell");
  else if (owner_of(content) == position.side_to_move)
    refuse("one piece at a time: Enter on %.2s lets it go", cell_name(move_from).data());
  else
    refuse("not your piece");
}

// Enter: selects or deselects a source, or completes a move (true). A
// completed move is always legal: the cursor never leaves the hexagon and
// every test below is the rule itself.
bool enter_key() {
  const std::uint8_t mover = position.side_to_move;
  if (position.move_count[mover] == 0) {
    move_from = NO_CELL;
    move_to = MOVE_PASS;
    return true;
  }
  const std::uint8_t content = position.board[cursor_cell];
  if (move_from == NO_CELL) {
    if (content == mover + 1) {
      move_from = cursor_cell;
    } else if (content == CELL_EMPTY && position.adjacent_count[mover][cursor_cell] != 0) {
      move_to = cursor_cell;
      return true;
    } else if (content == CELL_EMPTY) {
      refuse("out of reach");
    } else {
      refuse_full_cell(content);
    }
    return false;
  }
  move_to = cursor_cell;
  const int step = move_to - move_from;
  if (move_to == move_from) {
    move_from = NO_CELL;
  } else if (content != CELL_EMPTY) {
    refuse_full_cell(content);
  } else if (is_neighbour_offset(step)) {
    move_from = NO_CELL;
    return true;
  } else if (is_jump_offset(step)) {
    return true;
  } else {
    refuse("out of reach");
  }
  return false;
}

// The command of a key that the turn input does not act on itself, or
// nullptr.
const KeyCommand* command_beyond_turn(KeyCode key) {
  const KeyCommand* command = find_command(key);
  return command != nullptr && command->handled != Handled::BY_TURN ? command : nullptr;
}

// Editing is for the position before the first move only.
bool loop_takes(const KeyCommand& command) {
  return command.handled == Handled::BY_LOOP || move_number == 0;
}

const CursorKey* find_cursor_key(KeyCode key) {
  for (const CursorKey& cursor_key : CURSOR_KEYS)
    if (key == cursor_key.key) return &cursor_key;
  return nullptr;
}

// The cursor silently refuses to leave the hexagon.
void step_cursor(int delta) {
  const int target = cursor_cell + delta;
  if (!(position.board[target] & OFF_BOARD_BIT)) cursor_cell = static_cast<Cell>(target);
}

// A person's key that is no command of the game.
void refuse_unknown(KeyCode key) {
  if (key == NO_LEVEL_DIGIT)
    refuse("no level 0: 1 to 9, 1 then 1 to 6 for 11 to 16");
  else
    refuse("no use for this key");
}

// One person's key that the turn input acts on itself; true when it
// completes a move.
bool act_on(KeyCode key, KeyCode previous_key) {
  if (const Setting* setting = setting_of_key(key)) {
    step_setting(*setting);
    return false;
  }
  switch (key) {
    case KEY_SPACE:
      if (game_over()) note_outcome("the game is over");
      give_seat_to_computer();
      // Kept before the computer thinks, however long that takes.
      game_stands_still();
      return false;
    case KEY_ENTER:
      return enter_key();
    default:
      if (const CursorKey* cursor_key = find_cursor_key(key)) {
        step_cursor(cursor_key->delta);
      } else if (is_level_digit(key)) {
        select_level(key, previous_key);
        note_setting(LEVEL_SETTING);
      } else {
        refuse_unknown(key);
      }
      return false;
  }
}

// The key or the ready move that the turn hands to the loop; the marks of a
// chosen piece go with the turn.
KeyCode leave_turn(KeyCode result) {
  mark_cells(NO_CELL);
  return result;
}

}  // namespace

KeyCode turn_input() {
  write_turn_header();
  move_from = NO_CELL;
  hand_over_seat();
  mark_cells(NO_CELL);
  KeyCode key = 0;
  for (;;) {
    if (level_of[position.side_to_move] != PERSON) {
      if (computer_cycle()) return leave_turn(KEY_ENTER);
      key = 0;  // the key that stopped the computer, dropped
      continue;
    }
    show_cursor();
    const KeyCode previous_key = key;
    key = read_turn_key();
    hide_cursor();

    if (key == KEY_FROM_LINK) {
      if (const KeyCode result = take_from_link()) return leave_turn(result);
      continue;
    }
    if (const char* reason = refused_here(key)) {
      refuse("%s", reason);
      continue;
    }
    if (const KeyCommand* command = command_beyond_turn(key)) {
      if (command->handled == Handled::AT_ONCE)
        command->carry_out();
      else if (loop_takes(*command))
        return leave_turn(key);
      else
        refuse("edit only before the first move");
      continue;
    }
    if (act_on(key, previous_key) && move_played_here()) return leave_turn(KEY_ENTER);
  }
}

}  // namespace quillmere

#include "console_ui/command_loop.h"

#include "console_ui/board_editing.h"
#include "console_ui/display.h"
#include "console_ui/history.h"
#include "console_ui/history_commands.h"
#include "console_ui/turn_input.h"
#include "engine/position.h"
#include "record/record_reader.h"
#include "record/record_writer.h"

namespace quillmere {

namespace {

// A new move drops whatever was recorded beyond it. At the end of the
// history there is no room for it and its end mark, so it is refused; the
// game can still be taken back, replayed and saved.
void play_ready_move() {
  if (history_full()) {
    error_beep();
    return;
  }
  flash_move();
  commit_move();
  history_to[move_number] = HISTORY_END;
}

struct Command {
  KeyCode key;
  void (*carry_out)();
};

constexpr Command COMMANDS[] = {
    {KEY_ENTER, play_ready_move},
    {KEY_CTRL_LEFT, take_back_one},
    {KEY_CTRL_RIGHT, replay_next},
    {KEY_CTRL_PAGE_DOWN, replay_all},
    {KEY_CTRL_PAGE_UP, take_back_all},
    {KEY_INSERT, edit_insert},
    {KEY_DELETE, edit_delete},
    {KEY_F2, save_game},
    {KEY_F3, load_game},
};

}  // namespace

void command_loop() {
  for (;;) {
    draw_status_line();
    redraw_on_change = 0;
    const KeyCode key = turn_input();
    if (key == KEY_ESC) return;
    for (const Command& command : COMMANDS)
      if (command.key == key) command.carry_out();
  }
}

}  // namespace quillmere

#include "console_ui/command_loop.h"

#include "console_ui/command_table.h"
#include "console_ui/display.h"
#include "console_ui/game_watch.h"
#include "console_ui/turn_input.h"
#include "engine/position.h"

namespace quillmere {

void command_loop() {
  for (;;) {
    draw_status_line();
    game_stands_still();
    redraw_on_change = 0;
    const KeyCode key = turn_input();
    if (key == KEY_ESC) return;
    // Turn input hands over only keys of the table; a key whose row does
    // nothing in the loop changes nothing.
    const KeyCommand* command = find_command(key);
    if (command != nullptr && command->carry_out != nullptr) command->carry_out();
  }
}

}  // namespace quillmere

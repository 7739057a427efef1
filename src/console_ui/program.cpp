#include "console_ui/program.h"

#include "console_ui/command_loop.h"
#include "console_ui/display.h"
#include "console_ui/game_watch.h"
#include "console_ui/history.h"
#include "console_ui/info_line.h"
#include "console_ui/screen_layout.h"
#include "console_ui/settings.h"
#include "console_ui/thinking_line.h"
#include "engine/position.h"
#include "platform/console.h"

namespace quillmere {

void start_run() {
  install_board_redraw();
  install_thinking_line();
  reset_info_line();
  set_start_settings();
  clear_history();
  position.side_to_move = 0;
  redraw_on_change = 0;  // building the position draws nothing
  set_up_new_game();
  draw_screen();
}

void run_game() {
  start_run();
  play_until_esc();
}

void play_until_esc() {
  command_loop();
  game_ends();
  // Below the board, so that whatever follows the program starts under it.
  set_text_colour(LIGHT_GREY);
  move_cursor(EXIT_COLUMN, EXIT_ROW);
}

}  // namespace quillmere

/*
 * Runs the whole game: start_run installs the drawing hooks, puts the settings at their start
 * values and sets up the opening position, then play_until_esc drives the command loop.
 */
#include "console_ui/program.h"

#include "console_ui/command_loop.h"
#include "console_ui/command_table.h"
#include "console_ui/display.h"
#include "console_ui/game_watch.h"
#include "console_ui/info_line.h"
#include "console_ui/new_game.h"
#include "console_ui/screen_layout.h"
#include "console_ui/settings.h"
#include "console_ui/thinking_line.h"
#include "platform/console.h"

namespace quillmere {

void start_run() {
  install_board_redraw();
  install_thinking_line();
  reset_info_line();
  set_start_settings();
  set_up_game();
}

TerminalLayout game_layout() {
  return {"Quillmere", PICTURE_ROWS,     INFO_ROW,       compose_info_line, compose_last_info_line,
          LEGEND_FIRST_ROW, legend_lines()};
}

void run_game() {
  start_run();
  play_until_esc();
}

void play_until_esc() {
  command_loop();
  // This runs only after the command loop returns on Esc, so the game watcher hears of the end
  // once the last command is done.
  game_ends();
  // Below the board, so that whatever follows the program starts under it.
  set_text_colour(LIGHT_GREY);
  move_cursor(EXIT_COLUMN, EXIT_ROW);
}

}  // namespace quillmere

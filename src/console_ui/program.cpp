#include "console_ui/program.h"

#include "console_ui/command_loop.h"
#include "console_ui/display.h"
#include "engine/position.h"
#include "platform/console.h"

namespace quillmere {

namespace {
// Below the board, so that whatever follows the program starts under it.
constexpr int EXIT_COLUMN = 1;
constexpr int EXIT_ROW = 13;
}  // namespace

void run_game() {
  install_board_redraw();
  redraw_on_change = 0;  // building the position draws nothing
  set_up_new_game();
  draw_screen();
  command_loop();
  set_text_colour(LIGHT_GREY);
  move_cursor(EXIT_COLUMN, EXIT_ROW);
}

}  // namespace quillmere

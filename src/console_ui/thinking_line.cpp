#include "console_ui/thinking_line.h"

#include "computer/thinking_display.h"
#include "console_ui/display.h"
#include "console_ui/screen_layout.h"
#include "platform/console.h"
#include "platform/upkeep.h"

namespace quillmere {

namespace {

// Leaves the cursor at the start of the line, where the first entry goes.
void start_line() {
  set_text_colour(DARK_GREY);
  move_cursor(1, THINKING_OVERFLOW_ROW);
  clear_to_line_end();
  move_cursor(1, THINKING_ROW);
  clear_to_line_end();
}

void show_depth(int depth) { print_formatted("%d:", depth); }

// A clone shows its destination only, a jump its source and destination.
void show_move(Cell from, Cell to) {
  if (from != NO_CELL) write_cell_name(from);
  write_cell_name(to);
  put_char(' ');
}

}  // namespace

void install_thinking_line() { install_thinking_display({start_line, show_depth, show_move, host_upkeep}); }

void clear_thinking_line() {
  for (int row : {THINKING_ROW, THINKING_OVERFLOW_ROW}) {
    move_cursor(1, row);
    clear_to_line_end();
  }
}

}  // namespace quillmere

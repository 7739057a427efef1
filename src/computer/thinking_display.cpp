#include "computer/thinking_display.h"

#include "platform/console.h"

namespace quillmere {

std::uint8_t show_thinking;

namespace {

constexpr int THINKING_ROW = 12;
constexpr int THINKING_OVERFLOW_ROW = 13;

// The console UI has its own cell-name writer; the computer must not depend
// on it, so it writes the engine's two characters itself.
void put_cell_name(Cell x) {
  for (char c : cell_name(x)) put_char(static_cast<std::uint8_t>(c));
}

}  // namespace

void start_thinking_line() {
  set_text_colour(DARK_GREY);
  move_cursor(1, THINKING_OVERFLOW_ROW);
  clear_to_line_end();
  move_cursor(1, THINKING_ROW);
  clear_to_line_end();
}

void show_thinking_depth(int depth) { print_formatted("%d:", depth); }

void show_thinking_move(Cell from, Cell to) {
  if (from != NO_CELL) put_cell_name(from);
  put_cell_name(to);
  put_char(' ');
}

}  // namespace quillmere

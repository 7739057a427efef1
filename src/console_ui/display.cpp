/*
 * Draws the fixed picture of the game and its cells on the console. locate_cell turns a cell into
 * a screen position, kept in screen_x and screen_y, and remembers the cell; draw_cell and
 * draw_cursor_brackets draw there and use that cell's mark, so locate_cell must be called first,
 * as bracket_cell and redraw_cell do. draw_screen draws the title and every cell, draw_status_line
 * the game's state and piece counts, and flash_move blinks the cells of the move registers.
 */
#include "console_ui/display.h"

#include "console_ui/marks.h"
#include "console_ui/screen_layout.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/speaker.h"

namespace quillmere {

const std::uint8_t player_colour[PLAYERS] = {LIGHT_GREEN, LIGHT_RED, LIGHT_BLUE};

std::int8_t screen_x;
std::int8_t screen_y;

namespace {

// The cell that locate_cell last located, whose mark draw_cell draws it on.
Cell located_cell;

constexpr const char* TITLE = "Quillmere 2.0";
constexpr std::uint8_t TITLE_ATTRIBUTE = DARK_GREY;  // on black
constexpr std::uint8_t TEXT_ATTRIBUTE = LIGHT_GREY;  // on black

constexpr const char* GAME_OVER = "GAME OVER  ";
constexpr const char* NO_GAME_OVER = "           ";  // as wide as GAME OVER

constexpr unsigned ERROR_BEEP_HZ = 440;
constexpr unsigned ERROR_BEEP_MS = 25;

// Six steps of 100 ms, brackets on at the odd ones: three blinks.
constexpr int FLASH_STEPS = 6;
constexpr unsigned FLASH_STEP_MS = 100;
// A pass has no cell of its own: it blinks the centre's neighbours to its
// left, upper right and lower right.
constexpr Cell PASS_FLASH_CELLS[] = {65, 56, 77};

void redraw_cell(Cell cell, std::uint8_t content) {
  locate_cell(cell);
  draw_cell(content);
}

}  // namespace

void locate_cell(Cell cell) {
  located_cell = cell;
  const int row = cell_row(cell);
  // Each column is two screen columns to the right and each row one column to the left, so the
  // rows slant: a cell at column 3 of row 2 lands 6 - 2 = 4 columns right of BOARD_A1_COLUMN.
  screen_x = static_cast<std::int8_t>(2 * cell_column(cell) - row + BOARD_A1_COLUMN);
  screen_y = static_cast<std::int8_t>(row + BOARD_A1_ROW);
}

void draw_cell(std::uint8_t content) {
  move_cursor(screen_x, screen_y);
  char glyph = '?';
  std::uint8_t colour = LIGHT_GREY;
  if (content == CELL_EMPTY) {
    glyph = EMPTY_GLYPH;
    colour = DARK_GREY;
  } else if (content >= 1 && content <= PLAYERS) {
    glyph = player_glyph[content - 1];
    colour = player_colour[content - 1];
  } else if (content == CELL_BLOCKED) {
    glyph = BLOCKED_GLYPH;
  }
  // A marked cell stands on its mark's background, which no other text
  // keeps.
  const std::uint8_t background = mark_background(located_cell);
  if (background == BLACK) {
    set_text_colour(colour);
    put_char(static_cast<std::uint8_t>(glyph));
    return;
  }
  // The mark's background goes in the attribute's upper bits; the plain colour is set back after
  // the glyph so that the next text is not drawn on it.
  set_text_attribute(static_cast<std::uint8_t>(background << BACKGROUND_SHIFT | colour));
  put_char(static_cast<std::uint8_t>(glyph));
  set_text_attribute(colour);
}

// The brackets take the colour of the side to move; off, they are blanked with spaces, and the
// cursor ends on the cell itself.
void draw_cursor_brackets(bool on) {
  set_text_colour(player_colour[position.side_to_move]);
  move_cursor(screen_x - 1, screen_y);
  put_char(on ? '(' : ' ');
  move_cursor(screen_x + 1, screen_y);
  put_char(on ? ')' : ' ');
  move_cursor(screen_x, screen_y);
}

void bracket_cell(Cell cell, bool on) {
  locate_cell(cell);
  draw_cursor_brackets(on);
}

void write_cell_name(Cell cell) {
  for (char c : cell_name(cell)) put_char(static_cast<std::uint8_t>(c));
}

void write_text(const char* text) {
  while (*text) put_char(static_cast<std::uint8_t>(*text++));
}

void draw_screen() {
  clear_window();
  set_text_attribute(TITLE_ATTRIBUTE);
  move_cursor(TITLE_COLUMN, TITLE_ROW);
  write_text(TITLE);
  set_text_attribute(TEXT_ATTRIBUTE);
  for (int cell = FIRST_CELL; cell <= LAST_CELL; ++cell) {
    const std::uint8_t content = position.board[cell];
    if (content & OFF_BOARD_BIT) continue;
    // bracket_cell also locates the cell, so draw_cell then draws it in its place and on its mark.
    bracket_cell(static_cast<Cell>(cell), false);
    draw_cell(content);
  }
}

void draw_status_line() {
  move_cursor(STATUS_COLUMN, STATUS_ROW);
  if (game_over()) {
    set_text_colour(YELLOW);
    write_text(GAME_OVER);
  } else {
    // Blanks as wide as GAME OVER keep the counts in place and wipe a GAME OVER written before;
    // counts of 12, 3 and 7 print as 12  3  7.
    write_text(NO_GAME_OVER);
  }
  for (int p = 0; p < PLAYERS; ++p) {
    set_text_colour(player_colour[p]);
    print_formatted(p == 0 ? "%2d" : " %2d", position.piece_count[p]);
  }
}

void error_beep() { sound_tone(ERROR_BEEP_HZ, ERROR_BEEP_MS); }

void flash_move() {
  if (!animate_moves) return;
  // Steps go on, off, on, off, on, off: three blinks in 600 ms, ending with the brackets cleared.
  for (int step = 1; step <= FLASH_STEPS; ++step) {
    const bool on = step % 2 == 1;
    if (move_to == MOVE_PASS) {
      for (Cell cell : PASS_FLASH_CELLS) bracket_cell(cell, on);
    } else {
      if (move_from != NO_CELL) bracket_cell(move_from, on);
      bracket_cell(move_to, on);
    }
    delay_ms(FLASH_STEP_MS);
  }
}

void install_board_redraw() { install_redraw_hook(redraw_cell); }

}  // namespace quillmere

/*
 * Keeps the one global screen and changes it the way a text console would. Every operation works
 * inside the current window, and the cursor is held in whole-screen coordinates. Printing goes
 * through put_char, which handles control bytes, wraps at the window's right edge and scrolls
 * through line_feed. Every operation that changes cells, the window or the cursor sets changed, so
 * the front end knows to redraw.
 */
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>

#include "platform/speaker.h"

namespace quillmere {

namespace {

constexpr std::uint8_t BLANK = ' ';

// Built at compile time, so the global screen starts blank before any code runs; reset_screen uses
// it again.
constexpr Screen blank_screen() {
  Screen blank{};
  for (auto& row : blank.cells)
    for (auto& cell : row) cell = {BLANK, START_ATTRIBUTE};
  blank.window_left = 1;
  blank.window_top = 1;
  blank.window_right = SCREEN_COLUMNS;
  blank.window_bottom = SCREEN_ROWS;
  blank.cursor_column = 1;
  blank.cursor_row = 1;
  blank.attribute = START_ATTRIBUTE;
  blank.changed = true;
  return blank;
}
constexpr std::uint8_t BELL = 7;
constexpr std::uint8_t BACKSPACE = 8;
constexpr std::uint8_t LINE_FEED = 10;
constexpr std::uint8_t CARRIAGE_RETURN = 13;

// Longest text a single print_formatted call produces (a row and a half).
constexpr int FORMAT_BUFFER_SIZE = 128;

// Rows are 1-based, so row 1 is cells[0]. There is no bounds check: callers pass rows inside the
// window.
ScreenCell* row_of(int row) { return screen.cells[row - 1]; }

void blank_row(int row) {
  ScreenCell* cells = row_of(row);
  for (int column = screen.window_left; column <= screen.window_right; ++column)
    cells[column - 1] = {BLANK, screen.attribute};
}

void copy_row(int from, int to) {
  for (int column = screen.window_left; column <= screen.window_right; ++column)
    row_of(to)[column - 1] = row_of(from)[column - 1];
}

// Goes top to bottom so each row is copied before it is overwritten. Only the window's columns
// move.
void scroll_window_up() {
  for (int row = screen.window_top; row < screen.window_bottom; ++row) copy_row(row + 1, row);
  blank_row(screen.window_bottom);
}

// Down one row, scrolling when that row lies below the window.
void line_feed() {
  if (screen.cursor_row < screen.window_bottom)
    ++screen.cursor_row;
  else
    scroll_window_up();
}

}  // namespace

Screen screen = blank_screen();

void reset_screen() { screen = blank_screen(); }

void set_window(int left, int top, int right, int bottom) {
  // A window reaching off the screen, or an empty one, would have every later
  // operation write outside the cells: keep the window that stands.
  if (left < 1 || top < 1 || right > SCREEN_COLUMNS || bottom > SCREEN_ROWS || left > right ||
      top > bottom)
    return;
  screen.window_left = left;
  screen.window_top = top;
  screen.window_right = right;
  screen.window_bottom = bottom;
  screen.cursor_column = left;
  screen.cursor_row = top;
  screen.changed = true;
}

void clear_window() {
  for (int row = screen.window_top; row <= screen.window_bottom; ++row) blank_row(row);
  screen.cursor_column = screen.window_left;
  screen.cursor_row = screen.window_top;
  screen.changed = true;
}

void move_cursor(int column, int row) {
  // Window-relative to whole-screen: with window_left 11, column 1 gives x 11. Column 0 gives 10,
  // which is outside the window, so the call is ignored.
  const int x = screen.window_left + column - 1;
  const int y = screen.window_top + row - 1;
  if (x < screen.window_left || x > screen.window_right || y < screen.window_top ||
      y > screen.window_bottom)
    return;
  screen.cursor_column = x;
  screen.cursor_row = y;
  screen.changed = true;
}

void set_text_colour(std::uint8_t colour) {
  // Only the foreground nibble is replaced: attribute 0x17 with YELLOW (14) gives 0x1E, and the
  // blue background stays.
  screen.attribute = (screen.attribute & ~FOREGROUND_BITS) | (colour & FOREGROUND_BITS);
}

void set_text_attribute(std::uint8_t attribute) { screen.attribute = attribute; }

void put_char(std::uint8_t code) {
  screen.changed = true;
  switch (code) {
    case BELL:
      ring_bell();
      return;
    case BACKSPACE:
      if (screen.cursor_column > screen.window_left) --screen.cursor_column;
      return;
    case LINE_FEED:
      line_feed();
      return;
    case CARRIAGE_RETURN:
      screen.cursor_column = screen.window_left;
      return;
    default:
      break;
  }
  // The cursor always lies inside the window here, so the cell written is a visible one.
  row_of(screen.cursor_row)[screen.cursor_column - 1] = {code, screen.attribute};
  // At the window's right edge the cursor returns to the left edge and moves down a row, scrolling
  // when it is already on the bottom row.
  if (screen.cursor_column < screen.window_right) {
    ++screen.cursor_column;
  } else {
    screen.cursor_column = screen.window_left;
    line_feed();
  }
}

void print_formatted(const char* format, ...) {
  char text[FORMAT_BUFFER_SIZE];
  va_list values;
  va_start(values, format);
  const int length = std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  // vsnprintf gives the full length it wanted even when it cut the text short, so the loop also
  // stops at the 127 bytes the buffer holds.
  for (int i = 0; i < length && i < FORMAT_BUFFER_SIZE - 1; ++i)
    put_char(static_cast<std::uint8_t>(text[i]));
}

void clear_to_line_end() {
  ScreenCell* cells = row_of(screen.cursor_row);
  for (int column = screen.cursor_column; column <= screen.window_right; ++column)
    cells[column - 1] = {BLANK, screen.attribute};
  screen.changed = true;
}

void insert_line() {
  // Copies from the bottom up so each row moves before it is overwritten. The window's bottom row
  // is lost.
  for (int row = screen.window_bottom; row > screen.cursor_row; --row) copy_row(row - 1, row);
  blank_row(screen.cursor_row);
  screen.changed = true;
}

void delete_line() {
  // Rows below the cursor move up one. The bottom row is blanked in the current attribute.
  for (int row = screen.cursor_row; row < screen.window_bottom; ++row) copy_row(row + 1, row);
  blank_row(screen.window_bottom);
  screen.changed = true;
}

}  // namespace quillmere

// The text console: one in-memory screen of 80 x 25 cells (a character byte
// and a colour attribute each) with a clipping window, a cursor and a current
// attribute. Every run writes here; the terminal front end only shows this
// screen and the headless runner dumps it. Coordinates are 1-based; those the
// game passes are relative to the current window.
#pragma once

#include <cstdint>

namespace quillmere {

inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 25;

// Attributes: low nibble the foreground colour, high nibble the background.
inline constexpr std::uint8_t FOREGROUND_BITS = 0x0F;
inline constexpr int BACKGROUND_SHIFT = 4;
inline constexpr std::uint8_t START_ATTRIBUTE = 7;  // light grey on black

// The 16 text colours by number.
enum Colour : std::uint8_t {
  BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHT_GREY,
  DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, LIGHT_MAGENTA, YELLOW, WHITE
};

struct ScreenCell {
  std::uint8_t character;
  std::uint8_t attribute;
  bool operator==(const ScreenCell&) const = default;
};

// How every front end shows a cell's byte: printable ASCII as it is, any
// other byte as a question mark.
constexpr char shown_character(std::uint8_t character) {
  constexpr std::uint8_t FIRST_PRINTABLE = 32, LAST_PRINTABLE = 126;
  return character >= FIRST_PRINTABLE && character <= LAST_PRINTABLE ? static_cast<char>(character) : '?';
}

// Window and cursor are held in whole-screen coordinates.
struct Screen {
  ScreenCell cells[SCREEN_ROWS][SCREEN_COLUMNS];
  int window_left, window_top, window_right, window_bottom;
  int cursor_column, cursor_row;
  std::uint8_t attribute;
  // Set by every change; the terminal front end clears it when it has shown
  // the screen, so an unchanged screen costs it nothing.
  bool changed;
};

extern Screen screen;

// The state at program start: blank in attribute 7, the whole screen as the
// window, the cursor at the top-left.
void reset_screen();

void set_window(int left, int top, int right, int bottom);
void clear_window();
void move_cursor(int column, int row);
void set_text_colour(std::uint8_t colour);
void set_text_attribute(std::uint8_t attribute);
void put_char(std::uint8_t code);
void print_formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
void clear_to_line_end();
void insert_line();
void delete_line();

}  // namespace quillmere

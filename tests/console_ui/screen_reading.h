// Reading the in-memory screen in tests: rows as text and as colours, and
// the board as drawn compared with the board in the position.
#pragma once

#include <string>

namespace quillmere::testing {

// The text and the foreground colours (one hex digit a cell) of a screen
// row; columns `from` to `to` are 1-based and inclusive.
std::string row_text(int row, int from = 1, int to = 80);
std::string row_colours(int row, int from = 1, int to = 80);

// Looks at the place of every cell of the hexagon (its own table of places,
// glyphs and colours) and describes the first cells whose picture differs
// from the board's content; "" when the screen shows the board.
std::string board_picture_differences();

}  // namespace quillmere::testing

/*
 * Reads the headless screen buffer and the engine's position directly, so tests can check what was
 * drawn. The row helpers turn 1-based screen coordinates into the buffer's 0-based indices, and
 * the board check compares each playable cell's screen entry with the glyph and colour its content
 * should have.
 */
#include "screen_reading.h"

#include <cstdlib>

#include "engine/position.h"
#include "platform/console.h"

namespace quillmere::testing {

// If from is greater than to, the result is empty; row_text(11, 22, 30) reads buffer row 10,
// entries 21 to 29.
std::string row_text(int row, int from, int to) {
  std::string text;
  for (int column = from; column <= to; ++column)
    text += static_cast<char>(screen.cells[row - 1][column - 1].character);
  return text;
}

// Only the bits FOREGROUND_BITS selects are kept, and that value picks one digit of HEX.
std::string row_colours(int row, int from, int to) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string colours;
  for (int column = from; column <= to; ++column)
    colours += HEX[screen.cells[row - 1][column - 1].attribute & FOREGROUND_BITS];
  return colours;
}

std::string board_picture_differences() {
  struct Look {
    char glyph;
    int colour;
  };
  std::string differences;
  for (int row = 0; row < 9; ++row)
    for (int column = 0; column < 9; ++column) {
      // Cells whose row and column differ by more than four lie outside the hexagon.
      if (std::abs(row - column) > 4) continue;
      const int content = position.board[22 + 10 * row + column];
      const Look expected = content == 0    ? Look{'.', 8}
                            : content == 1  ? Look{'s', 10}
                            : content == 2  ? Look{'o', 12}
                            : content == 3  ? Look{'x', 9}
                            : content == 64 ? Look{'#', 7}
                                            : Look{'?', 7};
      // Rows are drawn from screen row 2, each half a cell to the left of
      // the one above.
      const ScreenCell shown = screen.cells[row + 1][2 * column - row + 5];
      // A1 is row 0, column 0, board index 22, and buffer entry [1][5], which is screen row 2,
      // column 6.
      if (shown.character != expected.glyph || (shown.attribute & 15) != expected.colour) {
        differences += std::string(1, char('A' + row)) + char('1' + column) + " shows '" +
                       char(shown.character) + "' in " + std::to_string(shown.attribute & 15) +
                       "; ";
        // Stops once the text passes 200 characters, so a wholly wrong board still gives a short
        // message.
        if (differences.size() > 200) return differences;
      }
    }
  return differences;
}

}  // namespace quillmere::testing

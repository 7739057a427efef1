// The game's picture on the 80 x 25 screen: where each part of it stands,
// every place in one table. The picture uses rows 1 to 13; the rows below
// it are the terminal front end's, which the game tells what it may show
// there (the key legend) and from which row.
//
//   rows    columns   what
//   1       22-34     the title, dark grey
//   2-10    1-19      the board, A1 at (6, 2); bracket cursor beside a cell
//   2       22-40     the status line: "GAME OVER  " or blanks, piece counts
//   3-10    22-80     the move log, eight lines
//   11      22-27     the turn header: glyph of the side to move, move number
//   11      28-       the cursor cell's name, or "thinking at level N"
//   12-13   1-80      the computer's thinking line (on into row 13)
//   12      1-80      line prompts and "FILE ERROR"
//   13      1         the console cursor when the program ends
//   -- below the picture, in a terminal only --
//   14                the information line (info_line.h)
//   15-24             the key legend, where the terminal has all its rows
#pragma once

#include "platform/console.h"

namespace quillmere {

inline constexpr int TITLE_COLUMN = 22;
inline constexpr int TITLE_ROW = 1;

// Board row r stands on screen row r + 2; its cells two columns apart, each
// row one column further left than the row above (locate_cell).
inline constexpr int BOARD_A1_COLUMN = 6;
inline constexpr int BOARD_A1_ROW = 2;

inline constexpr int STATUS_COLUMN = 22;
inline constexpr int STATUS_ROW = 2;

inline constexpr int LOG_LEFT = 22;
inline constexpr int LOG_TOP = 3;
inline constexpr int LOG_RIGHT = SCREEN_COLUMNS;
inline constexpr int LOG_BOTTOM = 10;

inline constexpr int TURN_ROW = 11;
inline constexpr int TURN_HEADER_COLUMN = 22;
inline constexpr int TURN_TEXT_COLUMN = 28;  // cell name, or the computer's note

inline constexpr int THINKING_ROW = 12;
inline constexpr int THINKING_OVERFLOW_ROW = 13;
inline constexpr int PROMPT_ROW = 12;

inline constexpr int EXIT_COLUMN = 1;
inline constexpr int EXIT_ROW = 13;

// The rows that the picture uses, all of them needed to play.
inline constexpr int PICTURE_ROWS = 13;

// Terminal rows below the picture. The in-memory screen keeps them blank.
inline constexpr int INFO_ROW = PICTURE_ROWS + 1;
inline constexpr int LEGEND_FIRST_ROW = INFO_ROW + 1;

}  // namespace quillmere

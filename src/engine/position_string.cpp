/*
 * Reads and writes position strings. split_position_text checks the whole text before anything
 * changes, so check_position_text can report errors without touching the position. set_up_position
 * changes the position only after the text passes; it starts from the new game and makes each cell
 * match its glyph through the piece operations and blocking. position_string reads the board back
 * in the same row and column order.
 */
#include "engine/position_string.h"

#include "engine/position.h"

namespace quillmere {

namespace {

constexpr char ROW_SEPARATOR = '/';
constexpr int ROWS = 9;

// Row r spans columns max(0, r - 4) to min(r + 4, 8), so rows grow from 5 cells in row A to 9 in
// row E and shrink back to 5 in row I.
int first_column(int row) { return row <= 4 ? 0 : row - 4; }
int last_column(int row) { return row <= 4 ? row + 4 : 8; }
int row_length(int row) { return last_column(row) - first_column(row) + 1; }

bool is_cell_glyph(char c) {
  return c == EMPTY_GLYPH || c == BLOCKED_GLYPH || player_of_glyph(c) >= 0;
}

// Makes one cell hold what its glyph says, starting from the new-game board.
void set_cell(Cell x, char glyph) {
  const std::uint8_t content = position.board[x];
  // The new-game board already holds six pieces, so any piece on the cell is removed first, even
  // when the glyph names the same player.
  if (holds_piece(content)) remove_piece(owner_of(content), x);
  if (glyph == BLOCKED_GLYPH)
    block_cell(x);
  else if (glyph != EMPTY_GLYPH)
    place_piece(static_cast<std::uint8_t>(player_of_glyph(glyph)), x);
}

// Splits a position string into its nine rows and the side's glyph, with
// every character checked; gives what is wrong, or "".
std::string split_position_text(std::string_view text, std::string_view (&row_texts)[ROWS], char& side_glyph) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return "missing side to move";
  const std::string_view rows = text.substr(0, blank);
  const std::string_view side = text.substr(blank + 1);
  if (side.size() != 1 || player_of_glyph(side[0]) < 0)
    return "side to move must be one of s, o, x";
  side_glyph = side[0];

  std::size_t start = 0;
  for (int row = 0; row < ROWS; ++row) {
    // The last row runs to the end of the text. A missing separator before it is reported here; an
    // extra separator ends up inside the last row and is caught in the loop below.
    const std::size_t end = row == ROWS - 1 ? rows.size() : rows.find(ROW_SEPARATOR, start);
    if (end == std::string_view::npos) return "expected 9 rows separated by '/'";
    row_texts[row] = rows.substr(start, end - start);
    start = end + 1;
  }
  for (int row = 0; row < ROWS; ++row) {
    const std::string_view r = row_texts[row];
    const char letter = static_cast<char>('A' + row);
    if (r.find(ROW_SEPARATOR) != std::string_view::npos) return "expected 9 rows separated by '/'";
    for (char c : r)
      if (!is_cell_glyph(c))
        return std::string("unknown character '") + c + "' in row " + letter;
    // Lengths are checked after the glyphs, so within a row an unknown character is reported
    // before a wrong length.
    if (static_cast<int>(r.size()) != row_length(row))
      return std::string("row ") + letter + " has " + std::to_string(r.size()) +
             " cells, expected " + std::to_string(row_length(row));
  }
  return {};
}

}  // namespace

std::string check_position_text(std::string_view text) {
  std::string_view row_texts[ROWS];
  char side_glyph;
  return split_position_text(text, row_texts, side_glyph);
}

std::string set_up_position(std::string_view text) {
  std::string_view row_texts[ROWS];
  char side_glyph;
  const std::string error = split_position_text(text, row_texts, side_glyph);
  if (!error.empty()) return error;
  set_up_new_game();
  for (int row = 0; row < ROWS; ++row)
    for (int i = 0; i < row_length(row); ++i)
      set_cell(make_cell(row, first_column(row) + i), row_texts[row][i]);
  position.side_to_move = static_cast<std::uint8_t>(player_of_glyph(side_glyph));
  return {};
}

std::string position_string() {
  std::string text;
  for (int row = 0; row < ROWS; ++row) {
    if (row > 0) text += ROW_SEPARATOR;
    for (int column = first_column(row); column <= last_column(row); ++column) {
      const std::uint8_t content = position.board[make_cell(row, column)];
      text += content == CELL_BLOCKED   ? BLOCKED_GLYPH
              : holds_piece(content)    ? player_glyph[owner_of(content)]
                                        : EMPTY_GLYPH;
    }
  }
  text += ' ';
  text += player_glyph[position.side_to_move];
  return text;
}

}  // namespace quillmere

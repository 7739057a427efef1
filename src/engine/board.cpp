/*
 * Converts between cells and their two-character names, with a letter for the row and a digit for
 * the column.
 */
#include "engine/board.h"

namespace quillmere {

std::array<char, 2> cell_name(Cell x) {
  if (x == NO_CELL) return {' ', ' '};
  if (x < FIRST_CELL) return {'-', '-'};
  // For example, cell 45 gives row 2 and column 3, which is "C4".
  return {static_cast<char>('A' + cell_row(x)), static_cast<char>('1' + cell_column(x))};
}

Cell cell_named(std::string_view name) {
  if (name.size() != 2 || name[0] < 'A' || name[0] > 'I' || name[1] < '1' || name[1] > '9') return NO_CELL;
  const Cell x = make_cell(name[0] - 'A', name[1] - '1');
  return is_playable(x) ? x : NO_CELL;
}

}  // namespace quillmere

#include "engine/board.h"

namespace quillmere {

std::array<char, 2> cell_name(Cell x) {
  if (x == NO_CELL) return {' ', ' '};
  if (x < FIRST_CELL) return {'-', '-'};
  return {static_cast<char>('A' + cell_row(x)), static_cast<char>('1' + cell_column(x))};
}

}  // namespace quillmere

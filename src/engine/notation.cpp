/*
 * Writes and reads move text: a clone is the destination's name, a jump is the source, a dash and
 * the destination, and a pass is two dashes. Reading accepts only those three shapes and checks
 * the names, not whether the move is legal.
 */
#include "engine/notation.h"

namespace quillmere {

namespace {

constexpr char JUMP_MARK = '-';
constexpr std::string_view PASS_TEXT = "--";
constexpr std::size_t NAME_LENGTH = 2;

void add_name(std::string& text, Cell cell) {
  const auto name = cell_name(cell);
  text.append(name.data(), name.size());
}

}  // namespace

std::string move_text(Cell from, Cell to) {
  std::string text;
  if (from != NO_CELL) {
    add_name(text, from);
    text += JUMP_MARK;
  }
  add_name(text, to);  // "--" for the pass
  return text;
}

Cell cell_named(std::string_view name) {
  if (name.size() != NAME_LENGTH || name[0] < 'A' || name[0] > 'I' || name[1] < '1' || name[1] > '9')
    return NO_CELL;
  // The letter gives the row and the digit the column, so "B2" is make_cell(1, 1); is_playable
  // then rejects names in the square that are off the hexagon.
  const Cell cell = make_cell(name[0] - 'A', name[1] - '1');
  return is_playable(cell) ? cell : NO_CELL;
}

std::optional<Move> read_move_text(std::string_view text) {
  if (text == PASS_TEXT) return Move{NO_CELL, MOVE_PASS};
  if (text.size() == NAME_LENGTH) {
    const Cell to = cell_named(text);
    if (to == NO_CELL) return std::nullopt;
    return Move{NO_CELL, to};
  }
  // A jump is exactly five characters with the mark in the middle, as in "A5-C5".
  if (text.size() != 2 * NAME_LENGTH + 1 || text[NAME_LENGTH] != JUMP_MARK) return std::nullopt;
  const Cell from = cell_named(text.substr(0, NAME_LENGTH));
  const Cell to = cell_named(text.substr(NAME_LENGTH + 1));
  if (from == NO_CELL || to == NO_CELL) return std::nullopt;
  return Move{from, to};
}

}  // namespace quillmere

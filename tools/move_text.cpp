/*
 * Turns moves into text: principal-variation table entries, and numbered record move fields
 * written to a file with a line break after each MOVES_PER_LINE fields.
 */
#include "move_text.h"

#include "record/record_format.h"

namespace quillmere {

std::string table_entry_text(Cell from, Cell to) {
  if (from == NO_CELL && to == NO_CELL) return "..";
  return move_text(from, to);
}

void MoveLineWriter::add(int number, Cell from, Cell to) {
  std::uint8_t field[MOVE_FIELD_LENGTH];
  std::fwrite(field, 1, static_cast<std::size_t>(put_move_field(field, number, from, to)), out_);
  // Reaching MOVES_PER_LINE ends the line, and finish resets the count.
  if (++fields_on_line_ == MOVES_PER_LINE) finish();
}

void MoveLineWriter::finish() {
  if (fields_on_line_ == 0) return;
  std::fputc('\n', out_);
  fields_on_line_ = 0;
}

}  // namespace quillmere

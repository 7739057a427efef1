#include "move_text.h"

#include "record/record_format.h"

namespace quillmere {

namespace {

std::string name_of(Cell x) {
  const auto name = cell_name(x);
  return {name[0], name[1]};
}

}  // namespace

std::string move_text(Cell from, Cell to) {
  if (from == NO_CELL && to == NO_CELL) return "..";
  if (from == NO_CELL) return name_of(to);  // a clone, or "--" for the pass
  return name_of(from) + "-" + name_of(to);
}

void MoveLineWriter::add(int number, Cell from, Cell to) {
  std::uint8_t field[MOVE_FIELD_LENGTH];
  std::fwrite(field, 1, static_cast<std::size_t>(put_move_field(field, number, from, to)), out_);
  if (++fields_on_line_ == MOVES_PER_LINE) finish();
}

void MoveLineWriter::finish() {
  if (fields_on_line_ == 0) return;
  std::fputc('\n', out_);
  fields_on_line_ = 0;
}

}  // namespace quillmere

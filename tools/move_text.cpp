#include "move_text.h"

namespace quillmere {

namespace {

constexpr int FIELDS_PER_LINE = 3;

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
  std::fprintf(out_, "%5d %s%c%s", number, name_of(from).c_str(), from != NO_CELL ? '-' : ' ',
               name_of(to).c_str());
  if (++fields_on_line_ == FIELDS_PER_LINE) finish();
}

void MoveLineWriter::finish() {
  if (fields_on_line_ == 0) return;
  std::fputc('\n', out_);
  fields_on_line_ = 0;
}

}  // namespace quillmere

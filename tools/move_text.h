// Moves as the tool writes them: "B2" a clone, "A5-C5" a jump, "--" a pass,
// ".." an empty table entry (0, 0); and numbered moves as a game record's
// move lines hold them (record/record_format.h), each line ended by a
// newline.
#pragma once

#include <cstdio>
#include <string>

#include "engine/board.h"

namespace quillmere {

std::string move_text(Cell from, Cell to);

// Writes each move in its record field; ends a line after every third.
class MoveLineWriter {
 public:
  explicit MoveLineWriter(std::FILE* out) : out_(out) {}
  void add(int number, Cell from, Cell to);
  // Ends the last, unfinished line.
  void finish();

 private:
  std::FILE* out_;
  int fields_on_line_ = 0;
};

}  // namespace quillmere

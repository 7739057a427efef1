// Moves as the tool writes them: the engine's move text ("B2" a clone,
// "A5-C5" a jump, "--" a pass), ".." for an empty entry (0, 0) of the
// principal-variation table; and numbered moves as a game record's move
// lines hold them (record/record_format.h), each line ended by a newline.
#pragma once

#include <cstdio>
#include <string>

#include "engine/notation.h"

namespace quillmere {

// An entry of the principal-variation table, which may be empty.
std::string table_entry_text(Cell from, Cell to);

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

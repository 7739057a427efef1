// The bytes of a game record, the one place that formats them: a comment
// line (";", a blank and the comment), an empty line, then the moves three
// to a line, each in a field of eleven bytes: its number in five columns, a
// blank, the source of a jump or two blanks, "-" for a jump or a blank, and
// the destination or "--" for a pass. Every line of a record file ends with
// CR LF, the last one included:
//
//   ; first test game
//
//       1    B2    2 A5-C5    3    D1
//       4 I9-G9
//
// The game's writer and the tool's self-play both write their moves so. The
// reader (record_scanner.cpp) needs none of this: it scans any text for
// numbered moves, so a change here must keep the fields it accepts.
#pragma once

#include <cstdint>

#include "engine/board.h"

namespace quillmere {

inline constexpr std::uint8_t COMMENT_MARK = ';';
inline constexpr int MOVES_PER_LINE = 3;
inline constexpr int MOVE_FIELD_LENGTH = 11;
// The most that a field's five columns can number.
inline constexpr long LARGEST_MOVE_NUMBER = 99999;

// Each writes its bytes at out and gives their count.
int put_comment_lead(std::uint8_t* out);  // ";" and a blank: the comment follows
int put_line_end(std::uint8_t* out);      // CR LF
// The field of the move numbered 1 .. LARGEST_MOVE_NUMBER.
int put_move_field(std::uint8_t* out, int number, Cell from, Cell to);

// Move lines start with the moves 1, 4, 7 ...
constexpr bool starts_move_line(int number) { return (number - 1) % MOVES_PER_LINE == 0; }

}  // namespace quillmere

// Replaying a game record, byte by byte. The scanner needs no line
// structure: it skips everything that is not the next correctly numbered,
// well-formed and legal move, and plays each such move through the history,
// so the first move that fails ends the replay (every later number is then
// wrong). Kept apart from files and prompts so that any bytes can be fed.
#pragma once

#include <cstdint>

namespace quillmere {

// Takes every move back (the position at move 0 stays as it was, edits
// included), hands all seats to persons, drops the recorded line and starts
// the scan as inside a word, so the first word of a file is never a move.
// A UTF-8 byte-order mark at the start is skipped. When the first byte
// after it is the comment mark, the scan starts in the comment, whose line
// then yields no move.
void start_record_replay();

void scan_record_byte(std::uint8_t byte);

// Whether the bytes scanned since the start began with the comment mark, as
// every record does (after a byte-order mark, if any).
bool record_began_with_comment();

// Whether the move in the move registers may be played by the side to move
// as a recorded move: a pass always; a clone onto an empty cell that an own
// piece touches; a jump of an own piece onto an empty cell two away.
bool ready_move_is_legal();

}  // namespace quillmere

#include "record/record_scanner.h"

#include <cstddef>

#include "console_ui/history.h"
#include "console_ui/history_commands.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "record/record_format.h"

namespace quillmere {

namespace {

enum class ScanState : std::uint8_t {
  IN_OTHER_WORD,  // waits for white space
  BETWEEN_WORDS,  // a digit starts a move number
  IN_NUMBER,
  BEFORE_CELL,    // after the number, or after a jump's source and dash
  AFTER_ROW,      // a column digit completes the cell name
  AFTER_CELL,     // white space completes the move, a dash makes a jump source
  IN_COMMENT,     // the comment line of a record: nothing in it is a move
};

// The start of a file: a UTF-8 byte-order mark, which some editors write,
// is skipped, and the byte after it counts as the first. The mark's bytes
// are "other" bytes, which leave the starting state as it is, so a mark
// that breaks off needs nothing undone.
constexpr std::uint8_t BYTE_ORDER_MARK[] = {0xEF, 0xBB, 0xBF};
constexpr std::size_t MARK_LENGTH = sizeof BYTE_ORDER_MARK;

ScanState state;
std::size_t mark_bytes;  // of a byte-order mark, matched at the start
bool past_opening;       // the first byte that counts has come
bool began_with_comment;
std::int16_t number;

// The largest move number the history holds: a record of the longest game
// reads back whole.
constexpr int LARGEST_NUMBER = MAX_MOVES;
constexpr std::uint8_t TAB = 9;
constexpr std::uint8_t LINE_FEED = 10;
constexpr std::uint8_t CARRIAGE_RETURN = 13;
constexpr std::uint8_t BLANK = ' ';
constexpr std::uint8_t DASH = '-';
// Row letter L and column digit d name the cell 21 + 10 (L - 'A') + d.
constexpr int ROW_BASE = FIRST_CELL - 1;

bool is_digit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }
bool is_column_digit(std::uint8_t byte) { return byte >= '1' && byte <= '9'; }
bool is_row_letter(std::uint8_t byte) { return byte >= 'A' && byte <= 'I'; }
bool is_blank(std::uint8_t byte) { return byte == BLANK || byte == TAB; }
bool is_line_end(std::uint8_t byte) { return byte == LINE_FEED || byte == CARRIAGE_RETURN; }
bool is_white_space(std::uint8_t byte) { return is_blank(byte) || is_line_end(byte); }

std::uint8_t own_piece() { return static_cast<std::uint8_t>(position.side_to_move + 1); }

void play_if_legal() {
  if (!ready_move_is_legal()) return;
  commit_move();
  history_to[move_number] = HISTORY_END;
}

ScanState after_number(std::uint8_t byte) {
  if (is_digit(byte)) {
    if (10 * number + (byte - '0') > LARGEST_NUMBER) return ScanState::IN_OTHER_WORD;
    number = static_cast<std::int16_t>(10 * number + (byte - '0'));
    return ScanState::IN_NUMBER;
  }
  if (is_blank(byte)) {
    if (number != move_number + 1) return ScanState::BETWEEN_WORDS;
    move_to = NO_CELL;
    move_from = NO_CELL;
    return ScanState::BEFORE_CELL;
  }
  return is_line_end(byte) ? ScanState::BETWEEN_WORDS : ScanState::IN_OTHER_WORD;
}

ScanState before_cell(std::uint8_t byte) {
  if (is_row_letter(byte)) {
    move_to = static_cast<Cell>(ROW_BASE + ROW_STRIDE * (byte - 'A'));
    return ScanState::AFTER_ROW;
  }
  // Blanks before a clone's destination or a pass are skipped; a blank after
  // a jump's dash breaks the move.
  if (is_blank(byte))
    return move_from == NO_CELL ? ScanState::BEFORE_CELL : ScanState::BETWEEN_WORDS;
  if (is_line_end(byte)) return ScanState::BETWEEN_WORDS;
  if (byte == DASH) {
    if (move_to == NO_CELL) {
      move_to = MOVE_PASS;
      return ScanState::BEFORE_CELL;
    }
    if (move_to == MOVE_PASS) return ScanState::AFTER_CELL;
  }
  return ScanState::IN_OTHER_WORD;
}

ScanState after_row(std::uint8_t byte) {
  if (is_column_digit(byte)) {
    move_to = static_cast<Cell>(move_to + (byte - '0'));
    return ScanState::AFTER_CELL;
  }
  return is_white_space(byte) ? ScanState::BETWEEN_WORDS : ScanState::IN_OTHER_WORD;
}

ScanState after_cell(std::uint8_t byte) {
  if (is_white_space(byte)) {
    play_if_legal();
    return ScanState::BETWEEN_WORDS;
  }
  // The cell just read is a jump's source; move_to keeps it until the
  // destination's row letter.
  if (byte == DASH && move_from == NO_CELL && position.board[move_to] == own_piece()) {
    move_from = move_to;
    return ScanState::BEFORE_CELL;
  }
  return ScanState::IN_OTHER_WORD;
}

}  // namespace

bool ready_move_is_legal() {
  if (move_to != MOVE_PASS && position.board[move_to] != CELL_EMPTY) return false;
  if (move_from == NO_CELL)
    return move_to == MOVE_PASS || position.adjacent_count[position.side_to_move][move_to] != 0;
  return position.board[move_from] == own_piece() && is_jump_offset(move_to - move_from);
}

void start_record_replay() {
  take_back_all();  // also hands every seat to a person
  history_to[0] = HISTORY_END;
  state = ScanState::IN_OTHER_WORD;
  mark_bytes = 0;
  past_opening = false;
  began_with_comment = false;
}

bool record_began_with_comment() { return began_with_comment; }

// Whether the byte belongs to a byte-order mark at the start. The first
// byte that counts may be the comment mark: a record's comment line may
// hold anything, move text included, and yields no move.
bool in_opening(std::uint8_t byte) {
  if (past_opening) return false;
  if (mark_bytes < MARK_LENGTH && byte == BYTE_ORDER_MARK[mark_bytes]) {
    ++mark_bytes;
    return true;
  }
  past_opening = true;
  // After part of a mark the first byte was the mark's.
  if ((mark_bytes == 0 || mark_bytes == MARK_LENGTH) && byte == COMMENT_MARK) {
    began_with_comment = true;
    state = ScanState::IN_COMMENT;
  }
  return false;
}

void scan_record_byte(std::uint8_t byte) {
  if (in_opening(byte)) return;
  switch (state) {
    case ScanState::IN_COMMENT:
      if (is_line_end(byte)) state = ScanState::BETWEEN_WORDS;
      return;
    case ScanState::IN_OTHER_WORD:
      if (is_white_space(byte)) state = ScanState::BETWEEN_WORDS;
      return;
    case ScanState::BETWEEN_WORDS:
      if (is_digit(byte)) {
        number = byte - '0';
        state = ScanState::IN_NUMBER;
      } else if (!is_white_space(byte)) {
        state = ScanState::IN_OTHER_WORD;
      }
      return;
    case ScanState::IN_NUMBER:
      state = after_number(byte);
      return;
    case ScanState::BEFORE_CELL:
      state = before_cell(byte);
      return;
    case ScanState::AFTER_ROW:
      state = after_row(byte);
      return;
    case ScanState::AFTER_CELL:
      state = after_cell(byte);
      return;
  }
}

}  // namespace quillmere

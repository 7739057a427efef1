/*
 * Writes the pieces of a record's bytes into a caller's buffer, and each writer returns its byte
 * count so the caller can advance. put_move_field builds the eleven-byte field: the number padded
 * to five columns and a blank, the source, a dash or a blank, and the destination. Move 2 from A5
 * to C5 gives "    2 A5-C5".
 */
#include "record/record_format.h"

#include <cstdio>
#include <cstring>

namespace quillmere {

namespace {

constexpr std::uint8_t BLANK = ' ';
constexpr std::uint8_t JUMP_DASH = '-';
constexpr std::uint8_t CARRIAGE_RETURN = 13;
constexpr std::uint8_t LINE_FEED = 10;
constexpr const char* NUMBER_FORMAT = "%5d ";
// "%5d " makes six characters for numbers up to 99999, and only those six are copied.
constexpr int NUMBER_LENGTH = 6;  // for the numbers a field can hold
// Room for any int, so snprintf never truncates before the copy.
constexpr int ANY_NUMBER_LENGTH = 16;

int put_cell_name(std::uint8_t* out, Cell cell) {
  const auto name = cell_name(cell);
  std::memcpy(out, name.data(), name.size());
  return static_cast<int>(name.size());
}

}  // namespace

int put_comment_lead(std::uint8_t* out) {
  out[0] = COMMENT_MARK;
  out[1] = BLANK;
  return 2;
}

int put_line_end(std::uint8_t* out) {
  out[0] = CARRIAGE_RETURN;
  out[1] = LINE_FEED;
  return 2;
}

int put_move_field(std::uint8_t* out, int number, Cell from, Cell to) {
  char number_text[ANY_NUMBER_LENGTH];
  std::snprintf(number_text, sizeof number_text, NUMBER_FORMAT, number);
  std::memcpy(out, number_text, NUMBER_LENGTH);
  int length = NUMBER_LENGTH;
  length += put_cell_name(out + length, from);
  // The dash appears only when there is a source; a clone's field has a blank there.
  out[length++] = from != NO_CELL ? JUMP_DASH : BLANK;
  length += put_cell_name(out + length, to);
  return length;
}

}  // namespace quillmere

#include "record/record_writer.h"

#include <cstdio>

#include "console_ui/history.h"
#include "platform/files.h"
#include "record/line_prompt.h"
#include "record/record_file.h"

namespace quillmere {

namespace {

constexpr const char* PATH_QUESTION = "  Enter the pathname where to save the game";
constexpr const char* COMMENT_QUESTION = "  Enter a comment line for the game";
constexpr std::uint8_t COMMENT_MARK = ';';
constexpr std::uint8_t BLANK = ' ';
constexpr std::uint8_t JUMP_DASH = '-';
constexpr std::uint8_t CARRIAGE_RETURN = 13;
constexpr std::uint8_t LINE_FEED = 10;
constexpr int MOVES_PER_LINE = 3;
constexpr const char* MOVE_NUMBER_FORMAT = "%5d ";

void append_byte(std::uint8_t byte) { text_buffer[text_length++] = byte; }

void append_line_end() {
  append_byte(CARRIAGE_RETURN);
  append_byte(LINE_FEED);
}

// Formats one number into the text buffer at text_length, with a closing
// zero that the count leaves out.
int format_text(std::uint8_t* buffer, const char* format, int value) {
  const auto room = static_cast<std::size_t>(text_buffer + TEXT_BUFFER_SIZE - buffer);
  return std::snprintf(reinterpret_cast<char*>(buffer), room, format, value);
}

// Writes the buffer and empties it. After a failed write nothing more is
// written, so the save ends with one report and no further damage.
void write_buffer(int handle, bool& written) {
  if (written) written = file_write(handle, text_buffer, text_length) == text_length;
  text_length = 0;
}

void append_move_field(int index) {
  text_length = static_cast<std::uint16_t>(
      text_length + format_text(text_buffer + text_length, MOVE_NUMBER_FORMAT, index + 1));
  append_cell_name(history_from[index]);
  append_byte(history_from[index] != NO_CELL ? JUMP_DASH : BLANK);
  append_cell_name(history_to[index]);
}

}  // namespace

void append_cell_name(Cell cell) {
  for (char c : cell_name(cell)) append_byte(static_cast<std::uint8_t>(c));
}

void save_game() {
  // Opened before the comment is asked, so that a path that cannot be
  // written is reported first; its old content stays until the comment is
  // accepted.
  const int handle = open_asked_path(PATH_QUESTION, file_open_write);
  if (handle < 0) return;
  text_length = 0;
  append_byte(COMMENT_MARK);
  append_byte(BLANK);
  if (prompt_line(COMMENT_QUESTION) == KEY_ESC) {
    file_abandon(handle);
    return;
  }
  append_line_end();

  bool written = file_empty(handle) == 0;
  // The whole recorded line, also the moves taken back and not replayed.
  for (int index = 0; index < HISTORY_SIZE && history_to[index] != HISTORY_END; ++index) {
    if (index % MOVES_PER_LINE == 0) {
      append_line_end();
      write_buffer(handle, written);
    }
    append_move_field(index);
  }
  append_line_end();
  write_buffer(handle, written);
  if (file_close(handle) < 0 || !written) report_file_error();
}

}  // namespace quillmere

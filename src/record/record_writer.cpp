#include "record/record_writer.h"

#include "console_ui/history.h"
#include "platform/files.h"
#include "record/line_prompt.h"
#include "record/record_format.h"

namespace quillmere {

namespace {

constexpr const char* PATH_QUESTION = "  Enter the pathname where to save the game";
constexpr const char* COMMENT_QUESTION = "  Enter a comment line for the game";

std::uint8_t* buffer_end() { return text_buffer + text_length; }

void append_line_end() {
  text_length = static_cast<std::uint16_t>(text_length + put_line_end(buffer_end()));
}

void append_move_field(int index) {
  text_length = static_cast<std::uint16_t>(
      text_length + put_move_field(buffer_end(), index + 1, history_from[index], history_to[index]));
}

// Writes the buffer and empties it. After a failed write nothing more is
// written, so the save ends with one report.
void write_buffer(int handle, bool& written) {
  if (written) written = file_write(handle, text_buffer, text_length) == text_length;
  text_length = 0;
}

}  // namespace

FileOutcome save_game() {
  // The path is checked before the comment is asked, so that one that
  // cannot be written is reported first; nothing is created until the
  // comment is accepted, and the old file stays until the new one is whole.
  FileOutcome outcome;
  if (ask_path(PATH_QUESTION, file_check_writable, outcome) < 0) return outcome;
  text_length = static_cast<std::uint16_t>(put_comment_lead(text_buffer));
  if (prompt_line(COMMENT_QUESTION) == KEY_ESC) return {FileResult::GIVEN_UP, 0, outcome.path, nullptr};
  append_line_end();

  const int handle = file_open_write(outcome.path);
  if (handle < 0) return file_failure(outcome.path);
  bool written = true;
  // The whole recorded line, also the moves taken back and not replayed.
  // Each move line goes out once it is complete, the comment line and the
  // empty line with the first.
  int moves = 0;
  for (; moves < HISTORY_SIZE && history_to[moves] != HISTORY_END; ++moves) {
    if (starts_move_line(moves + 1)) {
      append_line_end();
      write_buffer(handle, written);
    }
    append_move_field(moves);
  }
  append_line_end();
  write_buffer(handle, written);
  if (!written) {
    file_abandon(handle);
    return file_failure(outcome.path);
  }
  if (file_close(handle) < 0) return file_failure(outcome.path);
  return {FileResult::SAVED, moves, outcome.path, nullptr};
}

}  // namespace quillmere

/*
 * Asks for a path on the prompt row and copies the typed bytes into a static path so the text
 * buffer is free again. try_path is then run on it, and a negative result becomes a FAILED outcome
 * through file_failure. That function beeps twice and writes "FILE ERROR". The system's reason is
 * kept in a static string so the outcome's pointers stay valid afterwards.
 */
#include "record/record_file.h"

#include <cstring>
#include <string>

#include "console_ui/display.h"
#include "console_ui/screen_layout.h"
#include "platform/console.h"
#include "platform/files.h"
#include "record/line_prompt.h"

namespace quillmere {

namespace {
// The typed path: the text buffer goes on to hold the record's lines.
char path[PROMPT_MAX_LENGTH + 1];
std::string system_reason;
}  // namespace

int ask_path(const char* question, int (*try_path)(const char* path), FileOutcome& outcome) {
  // Starts as GIVEN_UP, already pointing at path, which is left empty when Esc is pressed.
  outcome = {FileResult::GIVEN_UP, 0, path, nullptr};
  // Starts the typed path at the start of the buffer; at most 80 bytes are typed, which fits path.
  text_length = 0;
  set_text_colour(LIGHT_GREY);
  if (prompt_line(question) == KEY_ESC) {
    path[0] = 0;
    return -1;
  }
  std::memcpy(path, text_buffer, text_length);
  path[text_length] = 0;  // used as it is
  const int result = try_path(path);
  if (result < 0) outcome = file_failure(path);
  return result;
}

FileOutcome file_failure(const char* failed_path) {
  // Kept in the static string so that reason stays valid until the next failure.
  system_reason = error_text(file_error());
  return file_failure(failed_path, system_reason.c_str());
}

FileOutcome file_failure(const char* failed_path, const char* reason) {
  error_beep();
  error_beep();
  move_cursor(1, PROMPT_ROW);
  print_formatted("FILE ERROR");
  clear_to_line_end();
  return {FileResult::FAILED, 0, failed_path, reason};
}

}  // namespace quillmere

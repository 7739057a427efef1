#include "record/record_file.h"

#include <cctype>
#include <cstring>

#include "console_ui/display.h"
#include "console_ui/screen_layout.h"
#include "platform/console.h"
#include "platform/files.h"
#include "record/line_prompt.h"

namespace quillmere {

namespace {
// The typed path: the text buffer goes on to hold the record's lines.
char path[PROMPT_MAX_LENGTH + 1];
char system_reason[128];
}  // namespace

int ask_path(const char* question, int (*try_path)(const char* path), FileOutcome& outcome) {
  outcome = {FileResult::GIVEN_UP, 0, path, nullptr};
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
  // The system's text reads as part of a line: "permission denied".
  std::strncpy(system_reason, std::strerror(file_error()), sizeof system_reason - 1);
  system_reason[sizeof system_reason - 1] = 0;
  system_reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(system_reason[0])));
  return file_failure(failed_path, system_reason);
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

#include "record/record_file.h"

#include <cctype>
#include <cstring>

#include "console_ui/display.h"
#include "console_ui/screen_layout.h"
#include "platform/console.h"
#include "platform/files.h"
#include "record/file_report.h"
#include "record/line_prompt.h"

namespace quillmere {

namespace {
// The prompt's longest line and its end.
char path[PROMPT_MAX_LENGTH + 1];
}  // namespace

int ask_path(const char* question, int (*try_path)(const char* path)) {
  text_length = 0;
  set_text_colour(LIGHT_GREY);
  if (prompt_line(question) == KEY_ESC) return -1;
  std::memcpy(path, text_buffer, text_length);
  path[text_length] = 0;  // the typed path, used as it is
  const int result = try_path(path);
  if (result < 0) report_file_error();
  return result;
}

const char* asked_path() { return path; }

void report_file_error() {
  // The system's text reads as part of a line: "permission denied".
  char reason[128];
  std::strncpy(reason, std::strerror(file_error()), sizeof reason - 1);
  reason[sizeof reason - 1] = 0;
  reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  report_file_error(reason);
}

void report_file_error(const char* reason) {
  error_beep();
  error_beep();
  move_cursor(1, PROMPT_ROW);
  print_formatted("FILE ERROR");
  clear_to_line_end();
  note_file_report(FileReportKind::failed, 0, path, reason);
}

void report_saved(int moves) { note_file_report(FileReportKind::saved, moves, path, nullptr); }

void report_loaded(int moves) { note_file_report(FileReportKind::loaded, moves, path, nullptr); }

}  // namespace quillmere

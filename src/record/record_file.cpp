#include "record/record_file.h"

#include "console_ui/display.h"
#include "console_ui/screen_layout.h"
#include "platform/console.h"
#include "record/line_prompt.h"

namespace quillmere {

int open_asked_path(const char* question, int (*open_file)(const char* path)) {
  text_length = 0;
  set_text_colour(LIGHT_GREY);
  if (prompt_line(question) == KEY_ESC) return -1;
  text_buffer[text_length] = 0;  // the typed path, used as it is
  const int handle = open_file(reinterpret_cast<const char*>(text_buffer));
  if (handle < 0) report_file_error();
  return handle;
}

void report_file_error() {
  error_beep();
  error_beep();
  move_cursor(1, PROMPT_ROW);
  print_formatted("FILE ERROR");
  clear_to_line_end();
}

}  // namespace quillmere

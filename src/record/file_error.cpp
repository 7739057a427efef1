/*
 * Beeps twice, then overwrites the prompt row from column 1, clearing what followed.
 */
#include "record/file_error.h"

#include "console_ui/display.h"
#include "platform/console.h"
#include "record/line_prompt.h"

namespace quillmere {

void report_file_error() {
  error_beep();
  error_beep();
  move_cursor(1, PROMPT_ROW);
  print_formatted("FILE ERROR");
  clear_to_line_end();
}

}  // namespace quillmere

/*
 * Formats the reason, cut to one screen row, and beeps. It notes the reason through "%s" so that a
 * percent sign in it prints as is.
 */
#include "console_ui/refusal.h"

#include <cstdarg>
#include <cstdio>

#include "console_ui/display.h"
#include "console_ui/info_line.h"
#include "platform/console.h"

namespace quillmere {

void refuse(const char* why_format, ...) {
  char why[SCREEN_COLUMNS + 1];
  std::va_list values;
  va_start(values, why_format);
  std::vsnprintf(why, sizeof why, why_format, values);
  va_end(values);
  error_beep();
  note_outcome("%s", why);
}

}  // namespace quillmere

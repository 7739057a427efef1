#include "record/line_prompt.h"

#include "console_ui/key_reading.h"
#include "console_ui/refusal.h"
#include "console_ui/screen_layout.h"
#include "platform/console.h"

namespace quillmere {

std::uint8_t text_buffer[TEXT_BUFFER_SIZE];
std::uint16_t text_length;

namespace {
constexpr std::uint8_t BLANK = ' ';
constexpr KeyCode FIRST_EXTENDED_KEY = 256;
}  // namespace

KeyCode prompt_line(const char* question) {
  move_cursor(1, PROMPT_ROW);
  print_formatted("%s", question);
  clear_to_line_end();
  int typed = 0;
  for (;;) {
    if (typed < PROMPT_MAX_LENGTH) {
      // The cell under the cursor is blank, so a deleted character vanishes.
      move_cursor(typed + 1, PROMPT_ROW);
      put_char(BLANK);
      move_cursor(typed + 1, PROMPT_ROW);
    } else {
      // A full line has no cell behind it: echoing the last character
      // wrapped the cursor to the next row, where blanks would wander on
      // with every refused key until the screen scrolled. It stays on the
      // last character instead.
      move_cursor(PROMPT_MAX_LENGTH, PROMPT_ROW);
    }
    const KeyCode key = read_key_code();
    if (key == KEY_ESC) return KEY_ESC;
    if (key == KEY_BACKSPACE || key == KEY_LEFT) {
      if (typed > 0) --typed;
    } else if (key == KEY_ENTER) {
      text_length = static_cast<std::uint16_t>(text_length + typed);
      return KEY_ENTER;
    } else if (key >= FIRST_EXTENDED_KEY) {
      refuse("type the text, then Enter; Esc gives up");
    } else if (typed == PROMPT_MAX_LENGTH) {
      refuse("the line is full");
    } else {
      put_char(static_cast<std::uint8_t>(key));
      // The question stays in view until the first character is typed.
      if (typed == 0) clear_to_line_end();
      text_buffer[text_length + typed] = static_cast<std::uint8_t>(key);
      ++typed;
    }
  }
}

}  // namespace quillmere

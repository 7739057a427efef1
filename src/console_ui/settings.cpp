#include "console_ui/settings.h"

#include "computer/thinking_display.h"

namespace quillmere {

std::uint8_t level_of[PLAYERS];
std::uint8_t selected_level;
Cell cursor_cell;
std::uint8_t animate_moves;
std::uint16_t beep_ms;

void set_start_settings() {
  for (std::uint8_t& level : level_of) level = PERSON;
  selected_level = 1;
  cursor_cell = CENTRE_CELL;
  show_thinking = 0;
  animate_moves = 1;
  beep_ms = 1;
}

}  // namespace quillmere

#include "console_ui/settings.h"

namespace quillmere {

std::uint8_t level_of[PLAYERS] = {PERSON, PERSON, PERSON};
std::uint8_t selected_level = 1;
Cell cursor_cell = CENTRE_CELL;
std::uint8_t animate_moves = 1;
std::uint16_t beep_ms = 1;

}  // namespace quillmere

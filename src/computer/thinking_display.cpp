#include "computer/thinking_display.h"

namespace quillmere {

std::uint8_t show_thinking;

}  // namespace quillmere

// The text dump of a headless run: the 80 x 25 screen (characters, then
// foreground colours as hex digits), the console cursor, the sounds and the
// virtual time since the previous dump; last, only where a cell stands on
// another background than black (the marks a player switches on), the
// background colours as hex digits. Tests compare runs by these texts, so the
// format is fixed to the character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"

namespace quillmere {

// A tone with its virtual length, or a bell rung by put_char(7).
struct Sound {
  bool bell;
  unsigned hz;
  std::uint64_t ms;
};

std::string screen_dump(const Screen& picture, const std::vector<Sound>& sounds,
                        std::uint64_t elapsed_ms);

}  // namespace quillmere

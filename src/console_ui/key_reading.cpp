#include "console_ui/key_reading.h"

#include "console_ui/game_watch.h"
#include "console_ui/info_line.h"
#include "platform/keyboard.h"

namespace quillmere {

KeyCode read_key_code() {
  game_stands_still();
  const std::uint8_t code = read_key();
  forget_outcome();  // seen, or else passed over by the user
  if (code != 0) return code;
  return extended_key(read_key());
}

}  // namespace quillmere

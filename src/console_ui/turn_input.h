// The turn input: produces the next command for the side to move. Returns
// KEY_ENTER when a move stands ready in move_from / move_to, otherwise the
// code of a key that the command loop carries out. Settings keys, cursor keys,
// the selection of a source piece and the computer's turn are handled inside.
#pragma once

#include "platform/key_codes.h"

namespace quillmere {

KeyCode turn_input();

}  // namespace quillmere

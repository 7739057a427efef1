// Reading one key as the game's key code: the keyboard gives an extended key
// as 0 followed by its scan code, which joins into scan code x 256.
#pragma once

#include "platform/key_codes.h"

namespace quillmere {

KeyCode read_key_code();

}  // namespace quillmere

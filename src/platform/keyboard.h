// The keyboard of the installed host.
#pragma once

#include <cstdint>

namespace quillmere {

bool key_waiting();
// Waits for a key without echo. An extended key reads as 0 and then its
// scan code; the game joins the pair into scan code x 256.
std::uint8_t read_key();

}  // namespace quillmere

// A key that is not allowed where the game stands: it gets the error beep,
// as every refused key does, and the information line says why in a few
// words ("not your piece", "out of reach") until the next key.
#pragma once

namespace quillmere {

void refuse(const char* why_format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace quillmere

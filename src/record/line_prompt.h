// The one-line text prompt on the prompt row and the text buffer that the
// game record commands share: the typed path name or comment goes into the
// buffer, then the lines of a record while one is written, and the byte just
// read while one is read.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"

namespace quillmere {

inline constexpr int TEXT_BUFFER_SIZE = 256;
inline constexpr int PROMPT_MAX_LENGTH = 80;

extern std::uint8_t text_buffer[TEXT_BUFFER_SIZE];
extern std::uint16_t text_length;  // bytes of text_buffer in use

// Shows the question (no percent signs) and lets the user type a line of up
// to 80 characters behind the text_length bytes already in the buffer. Enter
// adds the typed count to text_length and gives KEY_ENTER; Esc gives KEY_ESC
// and leaves text_length alone. No terminating zero is written.
KeyCode prompt_line(const char* question);

}  // namespace quillmere

// Whether the computer writes the depths and moves of its thinking on rows 12
// and 13 while it searches (switched by Ctrl-A).
#pragma once

#include <cstdint>

namespace quillmere {

extern std::uint8_t show_thinking;

}  // namespace quillmere

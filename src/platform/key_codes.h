// Key codes as the game sees them: an ordinary key is its character code, an
// extended key (read as 0 and then its scan code) is 256 x scan code. Both
// front ends deliver keys in this form and the game dispatches on it.
#pragma once

#include <cstdint>

namespace quillmere {

using KeyCode = std::uint16_t;

inline constexpr int EXTENDED_KEY_SHIFT = 8;
constexpr KeyCode extended_key(std::uint8_t scan_code) {
  return static_cast<KeyCode>(scan_code << EXTENDED_KEY_SHIFT);
}

inline constexpr KeyCode KEY_CTRL_A = 1;
inline constexpr KeyCode KEY_CTRL_B = 2;
inline constexpr KeyCode KEY_BACKSPACE = 8;
inline constexpr KeyCode KEY_TAB = 9;
inline constexpr KeyCode KEY_CTRL_L = 12;
inline constexpr KeyCode KEY_ENTER = 13;
inline constexpr KeyCode KEY_CTRL_N = 14;
inline constexpr KeyCode KEY_CTRL_S = 19;
inline constexpr KeyCode KEY_CTRL_T = 20;
inline constexpr KeyCode KEY_ESC = 27;
inline constexpr KeyCode KEY_SPACE = 32;
inline constexpr KeyCode KEY_LESS_THAN = '<';
inline constexpr KeyCode KEY_GREATER_THAN = '>';
inline constexpr KeyCode KEY_QUESTION_MARK = '?';
inline constexpr KeyCode KEY_SMALL_U = 'u';

inline constexpr KeyCode KEY_F2 = extended_key(0x3C);
inline constexpr KeyCode KEY_F3 = extended_key(0x3D);
inline constexpr KeyCode KEY_HOME = extended_key(0x47);
inline constexpr KeyCode KEY_UP = extended_key(0x48);
inline constexpr KeyCode KEY_PAGE_UP = extended_key(0x49);
inline constexpr KeyCode KEY_LEFT = extended_key(0x4B);
inline constexpr KeyCode KEY_RIGHT = extended_key(0x4D);
inline constexpr KeyCode KEY_END = extended_key(0x4F);
inline constexpr KeyCode KEY_DOWN = extended_key(0x50);
inline constexpr KeyCode KEY_PAGE_DOWN = extended_key(0x51);
inline constexpr KeyCode KEY_INSERT = extended_key(0x52);
inline constexpr KeyCode KEY_DELETE = extended_key(0x53);
inline constexpr KeyCode KEY_CTRL_LEFT = extended_key(0x73);
inline constexpr KeyCode KEY_CTRL_RIGHT = extended_key(0x74);
inline constexpr KeyCode KEY_CTRL_PAGE_DOWN = extended_key(0x76);
inline constexpr KeyCode KEY_CTRL_PAGE_UP = extended_key(0x84);

}  // namespace quillmere

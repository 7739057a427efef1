// The bytes that a keyboard holds for the game and the game has not read
// yet: an ordinary key is its one byte, an extended key a 0 and then its
// scan code, as read_key hands them out. Both front ends keep one.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/key_codes.h"

namespace quillmere {

class KeyBuffer {
 public:
  void type(KeyCode key) {
    if (key >> EXTENDED_KEY_SHIFT) {
      bytes_.push_back(0);
      bytes_.push_back(static_cast<std::uint8_t>(key >> EXTENDED_KEY_SHIFT));
    } else {
      bytes_.push_back(static_cast<std::uint8_t>(key));
    }
  }
  bool empty() const { return bytes_.empty(); }
  // Only when not empty.
  std::uint8_t read() {
    const std::uint8_t byte = bytes_.front();
    bytes_.pop_front();
    return byte;
  }

 private:
  std::deque<std::uint8_t> bytes_;
};

}  // namespace quillmere

#include "platform/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

namespace quillmere {

namespace {

void append(std::string& bytes, const char* capability) {
  // Absent capabilities are null, cancelled ones (-1) are not strings.
  if (capability != nullptr && capability != reinterpret_cast<const char*>(-1)) bytes += capability;
}

}  // namespace

void keep_picture_on_main_screen() {
  enter_ca_mode = nullptr;
  exit_ca_mode = nullptr;
}

std::string normal_modes_sequence() {
  std::string bytes;
  append(bytes, exit_attribute_mode);
  append(bytes, cursor_normal);
  append(bytes, keypad_local);
  return bytes;
}

std::string cursor_address_sequence(int row, int column) {
  std::string bytes;
  if (cursor_address != nullptr) append(bytes, tiparm(cursor_address, row, column));
  return bytes;
}

}  // namespace quillmere

#include "platform/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

namespace quillmere {

namespace {

std::string* collected = nullptr;
int collect(int byte) {
  collected->push_back(static_cast<char>(byte));
  return byte;
}

// Through tputs, which turns the description's padding marks ("$<5>" in a
// vt100's) into the delays the terminal needs or drops them, rather than
// letting them reach the screen as text.
void append(std::string& bytes, const char* capability) {
  // Absent capabilities are null, cancelled ones (-1) are not strings.
  if (capability == nullptr || capability == reinterpret_cast<const char*>(-1)) return;
  collected = &bytes;
  tputs(capability, 1, collect);
  collected = nullptr;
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

std::string clear_to_screen_end_sequence() {
  std::string bytes;
  append(bytes, clr_eos);
  return bytes;
}

std::string cursor_address_sequence(int row, int column) {
  std::string bytes;
  if (cursor_address != nullptr) append(bytes, tiparm(cursor_address, row, column));
  return bytes;
}

}  // namespace quillmere

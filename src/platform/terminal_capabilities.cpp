#include "platform/terminal_capabilities.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace quillmere {

namespace {

std::string* collected = nullptr;
int collect(int byte) {
  collected->push_back(static_cast<char>(byte));
  return byte;
}

// Absent capabilities are null, cancelled ones (-1) are not strings.
bool is_string(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

// Through tputs, which turns the description's padding marks ("$<5>" in a
// vt100's) into the delays the terminal needs or drops them, rather than
// letting them reach the screen as text.
void append(std::string& bytes, const char* capability) {
  if (!is_string(capability)) return;
  collected = &bytes;
  tputs(capability, 1, collect);
  collected = nullptr;
}

}  // namespace

std::string terminal_unusable() {
  const char* name = std::getenv("TERM");
  if (name == nullptr || *name == '\0')
    return "TERM is not set; the game needs a terminal that can place the cursor";
  // A description of its own, so that curses later starts from a clean slate.
  TERMINAL* const previous = cur_term;
  int found = 0;
  const bool known = setupterm(name, STDOUT_FILENO, &found) == OK;
  const bool addressable = known && is_string(cursor_address);
  if (known) del_curterm(set_curterm(previous));
  if (addressable) return "";
  return std::string("the terminal '") + name +
         (known ? "' cannot place the cursor" : "' has no description here");
}

std::string stay_on_main_screen() {
  std::string bytes;
  append(bytes, exit_ca_mode);
  // Curses' first update cleared the alternate screen and left the cursor
  // at home, as curses believes it still is; the switch back puts it where
  // the shell had it instead, and the next update would start there.
  if (is_string(exit_ca_mode)) bytes += cursor_address_sequence(0, 0);
  enter_ca_mode = nullptr;
  exit_ca_mode = nullptr;
  return bytes;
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

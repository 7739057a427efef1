// A probe of the terminal front end for the tests: shows the game's code of
// every key typed, waiting for each by polling as the computer's search does,
// until 'q'; 'k' crashes it.
#include <csignal>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/terminal_host.h"

namespace {

constexpr quillmere::KeyCode QUIT = 'q';
constexpr quillmere::KeyCode CRASH = 'k';

// The codes of a whole screen's keys fit in its first rows.
constexpr quillmere::TerminalLayout LAYOUT = {"key_probe", 1, 0, nullptr, nullptr, 0, {}};

void show_key_codes() {
  using namespace quillmere;
  print_formatted("ready ");
  for (;;) {
    while (!key_waiting()) delay_ms(1);
    KeyCode key = read_key();
    if (key == 0) key = extended_key(read_key());
    if (key == QUIT) return;
    if (key == CRASH) std::raise(SIGSEGV);
    print_formatted("%d ", key);
  }
}

}  // namespace

int main() {
  return quillmere::run_in_terminal("key_probe", show_key_codes, LAYOUT);
}

// Figures of the terminal front end, printed after the run: what a
// key_waiting call costs while the computer thinks (no key typed), and what
// showing a wholly changed screen costs. Run it in a real terminal.
#include <chrono>
#include <cstdio>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/terminal_host.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long KEY_WAITING_CALLS = 20000000;
constexpr int REPAINTS = 200;

double nanoseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

double per_call, per_repaint;
long keys_seen;

void measure() {
  using namespace quillmere;
  auto start = Clock::now();
  for (long call = 0; call < KEY_WAITING_CALLS; ++call) keys_seen += key_waiting();
  per_call = nanoseconds_since(start) / KEY_WAITING_CALLS;

  start = Clock::now();
  for (int repaint = 0; repaint < REPAINTS; ++repaint) {
    move_cursor(1, 1);
    set_text_colour(static_cast<std::uint8_t>(repaint % 15 + 1));
    for (int cell = 0; cell < SCREEN_COLUMNS * (SCREEN_ROWS - 1); ++cell)
      put_char(static_cast<std::uint8_t>('a' + (cell + repaint) % 26));
    delay_ms(0);  // shows the screen
  }
  per_repaint = nanoseconds_since(start) / REPAINTS;
}

}  // namespace

int main() {
  const int status = quillmere::run_in_terminal(
      "terminal_bench", measure, {"terminal_bench", quillmere::SCREEN_ROWS, 0, nullptr, nullptr, 0, {}});
  if (status != 0) return status;
  std::printf("\nkey_waiting: %.1f ns a call (%ld calls, %ld saw a key)\n", per_call,
              KEY_WAITING_CALLS, keys_seen);
  std::printf("whole screen changed and shown: %.1f us\n", per_repaint / 1000);
  return 0;
}

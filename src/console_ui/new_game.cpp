#include "console_ui/new_game.h"

#include "console_ui/display.h"
#include "console_ui/game_watch.h"
#include "console_ui/history.h"
#include "console_ui/info_line.h"
#include "console_ui/marks.h"
#include "console_ui/settings.h"
#include "engine/position.h"
#include "platform/clock.h"

namespace quillmere {

namespace {

// The host's clock when Ctrl-N last asked, if it did.
bool asked;
std::uint64_t asked_at_ms;

}  // namespace

void ask_for_new_game() {
  const std::uint64_t now = host_now_ms();
  if (!asked || now - asked_at_ms > NEW_GAME_WINDOW_MS) {
    asked = true;
    asked_at_ms = now;
    note_outcome("Ctrl-N again for a new game");
    return;
  }
  asked = false;
  new_game_begins();
  set_up_game();
  note_outcome("a new game");
}

void set_up_game() {
  asked = false;
  clear_history();
  position.side_to_move = 0;
  redraw_on_change = 0;  // building the position draws nothing
  set_up_new_game();
  cursor_cell = CENTRE_CELL;
  forget_marks();
  draw_screen();
}

}  // namespace quillmere

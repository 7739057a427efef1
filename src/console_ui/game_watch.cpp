#include "console_ui/game_watch.h"

namespace quillmere {

namespace {
void (*watcher)(bool ending);
void (*new_game_watcher)();
}  // namespace

void watch_game(void (*game_may_have_changed)(bool ending)) { watcher = game_may_have_changed; }

void game_stands_still() {
  if (watcher) watcher(false);
}

void game_ends() {
  if (watcher) watcher(true);
}

void watch_new_games(void (*new_game_begins)()) { new_game_watcher = new_game_begins; }

void new_game_begins() {
  if (new_game_watcher) new_game_watcher();
}

}  // namespace quillmere

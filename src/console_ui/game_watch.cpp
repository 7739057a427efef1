#include "console_ui/game_watch.h"

namespace quillmere {

namespace {
void (*watcher)(bool ending);
}  // namespace

void watch_game(void (*game_may_have_changed)(bool ending)) { watcher = game_may_have_changed; }

void game_stands_still() {
  if (watcher) watcher(false);
}

void game_ends() {
  if (watcher) watcher(true);
}

}  // namespace quillmere

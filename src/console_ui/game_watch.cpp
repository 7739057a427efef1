#include "console_ui/game_watch.h"

namespace quillmere {

namespace {
void (*watcher)();
}  // namespace

void watch_game(void (*game_may_have_changed)()) { watcher = game_may_have_changed; }

void game_stands_still() {
  if (watcher) watcher();
}

}  // namespace quillmere

#include "console_ui/game_watch.h"

#include <algorithm>
#include <array>

namespace quillmere {

namespace {

// The kept games and the room of a game played together; room to spare.
constexpr int MOST_WATCHERS = 4;
using Watcher = void (*)(bool ending);
std::array<Watcher, MOST_WATCHERS> watchers;

void tell(bool ending) {
  for (const Watcher watcher : watchers)
    if (watcher) watcher(ending);
}

}  // namespace

void watch_game(Watcher game_may_have_changed) {
  if (game_may_have_changed == nullptr) {
    watchers.fill(nullptr);
    return;
  }
  if (std::find(watchers.begin(), watchers.end(), game_may_have_changed) != watchers.end()) return;
  const auto free_slot = std::find(watchers.begin(), watchers.end(), nullptr);
  if (free_slot != watchers.end()) *free_slot = game_may_have_changed;
}

void game_stands_still() { tell(false); }

void game_ends() { tell(true); }

}  // namespace quillmere

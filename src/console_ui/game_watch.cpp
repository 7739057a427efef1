#include "console_ui/game_watch.h"

#include <algorithm>
#include <array>

namespace quillmere {

namespace {

// The kept games and the room of a game played together; room to spare.
constexpr int MOST_WATCHERS = 4;
using Watcher = void (*)(GameMoment moment);
std::array<Watcher, MOST_WATCHERS> watchers;

void tell(GameMoment moment) {
  for (const Watcher watcher : watchers)
    if (watcher) watcher(moment);
}

}  // namespace

void watch_game(Watcher told) {
  if (told == nullptr) {
    watchers.fill(nullptr);
    return;
  }
  if (std::find(watchers.begin(), watchers.end(), told) != watchers.end()) return;
  const auto free_slot = std::find(watchers.begin(), watchers.end(), nullptr);
  if (free_slot != watchers.end()) *free_slot = told;
}

void game_stands_still() { tell(GameMoment::STANDS_STILL); }

void new_game_begins() { tell(GameMoment::NEW_GAME); }

void game_ends() { tell(GameMoment::RUN_ENDS); }

}  // namespace quillmere

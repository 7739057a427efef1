// The watchers of the game: whoever follows the game from outside the
// program (the terminal game's kept games, the room of a game played
// together) is told of each moment at which the game may have changed:
//   - it stands still: at each pass of the command loop, after a move or a
//     command, before each key is read, after a setting, and before the
//     computer takes a seat; never while the computer searches;
//   - a new game is about to take the place of the one in play (Ctrl-N),
//     before anything of it changes; it stands still again once it has;
//   - the run ends: the last chance to keep the game.
#pragma once

namespace quillmere {

enum class GameMoment {
  STANDS_STILL,
  NEW_GAME,
  RUN_ENDS,
};

// Adds a watcher, told after those added before it; one already watching is
// not added again. nullptr: no watcher any more.
void watch_game(void (*told)(GameMoment moment));

// Each tells the watchers, if any, of its moment.
void game_stands_still();
void new_game_begins();
void game_ends();

}  // namespace quillmere

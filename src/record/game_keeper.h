// The terminal game keeps the game in play in a file of its own among the
// kept games (kept_games.h), written whole (as a record is) as soon as it
// changed: its moves, seats and settings flushed to disk at once, so that
// leaving by Esc, a hang-up, a kill or a power cut leaves them there; the
// cursor rides along with them and with the end of the run. A new game
// gets its file at its first change of board, moves or seats, so a run left
// at once touches no file. When the game cannot be kept the information
// line says why, once, and says so again when it can. Only the terminal
// game keeps its game; other runs never touch a kept game.
#pragma once

#include <string>
#include <vector>

#include "record/kept_game_text.h"

namespace quillmere {

// A new game: from now on the game in play is kept, in a new file of its
// own once it has changed; so is each game that Ctrl-N begins after it,
// the one before staying kept.
void keep_new_game();

// For --resume: takes up the kept game to go on with, the Nth of --games,
// or for 0 the most recently changed unfinished game that no running
// program holds, and holds it from now on. Gives "" or one line saying why
// not.
std::string take_up_kept_game(int number);

// After start_run: the game taken up, drawn, and kept from then on in its
// file; the information line says which.
void resume_kept_game();

// The game in play as a kept game holds it: the position at move 0 (found
// on the engine alone, which is left as it was), the recorded line, the move
// it stands at, the seats and the settings. Only where the game stands
// still: never while the computer searches.
const KeptGame& game_in_play();

// For --games: a line for each kept game, the most recently changed first.
// Gives "" or one line saying why they cannot be listed.
std::string list_kept_games(std::vector<std::string>& lines);

}  // namespace quillmere

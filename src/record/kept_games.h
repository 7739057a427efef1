// The kept games: one file a game in the program's state directory
// (state_directory.h), named "game-" with the time it was first kept and the
// process that kept it, plus "session", the one game that versions before
// this one kept, read where it lies. A running game holds its file locked,
// so that no other run takes it up. The program never removes an unfinished
// game; of the finished ones it keeps the newest KEPT_FINISHED_GAMES.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "record/kept_game_text.h"

namespace quillmere {

inline constexpr int KEPT_FINISHED_GAMES = 20;

struct KeptGameFile {
  std::string name;
  std::int64_t modified_ns;
  std::string problem;  // why it cannot be read: "damaged at line 3"; "" when it can
  KeptGame game;
  bool held;  // locked by a running program
};

// The name of the file of a new game of this process.
std::string new_kept_game_name();

// Reads the file whole and parses it: "" or what is wrong.
std::string read_kept_game(int directory, const char* name, KeptGame& game);

// Every kept game of the directory, the most recently changed first. The
// engine is left as it was.
std::vector<KeptGameFile> kept_games_in(int directory);

// Removes the finished games beyond the newest KEPT_FINISHED_GAMES, except
// those that a running program holds.
void remove_old_finished_games(int directory);

// One line for --games: "  1  2026-12-13 10:21   20 moves  you,strong:11,6
// pieces s 3 o 7 x 5", with "game over" and "in play" after it where they
// hold, or the name and its problem.
std::string kept_game_line(int number, const KeptGameFile& file);
// "2026-12-13 10:21, 20 moves": when the game was kept and where it stands.
std::string kept_game_summary(const KeptGameFile& file);

}  // namespace quillmere

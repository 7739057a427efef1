// The text of a kept game: all that the terminal game keeps of a game, so
// that it can go on after the program ended however it ended. Plain text,
// one "name value" line each:
//
//   quillmere session 3
//   start s...o/....../......./......../x.......x/......../......./....../o...s s
//   line B2 A5-C5 -- D1
//   move 3
//   seats you strong:11 6
//   level 1
//   thinking 0
//   blink 1
//   tone 1
//   marks 0
//   cursor E5
//
// start is the position at move 0 (edits included), line the recorded moves
// (a clone by its destination, a jump as source-destination, "--" a pass),
// move how many of them are played, seats each player's: "you" for a
// person, the level for the specified search, "strong:" and the level for
// the strong player. Then the settings of the settings table by name and
// the cursor, in any order; one that is missing has its start value, so
// that a setting added later leaves older games readable. The first line
// carries the format's version, so that an older program refuses a newer
// game by its version rather than by a setting it does not know. Version 1
// wrote its seats as levels, 0 a person, and knew no kinds; version 2 had no
// marks; both are still read.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "console_ui/history.h"
#include "console_ui/settings.h"
#include "engine/board.h"

namespace quillmere {

inline constexpr int KEPT_GAME_VERSION = 3;

struct KeptGame {
  std::string start;
  int line_length;
  Cell from[MAX_MOVES], to[MAX_MOVES];
  int move_number;
  std::uint8_t level_of[PLAYERS];
  PlayerKind kind_of[PLAYERS];
  // False for version 1, which had no kinds: its computer seats take the
  // kind that Space gives, as they did then.
  bool kinds_kept;
  std::uint16_t settings[std::size(SETTINGS)];  // by the table's rows
  Cell cursor_cell;
  // Where the game stands at move_number, worked out by the reader.
  std::uint8_t piece_count[PLAYERS];
  bool finished;
};

std::string kept_game_text(const KeptGame& game);
// The text without its cursor, all that must reach the disk at once.
std::string_view without_cursor(std::string_view text);
// The game alone: its position, moves and seats, without the settings.
std::string_view game_part(std::string_view text);

// "you", "6", "strong:3".
std::string seat_text(std::uint8_t level, PlayerKind kind);
// The seat such a text names, with a level the level keys can give (level
// 10 is none); false for any other text. quillmere --seats reads its seats
// so too.
bool read_seat_text(std::string_view text, std::uint8_t& level, PlayerKind& kind);

// Reads a kept game's text, all of it or nothing: every value is checked,
// and the line is played on the engine's position move by move to see that
// each is legal; the engine is left as it was. Gives "" or what is wrong,
// in a few words: "not a kept game", "written by a newer version of
// quillmere", "damaged at line 4".
std::string parse_kept_game(std::string_view text, KeptGame& game);

}  // namespace quillmere

// The session file's text: what the terminal game keeps of the game in
// play, so that it can go on after the program ended however it ended.
// Plain text, one "name value" line each, in this order:
//
//   quillmere session 1
//   start s...o/....../......./......../x.......x/......../......./....../o...s s
//   line B2 A5-C5 -- D1
//   move 3
//   seats 0 4 0
//   level 1
//   cursor E5
//   thinking 0
//   blink 1
//   tone 1
//
// start is the position at move 0 (edits included), line the recorded moves
// (a clone by its destination, a jump as source-destination, "--" a pass),
// move how many of them are played, seats each player's level (0 a
// person), then the settings. The first line carries the format's version.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console_ui/history.h"
#include "engine/board.h"

namespace quillmere {

inline constexpr int SESSION_VERSION = 1;

struct Session {
  std::string start;
  int line_length;
  Cell from[MAX_MOVES], to[MAX_MOVES];
  int move_number;
  std::uint8_t level_of[PLAYERS];
  std::uint8_t selected_level;
  Cell cursor_cell;
  std::uint8_t show_thinking, animate_moves;
  std::uint16_t beep_ms;
};

std::string session_text(const Session& session);

// Reads a session text, all of it or nothing: every value is checked, and
// the line is played on the engine's position (which it leaves undefined)
// move by move to see that each is legal. Gives "" or what is wrong, in a
// few words: "not a session file", "written by a newer version", "damaged
// at line 4".
std::string parse_session(std::string_view text, Session& session);

}  // namespace quillmere

// Running the whole program headless for the record tests: a game that
// starts from a given line of moves (committed as if played, optionally
// with computer seats), key scripts for F2 and F3, and files read and
// written byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "engine/position.h"
#include "support/file_bytes.h"
#include "support/scratch_directory.h"

namespace quillmere::testing {

using MoveLine = std::vector<std::pair<Cell, Cell>>;  // (from, to) per move

// The program that the next run_keys starts: a new game, these moves played
// and recorded, then the command loop until Esc or the end of the keys.
void set_opening(MoveLine moves);
// The seats' levels once the opening is played (all persons by default);
// set_opening puts them back to persons.
void set_seats(std::uint8_t level0, std::uint8_t level1, std::uint8_t level2);
// A random legal line from the start position, passes once a side cannot
// move, reproducible by seed.
MoveLine random_line(unsigned seed, int length);
// The recorded line of the game in memory, as "B2 A5-C5 --" (up to the
// end mark), and the same for a MoveLine.
std::string recorded_line();
std::string line_text(const MoveLine& moves);

// The new-game position, player 0 to move; the game in memory is left alone.
Position new_game();

// Runs the program with the script and gives all screen dumps.
std::string run_keys(std::string_view script);
// What the information line tells at the time of the last save or load,
// or of the keeping of the game, which stands first in it ("saved 4 moves
// to PATH"); "" when it tells none.
std::string file_outcome_shown(std::uint64_t now_ms = 0);
// The sounds of the last dump, e.g. "440:25 440:25", "" for none.
std::string last_sounds(const std::string& dumps);

// One screen dump taken apart: row 12 as text and colours, the cursor as
// "column row", the sounds as in last_sounds.
struct PromptRow {
  std::string text, colours, cursor, sounds;
};
std::vector<PromptRow> prompt_rows(const std::string& dumps);

// The key script that saves to path with the comment, or loads from path.
std::string save_keys(const std::string& path, const std::string& comment);
std::string load_keys(const std::string& path);

// A case's description as a test name: letters and digits, "_" for the rest.
std::string case_name(const char* description);

bool exists(const std::string& path);

}  // namespace quillmere::testing

/*
 * Runs the whole program headless for the record tests. set_opening and set_seats fill file-level
 * state that game_after_opening reads on every run_keys, so they must be called before the run
 * they shape. After a run, the other helpers read the program's globals (history, move number,
 * information line) or take apart the text dumps run_keys returns. new_game puts back the position
 * it replaces.
 */
#include "record_runs.h"

#include <sys/stat.h>

#include <cctype>
#include <sstream>

#include "console_ui/command_loop.h"
#include "console_ui/history.h"
#include "console_ui/info_line.h"
#include "console_ui/program.h"
#include "console_ui/screen_layout.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "move_text.h"
#include "platform/headless_host.h"
#include "record/record_commands.h"
#include "support/random_play.h"

namespace quillmere::testing {

namespace {

// The line each run plays; it is kept across runs until set_opening replaces it.
MoveLine opening;
std::uint8_t seats[PLAYERS];

void play(const MoveLine& moves) {
  for (const auto& [from, to] : moves) {
    move_from = from;
    move_to = to;
    commit_move();
    // The end mark after each committed move makes the recorded line stop at the last opening
    // move.
    history_to[move_number] = HISTORY_END;
  }
}

// The program's start, with the opening played before the loop begins. A
// test may run the program more than once: each run starts from a new game.
void game_after_opening() {
  install_record_commands();
  start_run();
  play(opening);
  for (int player = 0; player < PLAYERS; ++player) level_of[player] = seats[player];
  command_loop();
}

}  // namespace

void set_opening(MoveLine moves) {
  opening = std::move(moves);
  // Every new opening resets all three seats to persons, so set_seats must come after set_opening.
  set_seats(PERSON, PERSON, PERSON);
}

void set_seats(std::uint8_t level0, std::uint8_t level1, std::uint8_t level2) {
  seats[0] = level0;
  seats[1] = level1;
  seats[2] = level2;
}

MoveLine random_line(unsigned seed, int length) {
  set_up_new_game();
  // Player 0 starts, matching the position new_game gives.
  position.side_to_move = 0;
  RandomPlay play(seed);
  for (int n = 0; n < length; ++n) play.play_move();
  MoveLine line;
  for (const PlayedMove& move : play.played()) line.emplace_back(move.from, move.to);
  // Every move is taken back, so the engine stands at the start again and only the line is
  // returned.
  while (play.take_back()) {
  }
  return line;
}

Position new_game() {
  const Position kept = position;
  const std::uint8_t kept_redraw = redraw_on_change;
  // Redraw is off while the new game is set up and is restored with the kept position, leaving the
  // game in memory as it was.
  redraw_on_change = 0;
  set_up_new_game();
  Position fresh = position;
  fresh.side_to_move = 0;
  position = kept;
  redraw_on_change = kept_redraw;
  return fresh;
}

std::string line_text(const MoveLine& moves) {
  std::string text;
  for (const auto& [from, to] : moves) {
    if (!text.empty()) text += ' ';
    text += move_text(from, to);
  }
  return text;
}

std::string recorded_line() {
  MoveLine moves;
  // Without an end mark, the loop stops at HISTORY_SIZE.
  for (int i = 0; i < HISTORY_SIZE && history_to[i] != HISTORY_END; ++i)
    moves.emplace_back(history_from[i], history_to[i]);
  return line_text(moves);
}

std::string run_keys(std::string_view script) { return run_headless_text(script, game_after_opening); }

std::string file_outcome_shown(std::uint64_t now_ms) {
  ScreenCell line[SCREEN_COLUMNS];
  compose_info_line(now_ms, SCREEN_COLUMNS, line);
  std::string text;
  for (const ScreenCell& cell : line) text += static_cast<char>(cell.character);
  // Otherwise the seats stand first: "s you, ...".
  if (text.starts_with("s ")) return "";
  // The outcome ends at the first double space; without one, npos keeps the whole line.
  return text.substr(0, text.find("  "));
}

std::string last_sounds(const std::string& dumps) {
  const std::size_t line = dumps.rfind("\nsound");
  if (line == std::string::npos) return "no dump";
  // Six is the length of "\nsound"; the space after it is dropped below, so " 440:25" gives
  // "440:25".
  const std::size_t start = line + 6;
  const std::size_t end = dumps.find('\n', start);
  const std::string sounds = dumps.substr(start, end - start);
  return sounds.empty() ? sounds : sounds.substr(1);
}

std::vector<PromptRow> prompt_rows(const std::string& dumps) {
  std::vector<PromptRow> rows;
  std::istringstream lines(dumps);
  std::string line;
  while (std::getline(lines, line)) {
    if (line != "screen") continue;
    PromptRow row;
    // A dump is "screen", SCREEN_ROWS text rows, "colours", SCREEN_ROWS colour rows, then a cursor
    // line and a sound line. Only PROMPT_ROW is kept, and its text loses one character at each
    // end.
    for (int r = 1; r <= SCREEN_ROWS && std::getline(lines, line); ++r)
      if (r == PROMPT_ROW) row.text = line.substr(1, line.size() - 2);
    std::getline(lines, line);  // "colours"
    for (int r = 1; r <= SCREEN_ROWS && std::getline(lines, line); ++r)
      if (r == PROMPT_ROW) row.colours = line;
    std::getline(lines, line);
    row.cursor = line.substr(std::string("cursor ").size());
    std::getline(lines, line);
    row.sounds = line.size() > 6 ? line.substr(6) : "";
    rows.push_back(row);
  }
  return rows;
}

std::string save_keys(const std::string& path, const std::string& comment) {
  // An empty comment types nothing, only the Enter that accepts the empty prompt.
  return "F2 \"" + path + "\" Enter " + (comment.empty() ? "" : "\"" + comment + "\" ") + "Enter ";
}

std::string load_keys(const std::string& path) { return "F3 \"" + path + "\" Enter "; }

std::string case_name(const char* description) {
  std::string name;
  // For example, "first test game" becomes "first_test_game".
  for (const char* c = description; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

bool exists(const std::string& path) {
  struct stat status;
  // lstat counts a dangling symbolic link as existing.
  return lstat(path.c_str(), &status) == 0;
}

}  // namespace quillmere::testing

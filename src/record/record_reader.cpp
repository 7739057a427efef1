#include "record/record_reader.h"

#include <cstdint>

#include "console_ui/history.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "platform/files.h"
#include "record/record_format.h"
#include "record/record_scanner.h"

namespace quillmere {

namespace {

constexpr const char* PATH_QUESTION = "  Enter the pathname from where to load the game";

// The record of the longest game is under 4 KiB; a file far beyond that is
// no record, and reading it whole would keep the player waiting.
constexpr int LARGEST_RECORD = 1 << 20;
std::uint8_t record[LARGEST_RECORD + 1];

// The game as it stood before a load, to go back to when the file turns
// out to be no record. The recorded line itself stays in the history, as
// the scan records no move; only its first entry is dropped.
struct GameBeforeLoad {
  std::uint16_t move_number;
  Cell first_recorded;
  std::uint8_t level_of[PLAYERS];
};

GameBeforeLoad game_before_load() {
  GameBeforeLoad kept = {move_number, history_to[0], {}};
  for (int player = 0; player < PLAYERS; ++player) kept.level_of[player] = level_of[player];
  return kept;
}

void restore_game(const GameBeforeLoad& kept) {
  history_to[0] = kept.first_recorded;
  while (move_number < kept.move_number) {
    move_from = history_from[move_number];
    move_to = history_to[move_number];
    commit_move();
  }
  for (int player = 0; player < PLAYERS; ++player) level_of[player] = kept.level_of[player];
}

}  // namespace

FileOutcome load_game() {
  // Nothing in the game changes before the whole file is in memory: a file
  // that cannot be opened or read leaves the game as it was.
  FileOutcome outcome;
  const int handle = ask_path(PATH_QUESTION, file_open_read, outcome);
  if (handle < 0) return outcome;
  // One byte beyond the largest record tells a larger file.
  const int size = file_read_all(handle, record, LARGEST_RECORD + 1);
  file_close(handle);
  if (size < 0) return file_failure(outcome.path);
  if (size > LARGEST_RECORD) return file_failure(outcome.path, "larger than 1 MiB");
  const GameBeforeLoad kept = game_before_load();
  start_record_replay();
  for (int index = 0; index < size; ++index) scan_record_byte(record[index]);
  // A record begins with its comment mark, even that of an empty game; a
  // file with neither is no record, and the game goes back where it stood.
  if (move_number == 0 && !record_began_with_comment()) {
    restore_game(kept);
    return file_failure(outcome.path, "not a game record");
  }
  return {FileResult::LOADED, move_number, outcome.path, nullptr};
}

}  // namespace quillmere

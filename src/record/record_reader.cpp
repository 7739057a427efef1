#include "record/record_reader.h"

#include <cstdint>

#include "console_ui/history.h"
#include "console_ui/settings.h"
#include "engine/moves.h"
#include "platform/files.h"
#include "record/record_file.h"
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
struct KeptGame {
  std::uint16_t move_number;
  Cell first_recorded;
  std::uint8_t level_of[PLAYERS];
};

KeptGame keep_game() {
  KeptGame kept = {move_number, history_to[0], {}};
  for (int player = 0; player < PLAYERS; ++player) kept.level_of[player] = level_of[player];
  return kept;
}

void restore_game(const KeptGame& kept) {
  history_to[0] = kept.first_recorded;
  while (move_number < kept.move_number) {
    move_from = history_from[move_number];
    move_to = history_to[move_number];
    commit_move();
  }
  for (int player = 0; player < PLAYERS; ++player) level_of[player] = kept.level_of[player];
}

}  // namespace

void load_game() {
  // Nothing in the game changes before the whole file is in memory: a file
  // that cannot be opened or read leaves the game as it was.
  const int handle = ask_path(PATH_QUESTION, file_open_read);
  if (handle < 0) return;
  // One byte beyond the largest record tells a larger file.
  const int size = file_read_all(handle, record, LARGEST_RECORD + 1);
  file_close(handle);
  if (size < 0) {
    report_file_error();
    return;
  }
  if (size > LARGEST_RECORD) {
    report_file_error("larger than 1 MiB");
    return;
  }
  const KeptGame kept = keep_game();
  start_record_replay();
  for (int index = 0; index < size; ++index) scan_record_byte(record[index]);
  // A record begins with its comment mark, even that of an empty game; a
  // file with neither is no record, and the game goes back where it stood.
  if (move_number == 0 && (size == 0 || record[0] != COMMENT_MARK)) {
    restore_game(kept);
    report_file_error("not a game record");
    return;
  }
  report_loaded(move_number);
}

}  // namespace quillmere

/*
 * Finds the kept-game files of a state directory, reads and parses each one, and marks it held
 * when a shared lock on it is refused with EWOULDBLOCK. The list comes out newest first.
 * remove_old_finished_games walks that order and removes readable finished games past the first
 * KEPT_FINISHED_GAMES, taking an exclusive lock on each before removing it. The two text functions
 * format one entry for listing.
 */
#include "record/kept_games.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/files.h"
#include "platform/state_directory.h"

namespace quillmere {

namespace {

constexpr const char* NAME_PREFIX = "game";
constexpr std::string_view NEW_NAME_START = "game-";
constexpr std::string_view EARLIER_SESSION = "session";
// A kept game of the longest line is under 2 KiB.
constexpr int LARGEST_KEPT_GAME = 1 << 16;

bool newer_first(const KeptGameFile& one, const KeptGameFile& other) {
  // Equal times are ordered by name, descending, so the order never depends on how the directory
  // listed its entries.
  return one.modified_ns != other.modified_ns ? one.modified_ns > other.modified_ns : one.name > other.name;
}

std::string seats_text(const KeptGame& game) {
  std::string seats;
  for (int player = 0; player < PLAYERS; ++player)
    seats += (player > 0 ? "," : "") + seat_text(game.level_of[player], game.kind_of[player]);
  return seats;
}

bool is_kept_game_name(std::string_view name) {
  // "game-" alone does not count; it needs at least one character after the dash.
  return name == EARLIER_SESSION || (name.starts_with(NEW_NAME_START) && name.size() > NEW_NAME_START.size());
}

}  // namespace

std::string new_kept_game_name() { return new_state_file_name(NAME_PREFIX); }

std::string read_kept_game(int directory, const char* name, KeptGame& game) {
  const int handle = file_open_read_in(directory, name);
  if (handle < 0) return error_text(file_error());
  // The buffer is static and reused by every call; parsing finishes before the next read.
  static char text[LARGEST_KEPT_GAME + 1];
  // One byte more than allowed is asked for, so an oversized file shows up as a size of 65537.
  const int size = file_read_all(handle, text, LARGEST_KEPT_GAME + 1);
  file_close(handle);
  if (size < 0) return error_text(file_error());
  if (size > LARGEST_KEPT_GAME) return "not a kept game";
  return parse_kept_game(std::string_view(text, static_cast<std::size_t>(size)), game);
}

std::vector<KeptGameFile> kept_games_in(int directory) {
  std::vector<KeptGameFile> files;
  for (const DirectoryEntry& entry : regular_files_in(directory)) {
    if (!is_kept_game_name(entry.name)) continue;
    KeptGameFile file{entry.name, entry.modified_ns, "", {}, false};
    file.problem = read_kept_game(directory, file.name.c_str(), file.game);
    // A game that any program holds cannot be locked even to share it.
    const int lock = file_lock_in(directory, file.name.c_str(), false);
    // Only EWOULDBLOCK means another program holds the file; any other lock failure leaves it
    // marked as not held.
    file.held = lock < 0 && file_error() == EWOULDBLOCK;
    file_unlock(lock);
    files.push_back(std::move(file));
  }
  std::sort(files.begin(), files.end(), newer_first);
  return files;
}

void remove_old_finished_games(int directory) {
  int finished = 0;
  for (const KeptGameFile& file : kept_games_in(directory)) {
    // The counter advances only for readable finished games, taken newest first, so the first
    // twenty are kept and the twenty-first and later are removed. Unreadable or unfinished games
    // are never counted or removed.
    if (!file.problem.empty() || !file.game.finished || ++finished <= KEPT_FINISHED_GAMES) continue;
    // The exclusive lock fails on a file that any program holds, so such a game stays.
    const int lock = file_lock_in(directory, file.name.c_str(), true);
    if (lock < 0) continue;  // taken up meanwhile, or gone
    file_remove_in(directory, file.name.c_str());
    file_unlock(lock);
  }
}

std::string kept_game_summary(const KeptGameFile& file) {
  const int moves = file.game.move_number;
  return local_time_text(file.modified_ns) + ", " + std::to_string(moves) + (moves == 1 ? " move" : " moves");
}

std::string kept_game_line(int number, const KeptGameFile& file) {
  char line[256];
  const std::string when = local_time_text(file.modified_ns);
  if (!file.problem.empty()) {
    std::snprintf(line, sizeof line, "%3d  %s  %s: %s", number, when.c_str(), file.name.c_str(),
                  file.problem.c_str());
  } else {
    const KeptGame& game = file.game;
    // The three piece counts are labelled s, o and x in player order. snprintf cuts the line at
    // 255 characters.
    std::snprintf(line, sizeof line, "%3d  %s  %3d %-5s  %-15s  pieces s %d o %d x %d%s%s", number, when.c_str(),
                  game.move_number, game.move_number == 1 ? "move" : "moves", seats_text(game).c_str(),
                  game.piece_count[0], game.piece_count[1], game.piece_count[2],
                  game.finished ? "  game over" : "", file.held ? "  in play" : "");
  }
  return line;
}

}  // namespace quillmere
